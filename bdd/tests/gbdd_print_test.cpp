// The exact texts of the printers.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>

#include "gbdd_test_util.h"

using testing::Eq;
using testing::ExitedWithCode;

namespace {

GBdd v(int i) { return GBdd::var(i); }

// Writable arrays are used because the printers take a table of plain char pointers.
char name_a[] = "a", name_b[] = "b", name_c[] = "c";
// The table is indexed by variable index, so variable 0 prints as a. Diagrams printed with it may
// test only the variables 0 to 2.
char* names[] = {name_a, name_b, name_c};

std::string sop(GBdd const& f) {
  return capture([&](FILE* s) { f.print_sop(s, names); });
}

// The strings of the sum-of-products printer are global to the process, so each test that changes
// them must put the defaults back for the tests that follow.
struct DefaultSopStrings : testing::Test {
  void TearDown() override {
    // In order: the text for true, for false, the sign of a negative literal, the separator of
    // literals, the separator of products, the sign of a positive literal, and the opening and
    // closing text of a product.
    GBdd::set_sop_strings("true", "false", "!", ".", " +\n", "", "", "");
  }
};

}  // namespace

TEST(GBddPrintIf, ProgramForm) {
  EXPECT_EQ(capture([](FILE* s) { v(3).print_if(s, GBdd::print_leaf); }),
            "if(3)\n|   true\nelse\n|   false\nfi\n");
  // Each nesting level puts one more bar and three blanks in front of its lines, while else and fi
  // stay at the depth of their if.
  EXPECT_EQ(capture([](FILE* s) { v(1).bdd_and(v(2)).print_if(s, GBdd::print_leaf); }),
            "if(1)\n|   if(2)\n|   |   true\n|   else\n|   |   false\n|   fi\n"
            "else\n|   false\nfi\n");
  EXPECT_EQ(capture([](FILE* s) { GBdd().print_if(s, GBdd::print_leaf); }), "NULL\n");
  EXPECT_EQ(capture_stdout([] { v(3).print_if(); }), "if(3)\n|   true\nelse\n|   false\nfi\n");
}

TEST(GBddPrintTree, SidewaysTree) {
  GBdd f = v(1).bdd_and(v(2));
  // The then side is printed above its node and the else side below it, each level three
  // characters deeper. A bar appears in a column only between a child's line and its parent's, so
  // the line of the first true starts with blanks and the false below node 2 starts with a bar.
  EXPECT_EQ(capture([&](FILE* s) { f.print_tree(s, GBdd::print_leaf); }),
            "   |- true\n|- 2\n|  |- false\n1\n|- false\n");
  EXPECT_EQ(capture([](FILE* s) { GBdd::true_gbdd().print_tree(s, GBdd::print_leaf); }), "true\n");
  EXPECT_EQ(capture([](FILE* s) { GBdd().print_tree(s, GBdd::print_leaf); }), "NULL\n");
  // Two levels on the else side: its prefix continues with blanks.
  GBdd g = v(1).ite(GBdd::true_gbdd(), v(2).bdd_and(v(3)));
  EXPECT_EQ(capture_stdout([&] { g.print_tree(); }),
            "|- true\n1\n|     |- true\n|  |- 3\n|  |  |- false\n|- 2\n   |- false\n");
}

TEST(GBddPrintTree, DeepPrefixGrowsPastAnyFixedBuffer) {
  GBdd f = GBdd::true_gbdd();
  // A conjunction of 400 variables is a single chain, with a false leaf beside every node and one
  // true leaf at the bottom.
  for (int i = 0; i < 400; ++i) f = f.bdd_and(v(i));
  std::string text = capture([&](FILE* s) { f.print_tree(s, GBdd::print_leaf); });
  // The true leaf is 400 levels down. Its own level writes the "|- ", which leaves 399 levels of
  // three blanks, 1197 characters, before it. It comes first in the text because then sides are
  // printed first.
  std::string deepest = std::string(3 * 399, ' ') + "|- true\n";  // x1 to x399 are then children
  EXPECT_EQ(text.substr(0, deepest.size()), deepest);
}

