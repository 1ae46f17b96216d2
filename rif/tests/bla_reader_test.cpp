#include "rif/bla_reader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "char_feed.h"

namespace {

// Every token up to the end of input, as "KIND text" joined by " | ".
std::string tokens(std::string const& input, std::vector<char const*> const& pragmas = {}) {
  char_feed::set(input);
  BlaReader reader(char_feed::next);
  for (char const* p : pragmas) reader.add_pragma(p);
  std::string out;
  // The bound makes a reader that never reports the end of input fail the comparison instead of
  // hanging the test.
  for (int guard = 0; guard < 10000; ++guard) {
    int kind = reader.next_token();
    std::string name = BlaReader::token_name(kind);
    if (!out.empty()) out += " | ";
    // substr(4) drops the "BLA_" prefix. The blank is added even when the text is empty, so the
    // end of input reads "EOF " and an empty string token leaves two blanks before the bar.
    out += name.substr(4) + " " + reader.token_text();
    if (kind == BLA_EOF) break;
  }
  return out;
}

struct TokenCase {
  char const* what;
  char const* input;
  std::vector<char const*> pragmas;
  char const* expected;
};

TEST(BlaReader, TokenTable) {
  std::vector<TokenCase> const cases = {
      {"empty input", "", {}, "EOF "},
      {"integers with and without sign", "12 +12 -12", {}, "INT 12 | INT +12 | INT -12 | EOF "},
      {"reals", "1.5 1e5 1.5E-3 2E+7", {}, "FLOAT 1.5 | FLOAT 1e5 | FLOAT 1.5E-3 | FLOAT 2E+7 | EOF "},
      {"real then letter e", "1.5e ", {}, "FLOAT 1.5 | STRING e | EOF "},
      {"point after an integer", "12. ", {}, "INT 12 | STRING . | EOF "},
      {"point then digit", ".5", {}, "STRING . | INT 5 | EOF "},
      {"exponent sign without digit", "2e+x", {}, "INT 2 | STRING e | STRING + | STRING x | EOF "},
      {"real exponent without digit", "1.5e-", {}, "FLOAT 1.5 | STRING e | STRING - | EOF "},
      {"minus then word", "-x", {}, "STRING - | STRING x | EOF "},
      {"minus blank digit", "- 3", {}, "STRING - | INT 3 | EOF "},
      {"words and underscore", "_a1 b_2c", {}, "STRING _a1 | STRING b_2c | EOF "},
      {"punctuation alone", "a:b?(", {}, "STRING a | STRING : | STRING b | STRING ? | STRING ( | EOF "},
      {"doubled quote", "\"ab\"\"cd\"", {}, "STRING ab\"cd | EOF "},
      {"empty string", "\"\" x", {}, "STRING  | STRING x | EOF "},
      {"string keeps blanks", "\"a b\tc\"", {}, "STRING a b\tc | EOF "},
      {"new line ends a string", "\"ab\ncd", {}, "STRING ab | STRING cd | EOF "},
      {"end of input ends a string", "\"ab", {}, "STRING ab | EOF "},
      {"control char", "a\007b", {}, "STRING a | ERROR unexpected control char code '0x7' | STRING b | EOF "},
      {"byte above 127", "\xe9", {}, "ERROR unexpected control char code '0xE9' | EOF "},
      {"unregistered line pragma", "#step 3\n4", {}, "INT 4 | EOF "},
      {"registered line pragma", "#step 3\n4", {"step"}, "PRAGMA step | INT 3 | END_PRAGMA step | INT 4 | EOF "},
      {"tab in a line pragma", "#step\t3\t\n", {"step"}, "PRAGMA step | INT 3 | END_PRAGMA step | EOF "},
      {"eof in a line pragma", "#step 3", {"step"}, "PRAGMA step | INT 3 | EOF "},
      {"number sign and blank is a comment", "# 1 2\n3", {}, "INT 3 | EOF "},
      {"block pragma", "#@inputs a b @# c", {"inputs"},
       "PRAGMA inputs | STRING a | STRING b | END_PRAGMA inputs | STRING c | EOF "},
      {"at sign in a block", "#@inputs x @ y\n@#", {"inputs"},
       "PRAGMA inputs | STRING x | STRING @ | STRING y | END_PRAGMA inputs | EOF "},
      {"unregistered block pragma ends at number sign", "#@foo 1\n 2 # 3", {}, "INT 3 | EOF "},
      {"comment inside a line pragma eats its new line", "#step 1 #c x\n 2\n3", {"step"},
       "PRAGMA step | INT 1 | INT 2 | END_PRAGMA  | INT 3 | EOF "},
      {"punctuation pragma name", "#: a\nb", {":"}, "PRAGMA : | STRING a | END_PRAGMA : | STRING b | EOF "},
      {"pragma inside pragma replaces it", "#@a 1 #b 2\n3", {"a", "b"},
       "PRAGMA a | INT 1 | PRAGMA b | INT 2 | END_PRAGMA b | INT 3 | EOF "},
      {"at sign outside a block", "@#x", {}, "STRING @ | EOF "},
  };
  for (TokenCase const& c : cases) {
    EXPECT_EQ(tokens(c.input, c.pragmas), c.expected) << c.what;
  }
}

TEST(BlaReader, NulInsideStringIsAnErrorNotACutValue) {
  // The explicit length 7 keeps the NUL and what follows it; built from the bare literal, the
  // string would stop after two characters. The b is dropped with the rest of the bad string, and
  // reading resumes at c.
  EXPECT_EQ(tokens(std::string("\"a\0b\" c", 7)),
            "ERROR unexpected control char code '0x0' | STRING c | EOF ");
}

TEST(BlaReader, OverlongTokensAreErrorsAndReadingResumesAfterThem) {
  std::string const message = "ERROR token too long (more than 1023 characters)";
  // The longest text accepted is 1023 characters, so this word passes and the one of 1024 below
  // does not.
  std::string fits(1023, 'a');
  EXPECT_EQ(tokens(fits + " x"), "STRING " + fits + " | STRING x | EOF ");
  std::string word(1024, 'a');
  EXPECT_EQ(tokens(word + " x"), message + " | STRING x | EOF ");
  std::string digits(3000, '7');
  // The fraction belongs to the overlong number and is swallowed with it, giving one error and no
  // stray ".5".
  EXPECT_EQ(tokens(digits + ".5 x"), message + " | STRING x | EOF ");
  EXPECT_EQ(tokens("1." + digits + "e-5 x"), message + " | STRING x | EOF ");
  EXPECT_EQ(tokens("\"" + std::string(2000, ' ') + "\" x"), message + " | STRING x | EOF ");
  EXPECT_EQ(tokens("#" + word + " 1 2\n3"), message + " | INT 3 | EOF ");
}

TEST(BlaReader, StateAfterConstructionAndKindNames) {
  // The null stream is never read here; only the state before the first next_token is examined.
  BlaReader reader(static_cast<FILE*>(nullptr));
  EXPECT_EQ(reader.token_kind(), BLA_ERROR);
  EXPECT_STREQ(reader.token_text(), "stream not initialized");
  EXPECT_STREQ(BlaReader::version(), "1");
  std::vector<std::string> names;
  // Walking the codes 0 to 6 ties each name to its number, so reordering the kinds fails here.
  for (int k = 0; k <= 6; ++k) names.push_back(BlaReader::token_name(k));
  EXPECT_EQ(names, (std::vector<std::string>{"BLA_EOF", "BLA_INT", "BLA_FLOAT", "BLA_PRAGMA", "BLA_END_PRAGMA",
                                            "BLA_STRING", "BLA_ERROR"}));
}

TEST(BlaReader, ReadsAStreamAndHandsOutTheTextBuffer) {
  FILE* f = std::tmpfile();
  ASSERT_NE(f, nullptr);
  std::fputs("#step 42\n", f);
  // A stream must be repositioned between writing and reading, and the reader has to start at the
  // first character.
  std::rewind(f);
  BlaReader reader(f);
  char const* stored = reader.add_pragma("step");
  EXPECT_EQ(reader.add_pragma("step"), stored);
  char* text = nullptr;
  EXPECT_EQ(reader.next_token(&text), BLA_PRAGMA);
  EXPECT_STREQ(text, "step");
  EXPECT_EQ(reader.token_text(), stored);
  EXPECT_EQ(reader.next_token(&text), BLA_INT);
  EXPECT_STREQ(text, "42");
  EXPECT_EQ(reader.next_token(), BLA_END_PRAGMA);
  EXPECT_EQ(reader.next_token(), BLA_EOF);
  // The end of input is repeated on further calls rather than turning into an error.
  EXPECT_EQ(reader.next_token(), BLA_EOF);
  std::fclose(f);
}

// A terminal delivers a line at a time: a token that ends at a new line
// must be handed out without waiting for the next line.
TEST(BlaReader, NeverReadsPastTheLineThatEndsAToken) {
  char_feed::set("t\n#reset\n");
  BlaReader reader(char_feed::next);
  reader.add_pragma("reset");
  EXPECT_EQ(reader.next_token(), BLA_STRING);
  // Position 2 means that "t" and its new line were consumed, but not the "#" of the next line.
  EXPECT_EQ(char_feed::position(), 2u);
  EXPECT_EQ(reader.next_token(), BLA_PRAGMA);
  EXPECT_EQ(reader.next_token(), BLA_END_PRAGMA);
  // The 7 characters of "#reset" and its new line bring the position from 2 to 9, where the feed
  // ends.
  EXPECT_EQ(char_feed::position(), 9u);
}

}  // namespace

