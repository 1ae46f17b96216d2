#include "tarvex/counted_list_builder.h"

#include "kettar/int_list.h"

void CountedListBuilder::reset() {
  front_.clear();
  back_.clear();
  stale_ = false;
}

void CountedListBuilder::append(IntList*& list, int v) {
  IntList* cell = new IntList(v);
  IntList* last = !back_.empty() ? back_.back() : !front_.empty() ? front_.front() : nullptr;
  if (last) {
    last->init(last->head(), cell);  // links only: the counts are settled later
    stale_ = true;
  } else {
    list = cell;
  }
  back_.push_back(cell);
}

void CountedListBuilder::prepend(IntList*& list, int v) {
  settle();  // the new head counts from the old one
  list = new IntList(v, list);
  front_.push_back(list);
}

void CountedListBuilder::settle() const {
  if (!stale_) return;
  // From the last cell back, each count is one more than its tail's.
  for (auto c = back_.rbegin(); c != back_.rend(); ++c) (*c)->init((*c)->head(), (*c)->tail());
  for (IntList* c : front_) c->init(c->head(), c->tail());
  stale_ = false;
}
