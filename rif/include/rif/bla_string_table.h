#pragma once

#include <memory>
#include <vector>

// A small interning set of strings: each text is stored once, so the
// returned pointers can be kept and compared by identity.
class BlaStringTable {
public:
  BlaStringTable();

  // The stored string equal to `text`, or null.
  char const* find(char const* text) const;
  // The stored string equal to `text`, storing a copy first when absent.
  char const* add(char const* text);
  // Empties the buckets; strings handed out earlier stay valid as long as
  // the table lives.
  void clear();

  static int hash(char const* text);

  static constexpr int NB_BUCKETS = 51;

private:
  struct Entry {
    char const* text;
    Entry* next;
  };

  Entry* buckets_[NB_BUCKETS];
  // Owned storage, kept until the table dies even across clear().
  std::vector<std::unique_ptr<char[]>> texts_;
  std::vector<std::unique_ptr<Entry>> entries_;
};
