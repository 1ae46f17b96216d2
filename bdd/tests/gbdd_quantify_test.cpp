// Cofactors, constrain and restrict, quantifiers, smoothing, tests and
// evaluation.
#include <gtest/gtest.h>

#include "../src/gbdd_manager.h"
#include "gbdd_test_util.h"

using testing::Eq;
using testing::ExitedWithCode;

namespace {

// Distinct non-null numbers serve as leaf values; value(1) is 0x20010.
void* value(int k) { return reinterpret_cast<void*>(static_cast<uintptr_t>(0x20000 + 16 * k)); }
GBdd v(int i) { return GBdd::var(i); }

int evaluations = 0;
// A valuation that sets every variable to 1 and counts how often it is asked, which shows how many
// nodes an evaluation visits.
int all_true(int) {
  ++evaluations;
  return 1;
}

}  // namespace

TEST(GBddCofactors, FixOneVariable) {
  GBdd f = v(1).bdd_and(v(3)).bdd_or(v(2).bdd_and(!v(3)));
  EXPECT_EQ(f.pos_cofactor(3), v(1));
  EXPECT_EQ(f.neg_cofactor(3), v(2));
  // With x1 at 1, f becomes x3 + x2.!x3, which is the same function as x3 + x2 and so the same
  // edge.
  EXPECT_EQ(f.pos_cofactor(1), v(3).bdd_or(v(2)));
  EXPECT_EQ(f.pos_cofactor(7).value(), f.value());  // untested variable: same edge
  EXPECT_EQ(GBdd::true_gbdd().neg_cofactor(1), GBdd::true_gbdd());
  GBdd mixed = v(1).ite(GBdd::leaf(value(1)), v(2).ite(GBdd::leaf(value(2)), GBdd::leaf(value(3))));
  // Cofactors accept value leaves: fixing x2 at 0 replaces the inner node by its else leaf and
  // leaves the outer node in place.
  EXPECT_EQ(mixed.neg_cofactor(2), v(1).ite(GBdd::leaf(value(1)), GBdd::leaf(value(3))));
  EXPECT_EQ(mixed.depends_on(2), 1);
  EXPECT_EQ(mixed.depends_on(3), 0);
  EXPECT_EQ(f.depends_on(3), 1);
  EXPECT_EQ(f.depends_on(0), 0);
}

TEST(GBddCare, ConstrainAndRestrictBasics) {
  GBdd f = v(2).bdd_xor(v(3));
  // The two operators share these cases: a care function of true changes nothing, f is true
  // wherever f itself is the care set, and false wherever !f is.
  for (auto op : {&GBdd::constrain, &GBdd::restrict}) {
    EXPECT_EQ((f.*op)(GBdd::true_gbdd()), f);
    EXPECT_TRUE((f.*op)(f).is_true());
    EXPECT_TRUE((f.*op)(!f).is_false());
  }
  EXPECT_EQ(f.gen_cofactor(v(2)), f.constrain(v(2)));
}

TEST(GBddCare, RestrictBringsInNoVariableConstrainMay) {
  GBdd f = v(3);
  GBdd c = v(1).bdd_or(v(3));
  // f does not test x1, so restrict quantifies x1 out of c first. That leaves true, and f comes
  // back unchanged.
  EXPECT_EQ(f.restrict(c).value(), f.value());
  GBdd constrained = f.constrain(c);
  // constrain splits on x1 because c tests it. For x1 at 1, c is true and f stays x3; for x1 at 0,
  // c is x3, under which f is true. The result therefore tests a variable that f does not have.
  EXPECT_EQ(constrained.index(), 1);
  EXPECT_EQ(constrained.high(), f);
  EXPECT_EQ(constrained.low(), f.high());
}

