/*
 * Checks VarSet, a set of integers from 1 to n packed 32 to a word, and SetTable, which stores
 * distinct sets of one width and numbers them from 0. The table tests work through its single
 * buffer, the tamp: make_tamp fills it, then insert_tamp returns the index of an equal row,
 * appends a new one, or gives -1 when the table is full. Several tests look at the raw words, so
 * the bit layout is part of what is checked.
 */
#include "brannick/var_set.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Collects what next() returns until two zeros come in a row, which shows that the cursor stays at
// the end once it gets there. The bound of 8 calls stops the loop if next() never returns 0.
std::vector<int> walk(VarSet& s)
{
    std::vector<int> out;
    s.reset();
    for (int i = 0; i < 8; ++i) {
        int k = s.next();
        out.push_back(k);
        if (k == 0 && out.size() >= 2 && out[out.size() - 2] == 0)
            break;
    }
    return out;
}

std::string printed(const VarSet& s)
{
    testing::internal::CaptureStdout();
    s.print();
    return testing::internal::GetCapturedStdout();
}

TEST(VarSet, WordLayoutAndBounds)
{
    VarSet s(40);
    EXPECT_EQ(s.nb_words(), 2);
    // Element k is bit (k - 1) % 32 of word (k - 1) / 32, so 33 is the lowest bit of the second
    // word.
    s.add(33);
    EXPECT_EQ(s.words()[0], 0u);
    EXPECT_EQ(s.words()[1], 1u);
    EXPECT_EQ(s.member(33), 1);
    // 41 still falls within the second word, while 1000 lies past both words; both must simply be
    // absent.
    EXPECT_EQ(s.member(41), 0);
    EXPECT_EQ(s.member(1000), 0);
    s.add(3);
    s.add(40);
    EXPECT_EQ(walk(s), (std::vector<int>{3, 33, 40, 0, 0}));
    EXPECT_EQ(printed(s), "{3,33,40}\n");
    EXPECT_EQ(s.cardinal(), 3);
    s.remove(33);
    EXPECT_EQ(s.member(33), 0);
    EXPECT_EQ(s.cardinal(), 2);
}

TEST(VarSet, WordCounts)
{
    struct { int n, words; } rows[] = {{0, 0}, {1, 1}, {31, 1}, {32, 1}, {33, 2}, {64, 2}, {65, 3}};
    for (auto& r : rows)
        EXPECT_EQ(VarSet(r.n).nb_words(), r.words) << r.n;
    // Division by 32 would round toward zero and give 0 here.
    EXPECT_EQ(div_BASE_SIZE(-1), -1);  // arithmetic shift
    EXPECT_EQ(mod_BASE_SIZE(37), 5);
}

TEST(VarSet, EmptySetOfSizeZero)
{
    VarSet s(0);
    EXPECT_EQ(s.member(1), 0);
    EXPECT_EQ(s.is_empty(), 1);
    EXPECT_EQ(s.next(), 0);
    EXPECT_EQ(printed(s), "{}\n");
}

TEST(VarSet, Fill)
{
    VarSet full(32);
    // A full word is the edge case: building the mask by shifting a 32-bit one by 32 places would
    // be undefined.
    full.fill(32);
    EXPECT_EQ(full.words()[0], 0xffffffffu);

    VarSet s(20);
    s.add(10);
    // The word that holds the limit is overwritten, not merged, so 10 disappears.
    s.fill(5);
    for (int k = 1; k <= 5; ++k)
        EXPECT_EQ(s.member(k), 1) << k;
    EXPECT_EQ(s.member(10), 0);
    EXPECT_EQ(s.cardinal(), 5);

    VarSet t(40);
    t.add(33);
    t.fill(5);
    EXPECT_EQ(t.member(33), 1);  // later words are left alone
    // 34 fills the first word and leaves 34 - 32 = 2 low bits in the second, which is the value 3.
    t.fill(34);
    EXPECT_EQ(t.words()[0], 0xffffffffu);
    EXPECT_EQ(t.words()[1], 3u);
}

