// Expression lists with lazily maintained lengths, so that appends and
// concatenations while parsing cost constant time.
#include "tarvex/exp.h"

#include <vector>

ExpList::ExpList(Exp* e) : length_(1), last_(this), head_(e), tail_(nullptr) {}

ExpList::ExpList(Exp* e, ExpList* tail) : length_(1), last_(this), head_(e), tail_(tail) {
  if (tail) {
    tail->uplast();
    length_ = tail->length_ + 1;
    last_ = tail->last_;
  }
}

// The recorded last cell may have received a tail since: settle it first,
// then take over its length and last cell (path compression). Iterative, as
// such chains may be long.
void ExpList::uplast() {
  if (!last_->tail_ || last_ == this) return;
  std::vector<ExpList*> stale;
  for (ExpList* c = this; c->last_->tail_ && c->last_ != c; c = c->last_) stale.push_back(c);
  for (size_t i = stale.size(); i-- > 0;) {
    ExpList* c = stale[i];
    ExpList* settled = c->last_;
    c->length_ += settled->length_ - 1;
    c->last_ = settled->last_;
  }
}

int ExpList::length() {
  uplast();
  return length_;
}

int ExpList::length(ExpList* list) { return list ? list->length() : 0; }

void ExpList::concat(ExpList* other) {
  if (!other) return;
  uplast();
  other->uplast();
  ExpList* last = last_;
  int added = other->length_;
  last->length_ += added;
  last->tail_ = other;
  last->last_ = other->last_;
  if (last != this) {
    length_ += added;
    last_ = other->last_;
  }
}

ExpList* ExpList::append(ExpList* other) {
  if (!other) return this;
  concat(other);
  return this;
}

ExpList* ExpList::append(Exp* e) { return append(new ExpList(e)); }

ExpList* ExpList::append(ExpList* list, ExpList* other) {
  if (!list) return other;
  return list->append(other);
}

ExpList* ExpList::append(ExpList* list, Exp* e) { return append(list, new ExpList(e)); }
