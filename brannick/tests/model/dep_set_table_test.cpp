// Interned dependency sets: equal sets are one row, and a table that is
// full grows instead of failing.
#include <gtest/gtest.h>

#include <vector>

#include "dep_set_table.h"

namespace {

TEST(DepSetTable, EqualSetsShareOneRow) {
  DepSetTable t(40, 8);
  DepSetTable::Row e = t.empty_set();
  DepSetTable::Row a = t.add(t.single(3), 33);
  DepSetTable::Row b = t.unite(t.single(33), t.single(3));
  EXPECT_EQ(a, b);
  EXPECT_EQ(t.empty_set(), e);
  EXPECT_NE(a, e);
  EXPECT_TRUE(t.member(a, 3));
  EXPECT_TRUE(t.member(a, 33));
  EXPECT_FALSE(t.member(a, 4));
  EXPECT_EQ(t.cardinal(), 4);  // {}, {3}, {3,33} and {33}
}

TEST(DepSetTable, AFullTableGrowsAndKeepsItsRows) {
  DepSetTable t(100, 2);
  std::vector<DepSetTable::Row> rows;
  for (int k = 1; k <= 100; k++) rows.push_back(t.single(k));
  EXPECT_GT(t.nb_tables(), 1);
  EXPECT_EQ(t.cardinal(), 100);
  for (int k = 1; k <= 100; k++) {
    EXPECT_EQ(t.single(k), rows[k - 1]) << k;
    EXPECT_TRUE(t.member(rows[k - 1], k));
    EXPECT_FALSE(t.member(rows[k - 1], k == 1 ? 2 : 1));
  }
  EXPECT_EQ(t.cardinal(), 100);
}

TEST(DepSetTable, RowsCostTheirMembersNotTheWidth) {
  // A dense row of this width would take 128 MB.
  int const wide = 1 << 30;
  DepSetTable t(wide, 4);
  DepSetTable::Row a = t.add(t.single(wide), 7);
  int const members[] = {7, wide};
  EXPECT_EQ(t.sorted(members, 2), a);
  EXPECT_EQ(DepSetTable::size(a), 2);
  EXPECT_TRUE(t.member(a, wide));
  EXPECT_FALSE(t.member(a, wide - 1));
  EXPECT_EQ(t.unite(a, t.empty_set()), a);
  EXPECT_EQ(t.unite(t.single(7), t.single(wide)), a);
  EXPECT_EQ(t.cardinal(), 4);  // {wide}, {7,wide}, {}, {7}
}

}  // namespace