TEST(GBddPrintLeaf, DefaultLeafPrinter) {
  // print_leaf gets the bare leaf value, not a diagram, so it recognises the constants by
  // comparing with their values.
  EXPECT_EQ(capture([](FILE* s) { GBdd::print_leaf(s, GBdd::true_gbdd().leaf_value()); }), "true\n");
  EXPECT_EQ(capture([](FILE* s) { GBdd::print_leaf(s, GBdd::false_gbdd().leaf_value()); }),
            "false\n");
  void* value = reinterpret_cast<void*>(static_cast<uintptr_t>(0x12345abcdef0ull));
  // Other values print as the low 32 bits in hexadecimal, so 0x12345abcdef0 loses its leading
  // 1234.
  EXPECT_EQ(capture([&](FILE* s) { GBdd::print_leaf(s, value); }), "0x5abcdef0\n");
  GBdd m = v(2).ite(GBdd::leaf(value), GBdd::false_gbdd());
  EXPECT_EQ(capture([&](FILE* s) { m.print_if(s, GBdd::print_leaf); }),
            "if(2)\n|   0x5abcdef0\nelse\n|   false\nfi\n");
}

TEST_F(DefaultSopStrings, SumOfProductsWithDefaults) {
  struct Case {
    GBdd f;
    char const* text;
  };
  // The products are simplified and not just read off the paths. The or of x1 and x2 prints X2 and
  // not !X1.X2 for its second path, while in the exclusive or no literal can be dropped. Without a
  // name table, a variable is X followed by its index.
  Case cases[] = {
      {v(1).bdd_or(v(2)), "X1 +\nX2"},
      {v(1).bdd_and(!v(2)), "X1.!X2"},
      {v(1).bdd_and(v(2)).bdd_or(v(3)), "X1.X2 +\nX3"},
      {GBdd::true_gbdd(), "true"},
      {GBdd::false_gbdd(), "false"},
      {GBdd(), "null"},
      {!v(4), "!X4"},
      {v(1).bdd_xor(v(2)), "X1.!X2 +\n!X1.X2"},
  };
  for (Case const& c : cases) EXPECT_EQ(capture_stdout([&] { c.f.print_sop(); }), c.text);
  EXPECT_EQ(capture_stdout([] { v(1).bdd_or(v(2)).println_sop(); }), "X1 +\nX2\n");
}

TEST_F(DefaultSopStrings, SetStringsAndNames) {
  GBdd::set_sop_strings("1", "0", "-", ".", " + ", "", "", "");
  // The new strings apply to the next print at once, and they do not affect the X names, which
  // come from the lack of a table.
  EXPECT_EQ(capture_stdout([] { v(1).bdd_or(!v(2)).print_sop(); }), "X1 + -X2");
  EXPECT_EQ(sop(v(0).bdd_and(!v(1))), "a.-b");
  EXPECT_EQ(sop(v(0).bdd_and(v(1))), "a.b");
  EXPECT_EQ(sop(GBdd::true_gbdd()), "1");
  EXPECT_EQ(capture([](FILE* s) { v(0).bdd_or(v(2)).println_sop(s, names); }), "a + c\n");
}

namespace {
int print_errors = 0;
void counting_hook() { ++print_errors; }
}  // namespace

// With a hook that returns, a value leaf in the sum of products reports the
// failing operation and the printer ends instead of recursing for ever.
TEST_F(DefaultSopStrings, ValueLeafWithReturningHook) {
  GBdd::set_error_handler(counting_hook);
  testing::internal::CaptureStderr();
  // The address of the counter serves as a leaf value that is neither of the constants' values.
  GBdd mixed = v(1).ite(GBdd::leaf(&print_errors), GBdd::false_gbdd());
  // The hook returns from each error, so the printer gets null diagrams back from its own
  // operations and must stop on them. The test passes only if this call ends.
  std::string text = capture([&](FILE* s) { mixed.print_sop(s, names); });
  std::string errors = testing::internal::GetCapturedStderr();
  GBdd::set_error_handler(nullptr);
  // Only the presence of errors matters here. Their number depends on how many operations the
  // printer tries.
  EXPECT_GT(print_errors, 0);
  EXPECT_NE(errors.find("Internal Error :\nGBdd and:: operands must be purely boolean gbdds\n"),
            std::string::npos);
}

