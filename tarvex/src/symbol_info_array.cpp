// Symbol-indexed record slots in chained chunks.
#include "tarvex/decl.h"

SymbolInfoArray::SymbolInfoArray(int size, int first)
    : slots_(new void*[size]()), chunk_size_(size), next_(nullptr), highest_used_(-1),
      first_(first) {}

SymbolInfoArray::~SymbolInfoArray() {
  delete next_;
  delete[] slots_;
}

void*& SymbolInfoArray::operator[](int i) {
  SymbolInfoArray* chunk = this;
  while (i >= chunk->chunk_size_) {
    if (!chunk->next_) {
      chunk->next_ = new SymbolInfoArray(chunk->chunk_size_, chunk->first_ + chunk->chunk_size_);
      chunk->highest_used_ = chunk->chunk_size_ - 1;
    }
    i -= chunk->chunk_size_;
    chunk = chunk->next_;
  }
  if (i > chunk->highest_used_) chunk->highest_used_ = i;
  return chunk->slots_[i];
}

void* SymbolInfoArray::get(int i) const {
  if (i < 0) return nullptr;
  SymbolInfoArray const* chunk = this;
  while (i >= chunk->chunk_size_) {
    if (!chunk->next_) return nullptr;
    i -= chunk->chunk_size_;
    chunk = chunk->next_;
  }
  return chunk->slots_[i];
}

int SymbolInfoArray::size() const {
  if (highest_used_ < chunk_size_ - 1) return highest_used_ + 1;
  return chunk_size_ + (next_ ? next_->size() : 0);
}
