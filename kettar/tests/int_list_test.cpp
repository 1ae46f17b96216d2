/*
 * Checks singly linked integer lists in which each cell knows the length of the list that starts
 * at it. Cases build lists from arrays, by prepending or by appending, then read them back through
 * tail and head, through iterators or as printed text. Joined lists share cells instead of copying
 * them, so pointers are compared along with values. Several operations also have static forms that
 * accept a null list as the empty one. Every list built in a passing case is handed to a Cells
 * object, which deletes it when the case ends.
 */
#include "kettar/int_list.h"

#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "capture.h"

using ::testing::ExitedWithCode;

namespace {

// The library never frees cells; the tests do, so the leak checker of the
// sanitizer build stays meaningful. Shared cells are freed once.
class Cells {
 public:
  // Stores the pointer as it is at the time of the call and returns it, so it can wrap an
  // allocation. Cells linked behind that head later are still found, because the walk takes place
  // in the destructor.
  IntList* keep(IntList* l) {
    roots_.push_back(l);
    return l;
  }
  // Gathers every reachable cell before deleting one, since tail must not be read from a deleted
  // cell. The set keeps a cell reached from two roots from being deleted twice.
  ~Cells() {
    std::set<IntList*> all;
    for (IntList* l : roots_)
      for (; l != nullptr; l = l->tail()) all.insert(l);
    for (IntList* l : all) delete l;
  }

 private:
  std::vector<IntList*> roots_;
};

std::vector<int> values(const IntList* l) {
  std::vector<int> v;
  for (; l != nullptr; l = l->tail()) v.push_back(l->head());
  return v;
}

// Asks for the length at every cell, so a wrong count in the middle of a list shows too; three
// values must give 3, 2, 1.
std::vector<int> lengths(const IntList* l) {
  std::vector<int> v;
  for (; l != nullptr; l = l->tail()) v.push_back(l->length());
  return v;
}

}  // namespace

TEST(IntList, FromArray) {
  Cells cells;
  int a[] = {5, 6, 7};
  IntList* l = cells.keep(new IntList(a, 3));
  EXPECT_EQ(lengths(l), (std::vector<int>{3, 2, 1}));
  IntIterator it(l);
  EXPECT_EQ(it(), 5);
  EXPECT_EQ(it(), 6);
  EXPECT_EQ(it(), 7);
  // Past the end the iterator goes on returning 0, which a caller can't tell from a stored 0.
  EXPECT_EQ(it(), 0);
  EXPECT_EQ(it(), 0);
}

TEST(IntList, PrependShares) {
  Cells cells;
  IntList* rest = cells.keep(new IntList(2));
  IntList* l = cells.keep(new IntList(1, rest));
  EXPECT_EQ(l->tail(), rest);
  EXPECT_EQ(l->length(), 2);
  IntList* alone = cells.keep(new IntList(9, nullptr));
  EXPECT_EQ(alone->length(), 1);
}

TEST(IntList, ConcatAddsLengthsAlongThisList) {
  Cells cells;
  int a[] = {1, 2, 3}, b[] = {4, 5};
  IntList* l = cells.keep(new IntList(a, 3));
  // This list needs no keep of its own: after concat its cells are reached from l.
  IntList* m = new IntList(b, 2);
  l->concat(m);
  // Each of the three cells in front grows by the 2 values joined on, from 3, 2, 1 to 5, 4, 3,
  // while the cells of m keep 2, 1.
  EXPECT_EQ(lengths(l), (std::vector<int>{5, 4, 3, 2, 1}));
  EXPECT_EQ(values(l), (std::vector<int>{1, 2, 3, 4, 5}));
  // The same pointer proves that m was linked in, not copied.
  EXPECT_EQ(l->tail()->tail()->tail(), m);
}

TEST(IntList, AppendOnPossiblyNullLists) {
  Cells cells;
  IntList* none = nullptr;
  IntList* other = cells.keep(new IntList(4));
  EXPECT_EQ(IntList::append(none, other), other);
  IntList* one = cells.keep(IntList::append(none, 8));
  EXPECT_EQ(values(one), (std::vector<int>{8}));
  EXPECT_EQ(one->append(9), one);
  // The cast gives the null a list pointer type, which selects the form that appends a list; an
  // empty one leaves the first list as it was.
  EXPECT_EQ(IntList::append(one, static_cast<IntList*>(nullptr)), one);
  EXPECT_EQ(values(one), (std::vector<int>{8, 9}));
  EXPECT_EQ(lengths(one), (std::vector<int>{2, 1}));
}

TEST(IntList, AppendList) {
  Cells cells;
  IntList* l = nullptr;
  append_list(l, 3);
  // Registration has to follow the first append: before it l is null, and keep would have stored
  // that null.
  cells.keep(l);
  EXPECT_EQ(values(l), (std::vector<int>{3}));
  IntList* first = l;
  for (int v = 4; v <= 6; ++v) append_list(l, v);
  EXPECT_EQ(l, first);
  EXPECT_EQ(l->length(), 4);
  EXPECT_EQ(values(l), (std::vector<int>{3, 4, 5, 6}));
}

