// Support, shift, rename and the sizes.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#include "gbdd_test_util.h"

using testing::Eq;
using testing::ExitedWithCode;

namespace {
GBdd v(int i) { return GBdd::var(i); }
int swap_1_2(int i) { return i == 1 ? 2 : i == 2 ? 1 : i; }
int reverse_8(int i) { return 8 - i; }
// Maps 3 onto 1 and so is not one-to-one: under it x1 xor x3 becomes x1 xor x1, which the rename
// test expects to collapse to false.
int fold_to_1(int i) { return i == 3 ? 1 : i; }
// The name lives in one static buffer that the next call overwrites, so a caller has to use it
// before asking for another.
char* x_name(int i) {
  static char buffer[32];
  snprintf(buffer, sizeof buffer, "X%d", i);
  return buffer;
}
// Parity of variables 0 to n-1; n = 0 gives false.
GBdd xor_chain(int n) {
  GBdd r = GBdd::false_gbdd();
  for (int i = 0; i < n; ++i) r = r.bdd_xor(v(i));
  return r;
}
}  // namespace

TEST(GBddSupport, OfADiagramAndOfConstants) {
  GBdd f = v(2).bdd_and(v(5));
  EXPECT_EQ(f.support(), v(2).bdd_or(v(5)));
  EXPECT_EQ(f.support_cube(), v(2).bdd_and(v(5)));
  EXPECT_EQ(f.last_var(), 5);
  EXPECT_EQ(f.support_size(), 2);
  EXPECT_EQ((!f).support().value(), f.support().value());
  for (GBdd const& k : {GBdd::true_gbdd(), GBdd::false_gbdd()}) {
    EXPECT_TRUE(k.support().is_false());
    EXPECT_TRUE(k.support_cube().is_true());
    EXPECT_EQ(k.last_var(), -1);
    EXPECT_EQ(k.support_size(), 0);
  }
  // The then-branch is a leaf holding a pointer to f, so f's own variables 2 and 5 stay out of the
  // support, which is {1, 4, 7}.
  GBdd mixed = v(4).ite(GBdd::leaf(&f), v(1).bdd_and(v(7)));
  EXPECT_EQ(mixed.support(), v(1).bdd_or(v(4)).bdd_or(v(7)));
  EXPECT_EQ(mixed.support_size(), 3);
}

TEST(GBddShift, MovesEveryVariable) {
  GBdd f = v(1).bdd_and(v(2));
  EXPECT_EQ(f.shift(0).value(), f.value());
  EXPECT_EQ(f.shift(3), v(4).bdd_and(v(5)));
  // The member call binds tighter than the !, so the expected value is the negation of the whole
  // conjunction.
  EXPECT_EQ((!f).shift(3), !v(4).bdd_and(v(5)));
  EXPECT_EQ(f.shift(3), f.shift(3));  // memoised for the same offset
  // The variables run from 0 to 9, so they move to 10..19 and back without an index going below
  // zero.
  GBdd g = xor_chain(6).bdd_and(v(2).bdd_or(v(9)));
  EXPECT_EQ(g.shift(10).shift(-10), g);
}

TEST(GBddRename, SubstitutesIndices) {
  EXPECT_EQ(v(1).bdd_and(!v(2)).rename(swap_1_2), v(2).bdd_and(!v(1)));
  GBdd f = v(1).bdd_and(v(2).bdd_or(v(6)));
  // The map turns 1, 2, 6 into 7, 6, 2, which reverses their order, so relabelling the nodes in
  // place would not give an ordered diagram.
  EXPECT_EQ(f.rename(reverse_8), v(7).bdd_and(v(6).bdd_or(v(2))));
  EXPECT_EQ(v(1).bdd_xor(v(3)).rename(fold_to_1), GBdd::false_gbdd());
}

TEST(GBddTransformDeath, NegativeIndices) {
  // 1 - 2 gives index -1; the process must end with status 1 and exactly this message on standard
  // error.
  EXPECT_EXIT(v(1).shift(-2), ExitedWithCode(1),
              Eq(internal_error("GBdd::rec_shift : the shift produces negative index")));
  EXPECT_EXIT(v(1).rename([](int i) { return i - 5; }), ExitedWithCode(1),
              Eq(internal_error("GBdd::rec_rename : the rename produces negative index")));
}