// The calculator's three notations, with its variables a, b, c.
TEST_F(DefaultSopStrings, CalculatorNotations) {
  auto dnf = [] { GBdd::set_sop_strings("1", "0", "-", ".", " + ", "", "", ""); };
  // Swapped strings turn the sum of products of !f into the product of sums of f. For a+b the
  // complement has the one product !a.!b; with no sign on negative literals, + between literals
  // and brackets around the product, it prints as (a+b). The constants trade places for the same
  // reason.
  auto cnf = [] { GBdd::set_sop_strings("0", "1", "", "+", " . ", "-", "(", ")"); };
  GBdd a = v(0), b = v(1), c = v(2);
  dnf();
  EXPECT_EQ(sop(a.bdd_and(!b)), "a.-b");
  EXPECT_EQ(sop(a.bdd_and(b).bdd_or(c)), "a.b + c");
  EXPECT_EQ(sop(a.bdd_xor(b)), "a.-b + -a.b");
  EXPECT_EQ(sop(GBdd::false_gbdd()), "0");
  cnf();  // the calculator prints the negation as a product of sums
  // The member call binds tighter than the !, so this is the complement of the whole disjunction
  // and not of a alone.
  EXPECT_EQ(sop(!a.bdd_or(b)), "(a+b)");
  EXPECT_EQ(sop(!a.bdd_or(b).bdd_and(!c)), "(a+b) . (-c)");
  EXPECT_EQ(sop(!a.bdd_and(b)), "(a) . (b)");
  // The printer gets the complement of !a + b.!c, which is a.!b + a.c. Positive literals take the
  // minus and negative ones none, hence (-a+b) and (-a+-c).
  EXPECT_EQ(sop(!(!a).bdd_or(b.bdd_and(!c))), "(-a+b) . (-a+-c)");
  // The notation shows the function before negation: true arrives here as false and is printed
  // with the second string, 1.
  EXPECT_EQ(sop(!GBdd::true_gbdd()), "1");
  EXPECT_EQ(sop(!GBdd::false_gbdd()), "0");
}

// Serial numbers depend on everything built before: each dump runs in a
// fresh process (with leaf values of its own) and writes on stderr, where the
// death test reads it.
TEST(GBddPrintNodes, ExactDumpInAFreshProcess) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // A minus marks a plain boolean edge and a plus a complemented one, so false appears as + 2, the
  // complemented edge to the true leaf. Each node is listed once, with its serial number first and
  // its variable in brackets.
  EXPECT_EXIT(
      {
        fflush(stdout);
        dup2(2, 1);
        GBdd::init_module(reinterpret_cast<void*>(0x7770), reinterpret_cast<void*>(0x7780));
        GBdd x = v(1);          // serial 3: the re-initialised true leaf has 2
        GBdd y = v(2);          // 4
        GBdd f = x.bdd_and(y);  // 5; the true leaf is reached three times
        f.print_nodes();
        fflush(stdout);
        exit(0);
      },
      ExitedWithCode(0),
      Eq("\n  5 = (  1)? -  4 : +  2 ;\n  4 = (  2)? -  2 : +  2 ;\n  2 = [0x7770];\n"));
  // Node 6 is mixed, so neither of its edges shows a sign, although the one to node 5 is
  // complemented. The dump finishes the then side, leaf 4, before it goes on to node 5 and the
  // leaf below it.
  EXPECT_EXIT(
      {
        fflush(stdout);
        dup2(2, 1);
        GBdd::init_module(reinterpret_cast<void*>(0x7770), reinterpret_cast<void*>(0x7780));
        GBdd x = v(1);                                        // 3
        GBdd p = GBdd::leaf(reinterpret_cast<void*>(0xab0));  // 4
        GBdd y = v(2);                                        // 5
        GBdd m = x.ite(p, !y);                                // 6: its then edge is not boolean
        m.print_nodes();
        fflush(stdout);
        exit(0);
      },
      ExitedWithCode(0),
      Eq("\n  6 = (  1)?    4 :    5 ;\n  4 = [0xab0];\n  5 = (  2)? -  2 : +  2 ;\n"
         "  2 = [0x7770];\n"));
}
