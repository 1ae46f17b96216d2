#include "kettar/symbol_table.h"

#include <cstring>

#include "formatted_text.h"

using kettar_detail::FormattedText;

// ---- STapePage ----

STapePage::STapePage(STapePage* previous_page, int bytes)
    : previous(previous_page), text(new char[bytes]), size(bytes) {}

STapePage::~STapePage() { delete[] text; }

// ---- StringTape ----

StringTape::StringTape() : buckets_(nullptr), page_(nullptr) { init(DEFAULT_BUCKETS); }

StringTape::StringTape(int buckets) : buckets_(nullptr), page_(nullptr) { init(buckets); }

StringTape::~StringTape() { release(); }

// Chains and pages are freed iteratively: a large table holds long chains
// of pages, too long for recursive destructors.
void StringTape::release() {
  if (buckets_ != nullptr) {
    for (int b = 0; b < bucket_count_; ++b) {
      STapeHashItem* cell = buckets_[b];
      while (cell != nullptr) {
        STapeHashItem* next = cell->next;
        delete cell;
        cell = next;
      }
    }
    delete[] buckets_;
    buckets_ = nullptr;
  }
  index_.clear();
  chain_lengths_.clear();
  while (page_ != nullptr) {
    STapePage* previous = page_->previous;
    delete page_;
    page_ = previous;
  }
}

void StringTape::init(int buckets) {
  release();
  if (buckets < 1) buckets = DEFAULT_BUCKETS;
  bucket_count_ = buckets;
  buckets_ = new STapeHashItem*[buckets]();
  chain_lengths_.assign(buckets, 0);
  string_count_ = 0;
  occupied_ = 0;
  longest_chain_ = 0;
  page_ = new STapePage(nullptr, STapePage::STAPE_PAGE_SIZE);
  cursor_ = page_->text;
  free_bytes_ = STapePage::STAPE_PAGE_USED;
}

// Low four bits of each character; the first group packs seven characters,
// every later group eight, and the groups are summed with wrap-around.
int StringTape::hash_code(const char* s) const {
  unsigned group = 0, total = 0, countdown = 8;
  for (; *s != '\0'; ++s) {
    unsigned bits = static_cast<unsigned>(static_cast<signed char>(*s)) & 0xFu;
    if (--countdown == 0) {
      total += group;
      group = bits;
      countdown = 8;
    } else {
      group = (group << 4) | bits;
    }
  }
  return static_cast<int>((total + group) % static_cast<unsigned>(bucket_count_));
}

STapeHashItem* StringTape::search(STapeHashItem* chain, const char* s) const {
  int walked = 0;
  for (STapeHashItem* cell = chain; cell != nullptr; cell = cell->next, ++walked)
    if (strcmp(cell->string, s) == 0) return cell;
  if (walked > longest_chain_) longest_chain_ = walked + 1;
  return nullptr;
}

// Both answer as a walk of the text's chain would, the statistics included:
// a failed walk of a chain of n cells records n + 1.
STapeHashItem* StringTape::internal_find(const char* s) const {
  auto found = index_.find(std::string_view(s));
  if (found != index_.end()) return found->second;
  int walked = chain_lengths_[hash_code(s)];
  if (walked > longest_chain_) longest_chain_ = walked + 1;
  return nullptr;
}

STapeHashItem* StringTape::internal_add(const char* s) {
  int h = hash_code(s);
  if (buckets_[h] == nullptr) ++occupied_;
  STapeHashItem* found = internal_find(s);
  if (found != nullptr) return found;
  const char* copy = new_string(s);
  ++string_count_;
  STapeHashItem* cell = new STapeHashItem{copy, string_count_, buckets_[h]};
  buckets_[h] = cell;
  ++chain_lengths_[h];
  index_.emplace(std::string_view(copy), cell);
  return cell;
}

const char* StringTape::new_string(const char* s) {
  size_t len = strlen(s) + 1;
  if (len > static_cast<size_t>(STapePage::STAPE_PAGE_USED)) {
    // Too long for any page: a page of its own, kept behind the current one
    // so that the current page's free bytes stay usable.
    STapePage* own = new STapePage(page_->previous, static_cast<int>(len));
    page_->previous = own;
    memcpy(own->text, s, len);
    return own->text;
  }
  int need = static_cast<int>(len);
  free_bytes_ -= need;
  if (free_bytes_ < 0) {
    page_ = new STapePage(page_, STapePage::STAPE_PAGE_SIZE);
    cursor_ = page_->text;
    free_bytes_ = STapePage::STAPE_PAGE_USED - need;
  }
  char* copy = cursor_;
  memcpy(copy, s, len);
  cursor_ += len;
  return copy;
}

int StringTape::page_count() const {
  int n = 0;
  for (const STapePage* p = page_; p != nullptr; p = p->previous) ++n;
  return n;
}

