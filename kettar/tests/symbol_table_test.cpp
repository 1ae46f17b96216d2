/*
 * Checks a table that gives each distinct text an index counted from 1, with 0 left to mean
 * absent. A text is formatted from printf-like arguments, hashed, looked up in a tape that stores
 * the characters in pages, and entered in an index array that grows by chunks. The cases look at
 * all these layers through their counters, because a lookup must leave them unchanged and growth
 * must not move stored text. Indices, pointers and contents are compared again after pages and
 * chunks have filled.
 */
#include "kettar/symbol_table.h"

#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "capture.h"

TEST(SymbolTable, AddGivesDenseIndicesOnce) {
  SymbolTable t;
  EXPECT_EQ(t.card(), 0);
  EXPECT_EQ(t.add("%s", "x"), 1);
  // Only the resulting text counts, not the format: the plain "x" finds what "%s" with "x" stored.
  EXPECT_EQ(t.add("x"), 1);
  EXPECT_EQ(t.card(), 1);
  EXPECT_EQ(t.add("%s_%d", "x", 3), 2);
  EXPECT_EQ(t.find("x_%d", 3), 2);
  EXPECT_STREQ(t[2], "x_3");
  EXPECT_EQ(t[2], t[2]);  // the table's own text, the same pointer every time
  EXPECT_EQ(t.add("%s", "100%"), 3);  // a "%" inside an argument is plain text
  EXPECT_STREQ(t[3], "100%");
}

TEST(SymbolTable, FindNeverAdds) {
  SymbolTable t;
  t.add("a");
  EXPECT_EQ(t.find("absent"), 0);
  EXPECT_EQ(t.find("absent"), 0);
  EXPECT_EQ(t.card(), 1);
  // The counters of the tape are checked too, since a failed lookup could leave text behind
  // without raising the number of symbols.
  EXPECT_EQ(t.tape().string_count(), 1);
  EXPECT_EQ(t.tape().occupied(), 1);

  // A miss must not touch the index, and -7 is a value no lookup could return.
  int index = -7;
  EXPECT_EQ(t.find_then_get(&index, "%s", "absent"), 0);
  EXPECT_EQ(index, -7);
  EXPECT_EQ(t.find_then_get(&index, "%c", 'a'), 1);
  EXPECT_EQ(index, 1);
}

TEST(SymbolTable, FindThenAdd) {
  SymbolTable t;
  int index = 0;
  // The result tells whether the text was there before, 0 for newly added and 1 for found; the
  // index is filled in both cases.
  EXPECT_EQ(t.find_then_add(&index, "n%d", 1), 0);
  EXPECT_EQ(index, 1);
  EXPECT_EQ(t.find_then_add(&index, "n%d", 2), 0);
  EXPECT_EQ(index, 2);
  EXPECT_EQ(t.find_then_add(&index, "n1"), 1);
  EXPECT_EQ(index, 1);
  EXPECT_EQ(t.card(), 2);
}

TEST(StringTape, HashCodes) {
  StringTape tape;
  EXPECT_EQ(tape.hash_code(""), 0);
  EXPECT_EQ(tape.hash_code("a"), 1);
  // The value fits the low four bits of each letter read as hexadecimal digits: 4, 2, 5, 5 form
  // 16981, and taking away 3 * 5041 leaves 1858.
  EXPECT_EQ(tape.hash_code("true"), 1858);
  EXPECT_EQ(tape.hash_code("abcdefgh"), 3525);
  // Characters above 127 count by their low four bits as well.
  EXPECT_EQ(tape.hash_code("\xf1"), 1);
}

TEST(SymbolTable, CollidingTextsAreToldApart) {
  SymbolTable t;
  // The codes 0x61 and 0x71 share their low four bits, so both letters fall in one slot and only
  // comparing the texts can separate them. The statistics then show one occupied slot with a chain
  // of 2.
  EXPECT_EQ(t.tape().hash_code("a"), t.tape().hash_code("q"));
  EXPECT_EQ(t.add("a"), 1);
  EXPECT_EQ(t.add("q"), 2);
  EXPECT_EQ(t.find("a"), 1);
  EXPECT_EQ(t.find("q"), 2);
  FILE* out = tmpfile();
  t.print_statistics(out);
  rewind(out);
  char text[256] = {0};
  size_t n = fread(text, 1, sizeof text - 1, out);
  fclose(out);
  EXPECT_EQ(std::string(text, n),
            "hash size  :  5041\n"
            "occupied   :     1\n"
            "coll max   :     2\n"
            "nb strings :     2\n");
}

