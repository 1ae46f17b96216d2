// Interned dependency sets of the guarded-action models. A set is the
// address of its stored row, so equal sets are one row and compare by
// address. A row is the member count followed by the members in increasing
// order: the sets are sparse (mostly empty sets and singletons over tens of
// thousands of elements), so a row costs its members, not the width. Rows
// live in blocks that are never moved; when one is full a larger one is
// started, so row addresses stay valid for the table's life.
#ifndef BRANNICK_MODEL_DEP_SET_TABLE_H
#define BRANNICK_MODEL_DEP_SET_TABLE_H

#include <cstddef>
#include <unordered_set>
#include <vector>

class DepSetTable {
 public:
  // width: the largest element number; capacity: the expected number of
  // distinct sets (sizes the first block).
  DepSetTable(int width, int capacity);
  ~DepSetTable();
  DepSetTable(DepSetTable const&) = delete;
  DepSetTable& operator=(DepSetTable const&) = delete;

  typedef int const* Row;

  Row empty_set();
  Row single(int n);
  Row unite(Row a, Row b);
  Row add(Row a, int n);
  // The set of the given members, increasing and without repeats.
  Row sorted(int const* members, int count);

  static int size(Row r) { return r[0]; }
  static int const* begin(Row r) { return r + 1; }
  static int const* end(Row r) { return r + 1 + r[0]; }
  static int member(Row r, int k);
  int width() const { return width_; }
  // Number of distinct sets stored.
  int cardinal() const { return static_cast<int>(index_.size()); }
  int nb_tables() const { return static_cast<int>(blocks_.size()); }

 private:
  struct Hash {
    std::size_t operator()(Row r) const;
  };
  struct Same {
    bool operator()(Row a, Row b) const;
  };

  Row intern();

  int width_;
  std::size_t block_size_;
  std::size_t used_;
  std::vector<int> work_;
  std::vector<int*> blocks_;
  std::unordered_set<Row, Hash, Same> index_;
};

#endif
