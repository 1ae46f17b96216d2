/*
 * Builds candidate sets in the shared buffer work_ and has intern() find the stored row with the
 * same contents, or copy the candidate into block storage. Operations whose result is one of their
 * arguments return that row without building anything. Since work_ is overwritten by the next
 * build, results must be the stored rows and not the buffer.
 */
#include "dep_set_table.h"

#include <algorithm>

// Two ints per expected set is the cost of a singleton, count and member: capacity 10 gives a
// first block of 20 ints.
DepSetTable::DepSetTable(int width, int capacity)
    : width_(width), block_size_(2 * static_cast<std::size_t>(capacity > 0 ? capacity : 1)), used_(0) {
  blocks_.push_back(new int[block_size_]);
  index_.reserve(capacity > 0 ? capacity : 1);
}

DepSetTable::~DepSetTable() {
  for (int* b : blocks_) delete[] b;
}

std::size_t DepSetTable::Hash::operator()(Row r) const {
  std::size_t h = 14695981039346656037u;
  for (int const* p = r; p != end(r); ++p) h = (h ^ static_cast<unsigned>(*p)) * 1099511628211u;
  return h;
}

bool DepSetTable::Same::operator()(Row a, Row b) const { return std::equal(a, end(a), b, end(b)); }

int DepSetTable::member(Row r, int k) { return std::binary_search(begin(r), end(r), k) ? 1 : 0; }

// work_ holds the candidate row (count, then members).
DepSetTable::Row DepSetTable::intern() {
  auto found = index_.find(work_.data());
  if (found != index_.end()) return *found;
  std::size_t n = work_.size();
  if (used_ + n > block_size_) {
    // Blocks double, and a row larger than the doubled block gets a block
    // of its own size: rows never straddle blocks.
    block_size_ = std::max(2 * block_size_, n);
    blocks_.push_back(new int[block_size_]);
    used_ = 0;
  }
  int* row = blocks_.back() + used_;
  std::copy(work_.begin(), work_.end(), row);
  used_ += n;
  // The index must receive the block address, not work_.data(), whose contents change with the
  // next operation.
  index_.insert(row);
  return row;
}

DepSetTable::Row DepSetTable::empty_set() {
  work_.assign(1, 0);
  return intern();
}

DepSetTable::Row DepSetTable::single(int n) {
  work_.assign({1, n});
  return intern();
}

DepSetTable::Row DepSetTable::unite(Row a, Row b) {
  if (a == b || size(b) == 0) return a;
  if (size(a) == 0) return b;
  work_.assign(1, 0);
  std::set_union(begin(a), end(a), begin(b), end(b), std::back_inserter(work_));
  work_[0] = static_cast<int>(work_.size()) - 1;
  return intern();
}

// Adding 3 to {2,5} turns the row 2,2,5 into 2,2,3,5 and then, with the count raised, 3,2,3,5.
DepSetTable::Row DepSetTable::add(Row a, int n) {
  if (member(a, n)) return a;
  work_.assign(a, end(a));
  work_.insert(std::upper_bound(work_.begin() + 1, work_.end(), n), n);
  work_[0]++;
  return intern();
}

DepSetTable::Row DepSetTable::sorted(int const* members, int count) {
  work_.assign(1, count);
  work_.insert(work_.end(), members, members + count);
  return intern();
}