TEST(VarSet, SetOperations)
{
    VarSet a(70), b(70);
    // One element in each of the three words, so an operation that stops early gives a wrong
    // result.
    a.add(1); a.add(40); a.add(70);
    b.add(40); b.add(2);

    VarSet u(a);
    u.unite(b);
    EXPECT_EQ(printed(u), "{1,2,40,70}\n");

    VarSet i(a);
    i.intersect(b);
    EXPECT_EQ(printed(i), "{40}\n");

    VarSet d(a);
    d.subtract(b);
    EXPECT_EQ(printed(d), "{1,70}\n");

    EXPECT_EQ(a.intersects(b), 1);
    EXPECT_EQ(d.intersects(b), 0);
    EXPECT_EQ(i.is_subset(a), 1);
    EXPECT_EQ(a.is_subset(i), 0);
    EXPECT_EQ(a.equal(b), 0);

    VarSet c(70);
    c.assign(a);
    EXPECT_EQ(c.equal(a), 1);
    c.clear();
    EXPECT_EQ(c.is_empty(), 1);

    // Raw-word forms read nb_words words.
    VarSetWord raw[3] = {0x2u, 0u, 0x20u};  // elements 2 and 70
    VarSet r(70);
    r.unite(raw);
    EXPECT_EQ(printed(r), "{2,70}\n");
    r.intersect(a.words());
    EXPECT_EQ(printed(r), "{70}\n");
    r.assign(raw);
    r.subtract(b.words());
    EXPECT_EQ(printed(r), "{70}\n");
}

TEST(VarSet, CopyKeepsCursor)
{
    VarSet a(10);
    a.add(2); a.add(7);
    EXPECT_EQ(a.next(), 2);
    VarSet b(a);
    // The copy goes on from where the original's cursor stood, after 2.
    EXPECT_EQ(b.next(), 7);
    EXPECT_EQ(b.next(), 0);
    b.add(9);
    EXPECT_EQ(a.member(9), 0);  // separate words
}

void make_tamp(SetTable& t, std::vector<int> members)
{
    // The buffer keeps its content after an insertion, so it must be emptied before each new set.
    t.clear_tamp();
    for (int k : members)
        t.add_to_tamp(k);
}

TEST(SetTable, HashValues)
{
    SetTable t(32, 4);
    make_tamp(t, {1});
    // The expected values fit a sum of words times 364, taken modulo 2047: word 1 gives 364, and
    // word 6 gives 2184 - 2047 = 137.
    EXPECT_EQ(t.hash_tamp(), 364);
    make_tamp(t, {2, 3});  // word 6
    EXPECT_EQ(t.hash_tamp(), 137);

    // 0x80000000 * 364 wraps to 0 in 32 bits; plus 1 * 364.
    SetTable w(64, 4);
    make_tamp(w, {32, 33});
    EXPECT_EQ(w.hash_tamp(), 364);
    // 0xffffffff * 364 wraps to 2^32 - 364: a sum above 2^31 stays positive.
    make_tamp(w, {});
    w.tamp_value()[0] = 0xffffffffu;
    EXPECT_EQ(w.hash_tamp(), static_cast<int>((4294967296ull - 364) % 2047));
}