void StringTape::print_statistics(FILE* out) const {
  fprintf(out, "hash size  : %5d\n", bucket_count_);
  fprintf(out, "occupied   : %5d\n", occupied_);
  fprintf(out, "coll max   : %5d\n", longest_chain_);
  fprintf(out, "nb strings : %5d\n", string_count_);
}

// ---- StringArray ----

StringArray::StringArray(int size, int first)
    : slots_(new const char*[size]()), size_(size), next_(nullptr), first_(first) {}

StringArray::~StringArray() {
  delete[] slots_;
  StringArray* chunk = next_;
  while (chunk != nullptr) {
    StringArray* after = chunk->next_;
    chunk->next_ = nullptr;
    delete chunk;
    chunk = after;
  }
}

const char*& StringArray::operator[](int i) {
  if (reached_.empty()) reached_.push_back(this);
  size_t c = static_cast<size_t>(i / size_);
  while (reached_.size() <= c) {
    StringArray* last = reached_.back();
    if (last->next_ == nullptr) last->next_ = new StringArray(size_, last->first_ + size_);
    reached_.push_back(last->next_);
  }
  return reached_[c]->slots_[i % size_];
}

const char* StringArray::at(int i) const {
  size_t c = static_cast<size_t>(i / size_);
  if (c < reached_.size()) return reached_[c]->slots_[i % size_];
  const StringArray* chunk = this;
  while (i >= chunk->size_) {
    if (chunk->next_ == nullptr) return nullptr;
    i -= chunk->size_;
    chunk = chunk->next_;
  }
  return chunk->slots_[i];
}

int StringArray::chunk_count() const {
  int n = 0;
  for (const StringArray* c = this; c != nullptr; c = c->next_) ++n;
  return n;
}

// ---- SymbolTable ----

namespace {
const int DEFAULT_CHUNK = 1000;
}

SymbolTable::SymbolTable() : cursor_(0), tape_(nullptr), names_(nullptr) {
  init(DEFAULT_CHUNK);
  tape_ = new StringTape(StringTape::DEFAULT_BUCKETS);
}

SymbolTable::SymbolTable(int size) : cursor_(0), tape_(nullptr), names_(nullptr) {
  init(size);
  tape_ = new StringTape(StringTape::DEFAULT_BUCKETS);
}

SymbolTable::~SymbolTable() {
  delete names_;
  delete tape_;
}

void SymbolTable::init(int size) {
  // A chunk must hold at least one slot, or the index array could never grow.
  if (size < 1) size = DEFAULT_CHUNK;
  chunk_size_ = size;
  card_ = 0;
  delete names_;
  names_ = new StringArray(size, 0);
}

int SymbolTable::intern(const char* text) {
  STapeHashItem* cell = tape_->internal_add(text);
  if (cell->index > card_) {
    (*names_)[card_] = cell->string;
    ++card_;
  }
  return cell->index;
}

int SymbolTable::lookup(const char* text) const {
  STapeHashItem* cell = tape_->internal_find(text);
  return cell != nullptr ? cell->index : 0;
}

int SymbolTable::add(const char* format, ...) {
  va_list args;
  va_start(args, format);
  FormattedText text(format, args);
  va_end(args);
  return intern(text.text());
}

int SymbolTable::vadd(const char* format, va_list args) {
  FormattedText text(format, args);
  return intern(text.text());
}

int SymbolTable::find(const char* format, ...) const {
  va_list args;
  va_start(args, format);
  FormattedText text(format, args);
  va_end(args);
  return lookup(text.text());
}

int SymbolTable::find_then_add(int* index, const char* format, ...) {
  va_list args;
  va_start(args, format);
  FormattedText text(format, args);
  va_end(args);
  int before = tape_->string_count();
  *index = intern(text.text());
  return tape_->string_count() == before ? 1 : 0;
}

int SymbolTable::find_then_get(int* index, const char* format, ...) const {
  va_list args;
  va_start(args, format);
  FormattedText text(format, args);
  va_end(args);
  int found = lookup(text.text());
  if (found == 0) return 0;
  *index = found;
  return 1;
}

// Index 0 stands for no symbol; like an index past the count it has no text.
const char* SymbolTable::operator[](int i) const {
  if (i < 1 || i > card_) return nullptr;
  return names_->at(i - 1);
}

void SymbolTable::print() const {
  for (int i = 1; i <= card_; ++i) printf("symbol[%3d]= \"%s\"\n", i, (*this)[i]);
}

void SymbolTable::init_iterate() { cursor_ = 0; }

const char* SymbolTable::iterate() {
  if (cursor_ >= card_) return nullptr;
  return names_->at(cursor_++);
}

void SymbolTable::print_statistics(FILE* out) const { tape_->print_statistics(out); }