TEST(GBddCare, ResultsAgreeWithFOnTheCareSet) {
  GBdd f = v(1).bdd_and(v(4)).bdd_or(v(2).bdd_xor(v(5)));
  GBdd c = v(2).bdd_or(v(3)).bdd_and(!v(5).bdd_and(v(1)));
  GBdd mixed = f.ite(GBdd::leaf(value(8)), GBdd::leaf(value(9)));
  for (GBdd r : {f.constrain(c), f.restrict(c), f.constrain_td(c)})
    EXPECT_EQ(r.bdd_and(c), f.bdd_and(c));
  EXPECT_TRUE(f.restrict(c).support().impl(f.support()).is_true());
  // Value leaves in f are fine; only the care function must be boolean.
  GBdd m = mixed.restrict(c);
  // The 64 values run through every setting of six bits, enough for variables 0 to 5, and 5 is the
  // highest index used in f and c.
  for (unsigned long long x = 0; x < 64; ++x) {
    test_valuation::bits() = x;
    if (c.eval_bool(test_valuation::value)) {
      EXPECT_EQ(m.eval(test_valuation::value), mixed.eval(test_valuation::value));
    }
  }
  // On the care set f, mixed has the single value value(8), so the diagram collapses to that leaf.
  EXPECT_TRUE(mixed.constrain(f).is_leaf());
  EXPECT_EQ(mixed.constrain(f).leaf_value(), value(8));
}

TEST(GBddCare, ConstrainTdFindsAFunctionInTheInterval) {
  GBdd f = v(1).bdd_and(v(2)).bdd_or(v(3));
  GBdd c = !v(3);
  // A result g is allowed anywhere between f.c and f + !c, here between x1.x2.!x3 and x1.x2 + x3.
  // The function x1.x2 lies in that interval and does not need x3.
  GBdd g = f.constrain_td(c);
  EXPECT_EQ(g, v(1).bdd_and(v(2)));
  // An empty care set gives a null handle without a report, unlike constrain and restrict, which
  // treat it as an error.
  EXPECT_TRUE(f.constrain_td(GBdd::false_gbdd()).is_null());  // silently
  EXPECT_EQ(f.constrain_td(GBdd::true_gbdd()), f);
}

TEST(GBddQuantifiers, ByIndex) {
  EXPECT_TRUE(GBdd::forall(2, v(2)).is_false());
  EXPECT_TRUE(GBdd::exist(2, v(2)).is_true());
  GBdd f = v(1).bdd_and(v(2)).bdd_or(v(3).bdd_and(!v(2)));
  // The cofactors of f on x2 are x1 and x3. exist joins them with or, and forall below joins them
  // with and.
  EXPECT_EQ(GBdd::exist(2, f), v(1).bdd_or(v(3)));
  EXPECT_EQ(GBdd::forall(2, f), v(1).bdd_and(v(3)));
  EXPECT_EQ(GBdd::forall(9, f), f);
}

TEST(GBddQuantifiers, ByCubeStaticAndMember) {
  GBdd f = v(1).bdd_and(v(2)).bdd_or(v(3).bdd_and(v(4)));
  // f does not test variable 0, so the cube also shows that variables missing from the operand are
  // skipped.
  GBdd cube = v(2).bdd_and(v(4)).bdd_and(v(0));
  GBdd e = GBdd::exist(cube, f);
  EXPECT_EQ(e, v(1).bdd_or(v(3)));
  EXPECT_EQ(cube.exist(f), e);
  // With x2 and x4 both at 0 f is false, so it cannot hold for every setting of the cube's
  // variables.
  EXPECT_EQ(GBdd::forall(cube, f), GBdd::false_gbdd());
  // For x2 at 0 the operand is true. For x2 at 1 it is x1 + x3.x4, and x4 at 0 reduces that to x1.
  EXPECT_EQ(cube.forall(f.bdd_or(!v(2))), v(1));
  GBdd mixed = v(1).ite(GBdd::leaf(value(4)), GBdd::leaf(value(5)));
  // forall hands back its operand for the empty cube even when it is mixed, while exist still
  // reports a mixed operand there, as the death test below shows.
  EXPECT_EQ(GBdd::forall(GBdd::true_gbdd(), mixed), mixed);  // the empty cube
  EXPECT_EQ(GBdd::exist(GBdd::true_gbdd(), f), f);
}