TEST(SymbolTable, IndexArrayGrowsByChunks) {
  SymbolTable t;
  std::vector<const char*> texts;
  for (int i = 1; i <= 1000; ++i) {
    EXPECT_EQ(t.add("s%d", i), i);
    texts.push_back(t[i]);
  }
  EXPECT_EQ(t.names().chunk_count(), 1);
  EXPECT_EQ(t.add("s%d", 1001), 1001);
  EXPECT_EQ(t.names().chunk_count(), 2);
  // Pointers taken before the second chunk was added must still hold, so callers may keep them
  // while the table grows.
  for (int i = 1; i <= 1000; ++i) ASSERT_EQ(t[i], texts[i - 1]) << i;
  EXPECT_STREQ(t[1001], "s1001");

  SymbolTable small(10);
  // Chunks of 10 take 25 names as 10 + 10 + 5. Index 10 is the last of the first chunk and 11 the
  // first of the second, where an offset by one would show.
  for (int i = 1; i <= 25; ++i) small.add("%d", i);
  EXPECT_EQ(small.names().chunk_count(), 3);
  EXPECT_STREQ(small[25], "25");
  EXPECT_STREQ(small[10], "10");
  EXPECT_STREQ(small[11], "11");
}

TEST(SymbolTable, PageFilledExactlyKeepsItsLastText) {
  SymbolTable t;
  std::string quarter(4094, 'p');  // 4095 bytes with the null: four fill 16380
  for (int i = 0; i < 4; ++i) {
    // Each text needs its own first letter, or add would find the earlier one and the page would
    // not fill.
    quarter[0] = static_cast<char>('a' + i);
    t.add("%s", quarter.c_str());
  }
  EXPECT_EQ(t.tape().page_count(), 1);
  EXPECT_EQ(t.tape().free_bytes(), 0);
  t.add("next");
  EXPECT_EQ(t.tape().page_count(), 2);
  EXPECT_EQ(t.tape().free_bytes(), 16380 - 5);
  // The fourth text ends on the very last byte of the page, so it is read again after the new page
  // has been opened.
  EXPECT_EQ(t[4][0], 'd');
  EXPECT_EQ(std::string(t[4]).size(), 4094u);
}

TEST(SymbolTable, TextsLongerThanAnyBufferOrPage) {
  SymbolTable t;
  t.add("short");
  std::string big(40000, 'z');
  // A distinct last letter, followed by the 7, reveals a text cut short or overwritten at its end.
  big[39999] = 'e';
  int index = t.add("%s%d", big.c_str(), 7);
  EXPECT_EQ(index, 2);
  EXPECT_EQ(std::string(t[2]), big + "7");
  EXPECT_EQ(t.find("%s7", big.c_str()), 2);
  int found = 0;
  EXPECT_EQ(t.find_then_get(&found, "%s%d", big.c_str(), 7), 1);
  EXPECT_EQ(found, 2);
  // The oversized text has a page of its own; the current page goes on.
  int free_before = t.tape().free_bytes();
  t.add("after");
  // "after" takes 5 characters and a null, which come from the page in use before the long text
  // arrived.
  EXPECT_EQ(t.tape().free_bytes(), free_before - 6);
  EXPECT_STREQ(t[1], "short");
}

TEST(SymbolTable, PrintAndIterate) {
  SymbolTable t;
  t.add("a");
  t.add("bc");
  Capture out(stdout);
  t.print();
  EXPECT_EQ(out.take(), "symbol[  1]= \"a\"\nsymbol[  2]= \"bc\"\n");
  // Sets the walk to the first symbol; after the last one iterate returns null.
  t.init_iterate();
  EXPECT_STREQ(t.iterate(), "a");
  EXPECT_STREQ(t.iterate(), "bc");
  EXPECT_EQ(t.iterate(), nullptr);
}

TEST(SymbolTable, ManyTablesComeAndGo) {
  // Under the sanitizers this checks that destruction frees chains, pages
  // and chunks exactly once.
  for (int round = 0; round < 3; ++round) {
    SymbolTable t(7);
    // Each text takes at least 40 bytes with its null, so 5000 of them need some 200000 bytes and
    // many pages, while chunks of 7 make the index array grow hundreds of times.
    for (int i = 0; i < 5000; ++i) t.add("name_%d_%s", i, "with_a_longer_tail_to_fill_pages");
    EXPECT_EQ(t.card(), 5000);
    EXPECT_GT(t.tape().page_count(), 1);
  }
}

TEST(SymbolTable, IndexOutsideTheCountHasNoText) {
  SymbolTable t;
  t.add("a");
  // Indices 2 to 1000 lie inside the first chunk, so the limit must be the count of symbols and
  // not the allocated room.
  for (int i : {0, -1, -1000, 2, 999, 1000, 5000}) EXPECT_EQ(t[i], nullptr) << i;
  EXPECT_STREQ(t[1], "a");
}
