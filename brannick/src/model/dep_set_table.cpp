#include "dep_set_table.h"

#include "kettar/errors.h"

DepSetTable::DepSetTable(int width, int capacity)
    : width_(width), nb_words_(nb_words_for(width)), work_(nb_words_for(width) > 0 ? nb_words_for(width) : 1) {
  tables_.push_back(new SetTable(width, capacity > 0 ? capacity : 1));
}

int DepSetTable::cardinal() const {
  int n = 0;
  for (SetTable* t : tables_) n += t->cardinal();
  return n;
}

DepSetTable::Row DepSetTable::intern() {
  for (SetTable* t : tables_) {
    t->clear_tamp();
    t->or_tamp(work_.data());
    int i = t->insert_tamp();
    if (i >= 0) return (*t)[i];
  }
  // Every table is full and none holds the set: chain a larger one.
  int capacity = tables_.back()->capacity();
  SetTable* t = new SetTable(width_, capacity < (1 << 29) ? 2 * capacity : capacity);
  tables_.push_back(t);
  t->clear_tamp();
  t->or_tamp(work_.data());
  int i = t->insert_tamp();
  if (i < 0) IError("DepSetTable::intern : no room for a new set");
  return (*t)[i];
}

DepSetTable::Row DepSetTable::empty_set() {
  for (VarSetWord& w : work_) w = 0;
  return intern();
}

DepSetTable::Row DepSetTable::single(int n) {
  for (VarSetWord& w : work_) w = 0;
  work_[(n - 1) >> 5] |= VarSetWord(1) << ((n - 1) & 31);
  return intern();
}

DepSetTable::Row DepSetTable::unite(Row a, Row b) {
  for (int i = 0; i < nb_words_; i++) work_[i] = a[i] | b[i];
  return intern();
}

DepSetTable::Row DepSetTable::add(Row a, int n) {
  for (int i = 0; i < nb_words_; i++) work_[i] = a[i];
  work_[(n - 1) >> 5] |= VarSetWord(1) << ((n - 1) & 31);
  return intern();
}