TEST(IntList, ExtractAndCompare) {
  Cells cells;
  int a[] = {10, 20, 30};
  IntList* l = cells.keep(new IntList(a, 3));
  int v = -1;
  // The result is a status, 0 for success and 1 for a position outside the list; the value goes
  // out through the pointer.
  EXPECT_EQ(l->extract(0, &v), 0);
  EXPECT_EQ(v, 10);
  EXPECT_EQ(l->extract(2, &v), 0);
  EXPECT_EQ(v, 30);
  // A known value is put back so that the last check can prove that failed calls leave the target
  // alone.
  v = -1;
  EXPECT_EQ(l->extract(3, &v), 1);
  EXPECT_EQ(l->extract(-1, &v), 1);
  EXPECT_EQ(IntList::extract(nullptr, 0, &v), 1);
  EXPECT_EQ(v, -1);

  int same[] = {10, 20, 30}, shorter[] = {10, 20}, other[] = {10, 21, 30};
  // Unlike strcmp, compare answers 1 for equal. The lengths must agree too, so a matching prefix
  // of two values is refused.
  EXPECT_EQ(l->compare(same, 3), 1);
  EXPECT_EQ(l->compare(shorter, 2), 0);
  EXPECT_EQ(l->compare(other, 3), 0);
  EXPECT_EQ(IntList::compare(nullptr, same, 0), 1);
  EXPECT_EQ(IntList::compare(nullptr, same, 1), 0);
  EXPECT_EQ(IntList::length(nullptr), 0);
  EXPECT_EQ(IntList::length(l), 3);
}

TEST(IntList, Equality) {
  Cells cells;
  // c is a prefix of a and is compared from both sides, since either list may end first; d differs
  // only in its last value.
  int a[] = {1, 2, 3}, b[] = {1, 2, 3}, c[] = {1, 2}, d[] = {1, 2, 4};
  IntList* la = cells.keep(new IntList(a, 3));
  IntList* lb = cells.keep(new IntList(b, 3));
  IntList* lc = cells.keep(new IntList(c, 2));
  IntList* ld = cells.keep(new IntList(d, 3));
  EXPECT_EQ(*la == *lb, 1);
  EXPECT_EQ(*la == *lc, 0);
  EXPECT_EQ(*lc == *la, 0);
  EXPECT_EQ(*la == *ld, 0);
  EXPECT_EQ(IntList::equal(nullptr, nullptr), 1);
  EXPECT_EQ(IntList::equal(la, nullptr), 0);
}

TEST(IntList, PrintTenValuesALine) {
  struct Case {
    int n;
    const char* text;
  };
  // A line breaks after the comma of the tenth value only when another value follows, so exactly
  // 10 values stay on one line while 12 take two.
  const Case cases[] = {
      {0, "{ }\n"},
      {1, "{ 1 }\n"},
      {10, "{ 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 }\n"},
      {12, "{ 1, 2, 3, 4, 5, 6, 7, 8, 9, 10,\n11, 12 }\n"},
      {21, "{ 1, 2, 3, 4, 5, 6, 7, 8, 9, 10,\n11, 12, 13, 14, 15, 16, 17, 18, 19, 20,\n21 }\n"},
  };
  for (const Case& c : cases) {
    Cells cells;
    IntList* l = nullptr;
    for (int v = 1; v <= c.n; ++v) append_list(l, v);
    cells.keep(l);
    Capture out(stdout);
    IntList::print(l);
    // The member form needs a cell to be called on, so the empty list goes through the static form
    // alone.
    if (l != nullptr) l->print();
    std::string once = c.text;
    EXPECT_EQ(out.take(), l != nullptr ? once + once : once) << c.n;
  }
}

TEST(IntIterator, NullResetAndCopy) {
  Cells cells;
  IntIterator empty(nullptr);
  EXPECT_EQ(empty(), 0);
  EXPECT_EQ(empty(), 0);

  int a[] = {1, 2, 3};
  IntList* l = cells.keep(new IntList(a, 3));
  IntIterator it;
  it.reset(l);
  EXPECT_EQ(it(), 1);
  // The copy takes over the position in mid-list, after the 1, and from there both advance
  // independently.
  IntIterator copy(it);
  EXPECT_EQ(it(), 2);
  EXPECT_EQ(copy(), 2);
  EXPECT_EQ(copy(), 3);
  EXPECT_EQ(it(), 3);

  IntIterator fresh(l);
  IntIterator assigned;
  assigned = fresh;  // still before the first value, on its own dummy
  fresh.reset(nullptr);
  EXPECT_EQ(assigned(), 1);
  EXPECT_EQ(fresh(), 0);
  it.reset(l);
  EXPECT_EQ(it(), 1);
}

TEST(IntListDeath, EmptyArrayIsRefused) {
  int a[] = {1};
  // Parentheses and the star are escaped because the message is matched as a regular expression.
  EXPECT_EXIT(new IntList(a, 0), ExitedWithCode(1),
              "^Sorry, Internal Error :\nIntList::IntList\\(int\\*, int\\) : 0 values, at least 1 needed\n$");
}
