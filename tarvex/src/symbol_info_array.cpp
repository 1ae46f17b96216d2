// Symbol-indexed record slots in chained chunks.
#include "tarvex/decl.h"

// Maps a symbol number to a void* slot through linked chunks of equal size, so a slot keeps its
// address while the array grows. The chunks share one index, chunks_, which finds the right chunk
// without walking the links. operator[] adds missing chunks and raises the used mark, get() only
// reads, and size() adds up the marks.
SymbolInfoArray::SymbolInfoArray(int size, int first)
    : slots_(new void*[size]()), chunk_size_(size), next_(nullptr), highest_used_(-1),
      first_(first), chunks_(new std::vector<SymbolInfoArray*>(1, this)), position_(0) {}

SymbolInfoArray::SymbolInfoArray(int size, int first, std::vector<SymbolInfoArray*>* chunks)
    : slots_(new void*[size]()), chunk_size_(size), next_(nullptr), highest_used_(-1),
      first_(first), chunks_(chunks), position_(chunks->size()) {}

SymbolInfoArray::~SymbolInfoArray() {
  // One chunk after the other: a long chain must not recurse once per chunk.
  SymbolInfoArray* chunk = next_;
  while (chunk) {
    SymbolInfoArray* after = chunk->next_;
    chunk->next_ = nullptr;
    delete chunk;
    chunk = after;
  }
  delete[] slots_;
  if (position_ == 0)
    delete chunks_;
  else
    chunks_->resize(position_);
}

SymbolInfoArray* SymbolInfoArray::chunk_for(int i) {
  // With chunks of 10, slot 25 asked of the first chunk is in chunk 2, at place 5.
  size_t wanted = position_ + static_cast<size_t>(i / chunk_size_);
  while (chunks_->size() <= wanted) {
    // A chunk gets a successor only once it is full, hence its mark.
    SymbolInfoArray* last = chunks_->back();
    last->next_ = new SymbolInfoArray(last->chunk_size_, last->first_ + last->chunk_size_, chunks_);
    last->highest_used_ = last->chunk_size_ - 1;
    chunks_->push_back(last->next_);
  }
  return (*chunks_)[wanted];
}

void*& SymbolInfoArray::operator[](int i) {
  SymbolInfoArray* chunk = this;
  if (i >= chunk_size_) {
    chunk = chunk_for(i);
    i %= chunk_size_;
  }
  // Any access through operator[] counts as use, even a mere read; get() leaves the mark alone.
  if (i > chunk->highest_used_) chunk->highest_used_ = i;
  return chunk->slots_[i];
}

void* SymbolInfoArray::get(int i) const {
  if (i < 0) return nullptr;
  if (i < chunk_size_) return slots_[i];
  size_t wanted = position_ + static_cast<size_t>(i / chunk_size_);
  if (wanted >= chunks_->size()) return nullptr;
  return (*chunks_)[wanted]->slots_[i % chunk_size_];
}

// Stops at the first chunk not full: with 25 the highest slot used, 10 + 10 + 6 = 26.
int SymbolInfoArray::size() const {
  int total = 0;
  for (SymbolInfoArray const* chunk = this;; chunk = chunk->next_) {
    if (chunk->highest_used_ < chunk->chunk_size_ - 1) return total + chunk->highest_used_ + 1;
    total += chunk->chunk_size_;
    if (!chunk->next_) return total;
  }
}
