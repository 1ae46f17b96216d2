/*
 * Keeps in each cell the number of cells from there to the end, so a length is read without a
 * walk. The members mostly forward to static forms that also accept null as the empty list;
 * linking is done by concat, which must correct the count in every cell it passes. Destroying a
 * cell leaves its tail alone, so lists may share tails. IntIterator walks such a list from a dummy
 * cell of its own placed before the first value.
 */
#include "kettar/int_list.h"

#include <cstdio>

#include "kettar/errors.h"

IntList::IntList(int v) { init(v); }

IntList::IntList(int v, IntList* tail) { init(v, tail); }

IntList::IntList(const int* values, int n) {
  if (n < 1) IError("IntList::IntList(int*, int) : %d values, at least 1 needed", n);
  // Built from the back so that a long array needs no deep recursion; the
  // lengths come out as n, n - 1, ..., 1 all the same.
  IntList* rest = nullptr;
  for (int i = n - 1; i >= 1; --i) rest = new IntList(values[i], rest);
  init(values[0], rest);
}

void IntList::init(int v) {
  head_ = v;
  length_ = 1;
  tail_ = nullptr;
}

void IntList::init(int v, IntList* tail) {
  head_ = v;
  length_ = tail != nullptr ? tail->length_ + 1 : 1;
  tail_ = tail;
}

// Joining {1, 2} with {3} turns the counts 2, 1 into 3, 2. Call it on the first cell, as cells
// before this one keep their old counts. other must not be a cell of this list, or the last cell
// would link back into a cycle.
void IntList::concat(IntList* other) {
  if (other == nullptr) return;  // nothing to link, and no length to add
  IntList* cell = this;
  for (;;) {
    cell->length_ += other->length_;
    if (cell->tail_ == nullptr) break;
    cell = cell->tail_;
  }
  cell->tail_ = other;
}

IntList* IntList::append(IntList* other) { return append(this, other); }

IntList* IntList::append(int v) { return append(this, v); }

int IntList::extract(int i, int* value) const { return extract(this, i, value); }

int IntList::compare(const int* values, int n) const { return compare(this, values, n); }

void IntList::print() const { print(this); }

int IntList::length(const IntList* list) { return list != nullptr ? list->length_ : 0; }

IntList* IntList::append(IntList* list, IntList* other) {
  // With a null list the result is other itself, so the caller must keep the returned pointer.
  if (list == nullptr) return other;
  list->concat(other);
  return list;
}

// Walks the whole list to its end, so building a long list this way takes quadratic time.
IntList* IntList::append(IntList* list, int v) { return append(list, new IntList(v)); }

int IntList::extract(const IntList* list, int i, int* value) {
  if (i < 0) return 1;
  for (; list != nullptr; list = list->tail_, --i) {
    if (i == 0) {
      *value = list->head_;
      return 0;
    }
  }
  return 1;
}

int IntList::compare(const IntList* list, const int* values, int n) {
  // Equal lengths also keep the loop from reading past values[n - 1]; a null list matches n = 0.
  if (length(list) != n) return 0;
  for (int i = 0; list != nullptr; list = list->tail_, ++i)
    if (list->head_ != values[i]) return 0;
  return 1;
}

int IntList::equal(const IntList* a, const IntList* b) {
  if (length(a) != length(b)) return 0;
  for (; a != nullptr && b != nullptr; a = a->tail_, b = b->tail_)
    if (a->head_ != b->head_) return 0;
  return 1;
}

void IntList::print(const IntList* list) {
  if (list == nullptr) {
    printf("{ }\n");
    return;
  }
  printf("{ %d", list->head_);
  int on_line = 1;
  for (const IntList* cell = list->tail_; cell != nullptr; cell = cell->tail_) {
    // The comma ends the full line, and the eleventh value opens the next one.
    if (on_line == 10) {
      printf(",\n%d", cell->head_);
      on_line = 1;
    } else {
      printf(", %d", cell->head_);
      ++on_line;
    }
  }
  printf(" }\n");
}

int operator==(const IntList& a, const IntList& b) { return IntList::equal(&a, &b); }

void append_list(IntList*& list, int v) { list = IntList::append(list, v); }

IntIterator::IntIterator() : current_(nullptr), dummy_(0) { current_ = &dummy_; }

IntIterator::IntIterator(IntList* list) : current_(nullptr), dummy_(0, list) { current_ = &dummy_; }

// The current cell may be this iterator's own dummy, which must not be
// shared with the copy.
IntIterator::IntIterator(const IntIterator& other)
    : current_(nullptr), dummy_(other.dummy_) {
  current_ = other.current_ == &other.dummy_ ? &dummy_ : other.current_;
}

IntIterator& IntIterator::operator=(const IntIterator& other) {
  if (this != &other) {
    dummy_ = other.dummy_;
    current_ = other.current_ == &other.dummy_ ? &dummy_ : other.current_;
  }
  return *this;
}

void IntIterator::reset(IntList* list) {
  dummy_.init(0, list);
  current_ = &dummy_;
}

int IntIterator::operator()() {
  // Stays on the last cell instead of moving to null, so further calls keep returning 0. A stored
  // 0 looks the same as the end to the caller.
  if (current_->tail() == nullptr) return 0;
  current_ = current_->tail();
  return current_->head();
}