TEST(GBddSizes, ThreeMeasures) {
  GBdd x = v(1).bdd_xor(v(2));
  // Variable 2 occurs in both polarities below variable 1. size() counts the pair once (2 nodes),
  // unsigned_size() counts both (3), and the unfolded tree has 1 + 2 = 3.
  EXPECT_EQ(x.size(), 2);
  EXPECT_EQ(x.unsigned_size(), 3);
  EXPECT_EQ(x.tree_size(), 3u);
  EXPECT_EQ(GBdd::true_gbdd().size(), 0);
  EXPECT_EQ(GBdd::false_gbdd().unsigned_size(), 0);
  EXPECT_EQ(GBdd::leaf(&x).tree_size(), 0u);
  GBddList second(x);
  GBddList list(x, &second);
  // Nodes shared between list elements count once: x twice is still 2, and v(7) then adds one.
  EXPECT_EQ(list.size(), x.size());
  GBddList third(v(7), &list);
  EXPECT_EQ(third.size(), 3);
  // One node for the top variable and two polarities for the nine below it: 1 + 2 * 9 = 19.
  EXPECT_EQ(xor_chain(10).unsigned_size(), 19);
}

TEST(GBddSizes, TreeSizeDoesNotWrap) {
  // A tree of n levels has 1 + 2 * T(n-1) = 2^n - 1 nodes; for 70 levels that no longer fits in 64
  // bits.
  EXPECT_EQ(xor_chain(40).tree_size(), (1ull << 40) - 1);
  EXPECT_EQ(xor_chain(70).tree_size(), ULLONG_MAX);  // saturated
}

// The walks keep their own stacks: diagrams as deep as they have variables
// go through them on the ordinary stack of a test.
TEST(GBddDeepWalks, TwoHundredThousandLevels) {
  int const n = 200000;
  GBdd cube = GBdd::true_gbdd(), chain = GBdd::false_gbdd();
  // Built from the last variable upwards, because a node needs its children first. The cube is the
  // conjunction of the variables and the chain their disjunction; at i = n-1 both are the same
  // single node.
  for (int i = n - 1; i >= 0; --i) {
    cube = GBdd::make_node(i, cube, GBdd::false_gbdd());
    chain = GBdd::make_node(i, GBdd::true_gbdd(), chain);
  }
  EXPECT_EQ(cube.size(), n);
  EXPECT_EQ((!cube).unsigned_size(), n);
  EXPECT_EQ(cube.tree_size(), static_cast<unsigned long long>(n));
  EXPECT_EQ(cube.support(), chain);
  EXPECT_EQ(chain.support_cube(), cube);
  EXPECT_EQ(cube.support_size(), n);
  EXPECT_EQ(cube.last_var(), n - 1);
  EXPECT_EQ(cube.shift(1).support_cube(), cube.shift(1));
  EXPECT_EQ(cube.shift(1).shift(-1), cube);
  EXPECT_EQ(cube.rename([](int i) { return i + 2; }), cube.shift(2));
  GBddList list(cube, nullptr);
  EXPECT_EQ(list.size(), n);
  EXPECT_GE(GBdd::count_alive_nodes(), 2 * n - 1);  // the last node is shared

  std::string product = capture([&](FILE* s) { cube.print_sop(s, x_name); });
  EXPECT_EQ(product.substr(0, 9), "X0.X1.X2.");
  EXPECT_EQ(product.substr(product.size() - 8), ".X199999");
  // The negated cube is a sum of n one-literal terms, with a line break between neighbours and
  // none after the last, hence n - 1.
  std::string sum = capture([&](FILE* s) { (!cube).print_sop(s, x_name); });
  EXPECT_EQ(sum.substr(0, 12), "!X0 +\n!X1 +\n");
  EXPECT_EQ(std::count(sum.begin(), sum.end(), '\n'), n - 1);
  std::string nodes = capture_stdout([&] { cube.print_nodes(); });
  EXPECT_EQ(std::count(nodes.begin(), nodes.end(), '\n'), n + 2);  // and the leaf
}