TEST(SetTable, InsertFindsEqualRows)
{
    SetTable t(40, 10);
    make_tamp(t, {1, 35});
    EXPECT_EQ(t.insert_tamp(), 0);
    make_tamp(t, {2});
    EXPECT_EQ(t.insert_tamp(), 1);
    make_tamp(t, {35, 1});
    EXPECT_EQ(t.insert_tamp(), 0);
    EXPECT_EQ(t.cardinal(), 2);
    EXPECT_EQ(t.row_member(t[0], 35), 1);
    EXPECT_EQ(t.row_member(t[0], 2), 0);
    // The buffer still holds {1, 35} after the insertion, so it is found without being filled
    // again.
    EXPECT_EQ(t.contains_tamp(), 1);
    make_tamp(t, {3});
    EXPECT_EQ(t.contains_tamp(), 0);
    EXPECT_EQ(t.cardinal(), 2);

    // or_tamp merges a stored row; remove_from_tamp clears a bit.
    make_tamp(t, {2});
    // {2} merged with row 0, {1, 35}, gives {1, 2, 35}; without 1 it is {2, 35}, a new row.
    t.or_tamp(t[0]);
    t.remove_from_tamp(1);
    EXPECT_EQ(t.insert_tamp(), 2);
    EXPECT_EQ(t.row_member(t[2], 1), 0);
    EXPECT_EQ(t.row_member(t[2], 2), 1);
    EXPECT_EQ(t.row_member(t[2], 35), 1);
}

TEST(SetTable, FullTable)
{
    SetTable t(8, 2);
    make_tamp(t, {1});
    EXPECT_EQ(t.insert_tamp(), 0);
    make_tamp(t, {2});
    EXPECT_EQ(t.insert_tamp(), 1);
    make_tamp(t, {3});
    EXPECT_EQ(t.insert_tamp(), -1);
    EXPECT_EQ(t.cardinal(), 2);
    // A full table still finds the rows it has; only a set that is not yet stored gets -1.
    make_tamp(t, {2});
    EXPECT_EQ(t.insert_tamp(), 1);
    make_tamp(t, {3});
    EXPECT_EQ(t.insert_tamp(), -1);
    EXPECT_EQ(t.contains_tamp(), 0);

    SetTable none(8, 0);
    make_tamp(none, {1});
    EXPECT_EQ(none.insert_tamp(), -1);
    EXPECT_EQ(none.cardinal(), 0);
}

TEST(SetTable, CollidingRowsBothKept)
{
    // 1 and 2048 hash alike: 364 and 2048 * 364 are equal modulo 2047.
    SetTable t(32, 4);
    make_tamp(t, {});
    t.tamp_value()[0] = 1;
    int h1 = t.hash_tamp();
    EXPECT_EQ(t.insert_tamp(), 0);
    t.tamp_value()[0] = 2048;
    EXPECT_EQ(t.hash_tamp(), h1);
    EXPECT_EQ(t.insert_tamp(), 1);
    // Equal hashes must be settled by comparing the words, so each row is looked up again after
    // both are in.
    t.tamp_value()[0] = 1;
    EXPECT_EQ(t.insert_tamp(), 0);
    t.tamp_value()[0] = 2048;
    EXPECT_EQ(t.insert_tamp(), 1);
    EXPECT_EQ(t.cardinal(), 2);
}

TEST(SetTable, WidthZeroHoldsOneRow)
{
    SetTable t(0, 5);
    EXPECT_EQ(t.nb_words(), 0);
    t.clear_tamp();
    EXPECT_EQ(t.hash_tamp(), 0);
    // With no words all sets are equal, so the second insertion finds row 0 again.
    EXPECT_EQ(t.insert_tamp(), 0);
    EXPECT_EQ(t.insert_tamp(), 0);
    EXPECT_EQ(t.cardinal(), 1);
}

TEST(SetTable, IterateOnce)
{
    SetTable t(16, 8);
    for (int k = 1; k <= 3; ++k) {
        make_tamp(t, {k});
        t.insert_tamp();
    }
    // The index starts just before the first row and is advanced by each call. At the end it
    // becomes the row count, 3, and the row pointer is left as it was.
    int index = -1;
    VarSetWord* row = nullptr;
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(t.iterate(&index, &row), 1);
        EXPECT_EQ(index, i);
        EXPECT_EQ(row, t[i]);
        EXPECT_EQ(t.row_member(row, i + 1), 1);
    }
    VarSetWord* before = row;
    EXPECT_EQ(t.iterate(&index, &row), 0);
    EXPECT_EQ(index, 3);
    EXPECT_EQ(row, before);
    EXPECT_EQ(t.iterate(&index, &row), 0);
}

}  // namespace