TEST(GBddQuantifiers, FromAnIndexUpward) {
  GBdd f = v(1).bdd_and(v(5).bdd_or(v(6)));
  EXPECT_EQ(GBdd::exist_x2max(5, f), v(1));
  // Variables 5 and above are quantified together, and setting both x5 and x6 to 0 makes f false
  // whatever x1 is.
  EXPECT_TRUE(GBdd::forall_x2max(5, f).is_false());
  EXPECT_EQ(GBdd::forall_x2max(5, v(1).bdd_or(v(5))), v(1));
  // Starting from 0 no variable is left, so the answer is a constant: forall is true only for
  // true, and exist is false only for false.
  EXPECT_TRUE(GBdd::forall_x2max(0, GBdd::true_gbdd()).is_true());
  EXPECT_TRUE(GBdd::forall_x2max(0, v(3).bdd_or(v(1))).is_false());
  EXPECT_TRUE(GBdd::exist_x2max(0, GBdd::false_gbdd()).is_false());
  EXPECT_TRUE(GBdd::exist_x2max(0, v(3).bdd_and(v(1))).is_true());
}

TEST(GBddQuantifiers, SmoothIsExistAndMemoised) {
  GBdd f = v(1).bdd_xor(v(2)).bdd_and(v(3));
  GBdd s = f.smooth(2);
  EXPECT_EQ(s, GBdd::exist(2, f));
  // Read after the call, because smooth takes a new mark when the index differs from that of the
  // previous call.
  int mark = gbdd_manager.smooth_mark;
  EXPECT_EQ(f.get_unary_res(0, mark), s);  // the second call finds it in slot 0
  EXPECT_EQ(f.smooth(2).value(), s.value());
  EXPECT_EQ(gbdd_manager.smooth_mark, mark);
  f.smooth(3);
  // Results for index 2 and index 3 would share slot 0 of the same node, so another index needs
  // another mark, or an old result would be taken for the new one.
  EXPECT_NE(gbdd_manager.smooth_mark, mark);
}

TEST(GBddTests, ImplicationAndIntersection) {
  GBdd a = v(1).bdd_and(v(2)), b = v(1), c = (!v(2)).bdd_or(v(3)), d = !v(2);
  // Counted once the operands exist, so the final comparison shows that the tests walk existing
  // diagrams and build no result.
  long long nodes = gbdd_nodes_in_use();
  EXPECT_EQ(a.test_impl(b), 1);
  EXPECT_EQ(b.test_impl(a), 0);
  EXPECT_EQ(GBdd::false_gbdd().test_impl(a), 1);
  EXPECT_EQ(b.test_and(!b), 0);
  // Setting x1, x2 and x3 to 1 satisfies both operands. The next pair has no common solution,
  // since a needs x2 and d forbids it.
  EXPECT_EQ(a.test_and(c), 1);
  EXPECT_EQ(a.test_and(d), 0);
  EXPECT_EQ(gbdd_nodes_in_use(), nodes);  // nothing was built
}

TEST(GBddEval, FollowsOnePath) {
  evaluations = 0;
  EXPECT_EQ(GBdd::false_gbdd().eval(all_true), GBdd::false_gbdd().leaf_value());
  // A constant has no variable to ask about, so the valuation is never called.
  EXPECT_EQ(evaluations, 0);
  GBdd f = v(1).bdd_and(v(2)).bdd_and(v(3));
  EXPECT_EQ(f.eval_bool(all_true), 1);
  // The path for all ones passes one node for each of the three variables and asks about each
  // once.
  EXPECT_EQ(evaluations, 3);
  GBdd m = v(4).ite(GBdd::leaf(value(7)), GBdd::leaf(value(8)));
  EXPECT_EQ(m.eval(all_true), value(7));
}

