// Interned dependency sets of the guarded-action models. A set is the
// address of its stored row, so equal sets are one row and compare by
// address. Rows live in SetTables; when one is full a larger one is chained
// after it, so a lookup never meets the -1 of a full table and row
// addresses never move.
#ifndef BRANNICK_MODEL_DEP_SET_TABLE_H
#define BRANNICK_MODEL_DEP_SET_TABLE_H

#include <vector>

#include "brannick/var_set.h"

class DepSetTable {
 public:
  // width: the largest element number; capacity: the expected number of
  // distinct sets (the first table's size).
  DepSetTable(int width, int capacity);
  DepSetTable(DepSetTable const&) = delete;
  DepSetTable& operator=(DepSetTable const&) = delete;

  typedef VarSetWord const* Row;

  Row empty_set();
  Row single(int n);
  Row unite(Row a, Row b);
  Row add(Row a, int n);

  int member(Row r, int k) const { return (r[(k - 1) >> 5] >> ((k - 1) & 31)) & 1u; }
  int width() const { return width_; }
  int nb_words() const { return nb_words_; }
  // Number of distinct sets stored.
  int cardinal() const;
  int nb_tables() const { return static_cast<int>(tables_.size()); }

 private:
  Row intern();

  int width_;
  int nb_words_;
  std::vector<VarSetWord> work_;
  std::vector<SetTable*> tables_;
};

#endif