namespace {

TEST(BlaStringTable, StoresEachTextOnceInItsBucket) {
  // 0x25354 for "reset"; 0x1234567 + 0x89A for "abcdefghij".
  EXPECT_EQ(BlaStringTable::hash("reset"), 0x25354 % 51);
  // These values follow from packing the low four bits of each character as hex digits, seven to a
  // group, and adding the groups: a to g give 1234567, h to j give 89A. The remainders by 51 are
  // 16 for "reset" and 13 here.
  EXPECT_EQ(BlaStringTable::hash("abcdefghij"), (0x1234567 + 0x89A) % 51);
  EXPECT_EQ(BlaStringTable::hash(""), 0);

  BlaStringTable table;
  EXPECT_EQ(table.find("step"), nullptr);
  char const* step = table.add("step");
  std::string copy = "step";
  // The lookup goes by content: copy lies at another address, yet the pointer stored first comes
  // back.
  EXPECT_EQ(table.add(copy.c_str()), step);
  EXPECT_EQ(table.find("step"), step);
  EXPECT_NE(step, copy.c_str());
  table.clear();
  EXPECT_EQ(table.find("step"), nullptr);
  // clear makes the text unfindable but leaves it readable, so pointers handed out earlier must
  // stay valid.
  EXPECT_STREQ(step, "step");
}

}  // namespace