TEST(GBddQuantifyDeath, PreconditionMessages) {
  struct Case {
    std::function<void()> run;
    char const* message;
  };
  static GBdd const* mixed = new GBdd(v(1).ite(GBdd::leaf(value(5)), GBdd::false_gbdd()));
  // Null handles count here as neither boolean nor a cube. The row for exist with the true cube
  // shows that its operand is checked even if nothing is quantified.
  Case cases[] = {
      {[] { v(1).constrain(*mixed); }, "GBdd constrain:: 2d operand must be purely boolean gbdd"},
      {[] { v(1).constrain(GBdd::false_gbdd()); }, "GBdd constrain:: can't constrain by false gbdd"},
      {[] { v(1).restrict(*mixed); }, "GBdd restrict:: 2d operand must be purely boolean gbdd"},
      {[] { v(1).restrict(GBdd::false_gbdd()); }, "GBdd restrict:: can't restrict by false gbdd"},
      {[] { mixed->constrain_td(v(1)); }, "GBdd constrain_td:: operands must be purely boolean gbdd"},
      {[] { GBdd::forall(1, *mixed); }, "GBdd forall:: 2d operand must be purely boolean gbdd"},
      {[] { GBdd::forall(v(1), *mixed); }, "GBdd forall:: 2d operand must be purely boolean gbdd"},
      {[] { GBdd::exist(1, *mixed); }, "GBdd exist:: 2d operand must be purely boolean gbdd"},
      {[] { GBdd::exist(GBdd::true_gbdd(), *mixed); },
       "GBdd exist:: 2d operand must be purely boolean gbdd"},
      {[] { GBdd::forall_x2max(1, *mixed); },
       "GBdd forall_x2max:: 2d operand must be purely boolean gbdd"},
      {[] { GBdd::exist_x2max(1, *mixed); },
       "GBdd exist_x2max:: 2d operand must be purely boolean gbdd"},
      {[] { mixed->smooth(1); }, "GBdd smooth:: called on not boolean gbdd"},
      {[] { mixed->test_impl(v(1)); }, "GBdd test_impl:: operands must be purely boolean gbdds"},
      {[] { v(1).test_and(*mixed); }, "GBdd test_and:: operands must be purely boolean gbdds"},
      {[] { mixed->eval_bool(all_true); }, "GBdd eval_bool:: operand must be purely boolean gbdd"},
      // Cubes that are not conjunctions of positive variables.
      {[] { GBdd::forall(v(1).bdd_or(v(2)), v(3)); },
       "GBdd forall:: 1st operand must be a cube of positive variables"},
      {[] { v(1).bdd_and(!v(2)).exist(v(3)); },
       "GBdd exist:: 1st operand must be a cube of positive variables"},
      {[] { GBdd::exist(GBdd::false_gbdd(), v(3)); },
       "GBdd exist:: 1st operand must be a cube of positive variables"},
      {[] { GBdd().forall(v(3)); },
       "GBdd forall:: 1st operand must be a cube of positive variables"},
      {[] { GBdd().constrain(v(3)); }, "GBdd constrain:: called on null gbdd"},
      {[] { GBdd().pos_cofactor(3); }, "GBdd pos_cofactor:: called on null gbdd"},
  };
  for (Case const& c : cases) EXPECT_EXIT(c.run(), ExitedWithCode(1), Eq(internal_error(c.message)));
}

namespace {
int calls = 0;
void counting_hook() { ++calls; }
}  // namespace

TEST(GBddQuantify, ReturningHookYieldsNullOrZero) {
  GBdd::set_error_handler(counting_hook);
  testing::internal::CaptureStderr();
  calls = 0;
  EXPECT_TRUE(v(1).restrict(GBdd::false_gbdd()).is_null());
  EXPECT_TRUE(GBdd::exist(v(1).bdd_or(v(2)), v(1)).is_null());
  // An int query answers 0 after an error, which is also its ordinary no, so only the hook tells
  // the two apart.
  EXPECT_EQ(v(1).test_impl(GBdd()), 0);
  testing::internal::GetCapturedStderr();
  GBdd::set_error_handler(nullptr);
  // One report for each call: the false care set, the cube that is a disjunction, and the null
  // operand.
  EXPECT_EQ(calls, 3);
}
