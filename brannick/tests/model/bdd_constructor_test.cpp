// The leaf rules and expansions of the expression-to-diagram translation,
// through a translator whose controls are the boolean inputs b0 .. b3
// (variables 1 .. 4) and whose leaves are the expressions themselves.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "brannick/bdd_constructor.h"
#include "brannick/net_semantic.h"
#include "kettar/stack_room.h"
#include "model_test_net.h"
#include "tarvex/net_ctr.h"
#include "tarvex/norm_net.h"

namespace {

// Fills in the four operations that the base class leaves to its users: which expressions are
// variables, their diagrams, the leaves, and what to do with a finished translation. The last one
// only records the expression, so that translated() can tell whether an operand was visited or
// skipped by a shortcut. With a folder, each leaf expression is simplified before it is wrapped;
// without one it is kept as built.
class TestTranslator : public BddConstructor {
 public:
  explicit TestTranslator(NetSemantic* folder = nullptr)
      : BddConstructor(test_net().maker), t_(test_net()), folder_(folder) {}

  int is_control(Exp* e) override { return var_of(e) > 0; }
  GBdd control_bdd(Exp* e) override { return GBdd::var(var_of(e)); }
  GBdd leaf_bdd(Exp* e) override { return GBdd::leaf(folder_ != nullptr ? folder_->apply(e) : e); }
  void store_result(Exp* e, GBdd const&) override { translated_.push_back(e); }

  int translated(Exp* e) const {
    return std::find(translated_.begin(), translated_.end(), e) != translated_.end() ? 1 : 0;
  }

 private:
  // Compares object addresses and returns the variable number, 1 for b[0] up to 4 for b[3]. 0 is
  // free to mean "no control", which is_control relies on.
  int var_of(Exp* e) const {
    for (int i = 0; i < 4; i++)
      if (e == t_.b[i]) return i + 1;
    return 0;
  }

  TestNet& t_;
  NetSemantic* folder_;
  std::vector<Exp*> translated_;
};

struct Env {
  // The members are initialised in the order of their declaration, and each one uses an earlier
  // one: m needs t, and the constants need m. Reordering them would read an unset reference.
  TestNet& t = test_net();
  NetCtr& m = *t.maker;
  Exp* T = m.true_exp();
  Exp* F = m.false_exp();
  Exp* nil = m.nil_exp();
  // Leaves hold expression pointers. An expected leaf built from a new expression can equal the
  // translator's result only because the maker returns the same object for the same operator and
  // operands.
  GBdd leaf(Exp* e) { return GBdd::leaf(e); }
  Exp* value(GBdd const& d) { return static_cast<Exp*>(d.leaf_value()); }
};

TEST(BddConstructor, ConstantsAndControls) {
  Env e;
  TestTranslator tr;
  EXPECT_EQ(tr(e.T), GBdd::true_gbdd());
  EXPECT_EQ(tr(e.F), GBdd::false_gbdd());
  EXPECT_EQ(tr(e.nil), tr.nil_leaf());
  EXPECT_EQ(tr(e.t.b[2]), GBdd::var(3));
  EXPECT_EQ(tr(e.t.x), e.leaf(e.t.x));
  // The base translator knows no leaf.
  BddConstructor base(&e.m);
  EXPECT_TRUE(base(e.t.x).is_null());
  EXPECT_EQ(base(e.T), GBdd::true_gbdd());
}

TEST(BddConstructor, ShortcutsDoNotTranslateTheOtherOperand) {
  Env e;
  TestTranslator tr;
  Exp* v = e.m(GT_n, e.t.x, e.t.y);
  // The constant is the second operand, yet it decides the result before the first is translated.
  // The same holds for the or below, while the equalities and the exclusive or are decided by both
  // operands being one object.
  EXPECT_EQ(tr(e.m(AND_n, v, e.F)), GBdd::false_gbdd());
  EXPECT_EQ(tr(e.m(XOR_n, v, v)), GBdd::false_gbdd());
  EXPECT_EQ(tr(e.m(NEQ_n, v, v)), GBdd::false_gbdd());
  EXPECT_EQ(tr(e.m(EQUAL_n, v, v)), GBdd::true_gbdd());
  EXPECT_EQ(tr(e.m(OR_n, v, e.T)), GBdd::true_gbdd());
  EXPECT_FALSE(tr.translated(v));
  EXPECT_FALSE(tr.translated(e.t.x));
  // IF_n(c, x, x) is x, even for a nil condition.
  EXPECT_EQ(tr(e.m(IF_n, e.nil, e.t.y, e.t.y)), e.leaf(e.t.y));
  EXPECT_FALSE(tr.translated(e.nil));
}

TEST(BddConstructor, AndDecidedByTheLeafRule) {
  Env e;
  TestTranslator tr;
  Exp* v = e.m(GT_n, e.t.x, e.t.y);
  // NOT(true) is no constant object, but its diagram is the false edge.
  EXPECT_EQ(tr(e.m(AND_n, v, e.m(NOT_n, e.T))), GBdd::false_gbdd());
  // Unlike the shortcut above, the constant is only found by translating, so the other operand has
  // been visited as well.
  EXPECT_TRUE(tr.translated(v));
}

TEST(BddConstructor, NilLeafRules) {
  Env e;
  TestTranslator tr;
  GBdd nil = tr.nil_leaf();
  GBdd v = e.leaf(e.t.x);
  GBdd node = GBdd::var(1).ite(e.leaf(e.t.x), e.leaf(e.t.y));
  // The operator is state of the translator and not an argument, so it must be set before each
  // group of apply_binary calls.
  tr.set_operator(EQUAL_n);
  EXPECT_EQ(tr.apply_binary(nil, GBdd::var(2)), nil);
  // Nil absorbs the whole diagram, not just one branch: the result is the nil leaf and no longer
  // tests variable 1.
  EXPECT_EQ(tr.apply_binary(node, nil), nil);
  tr.set_operator(NEQ_n);
  EXPECT_EQ(tr.apply_binary(nil, v), nil);
  tr.set_operator(PLUS_n);
  EXPECT_EQ(tr.apply_binary(nil, node), nil);
  tr.set_operator(GT_n);
  EXPECT_EQ(tr.apply_binary(v, nil), nil);
  tr.set_operator(AND_n);
  EXPECT_EQ(tr.apply_binary(nil, GBdd::true_gbdd()), nil);
  // A deciding constant wins over nil: false for and, true for or. Nil with the neutral constant
  // true gives nil, and nil with an unknown value stays an expression, because that value could
  // still decide the result.
  EXPECT_EQ(tr.apply_binary(nil, GBdd::false_gbdd()), GBdd::false_gbdd());
  EXPECT_EQ(tr.apply_binary(nil, v), e.leaf(e.m(AND_n, e.nil, e.t.x)));
  tr.set_operator(OR_n);
  EXPECT_EQ(tr.apply_binary(GBdd::true_gbdd(), nil), GBdd::true_gbdd());
  EXPECT_EQ(tr.apply_binary(nil, v), e.leaf(e.m(OR_n, e.nil, e.t.x)));
}

TEST(BddConstructor, EqualitiesWithConstantsNegate) {
  Env e;
  TestTranslator tr;
  GBdd v = e.leaf(e.t.x);
  tr.set_operator(EQUAL_n);
  EXPECT_EQ(tr.apply_binary(v, v), GBdd::true_gbdd());
  // Equality with true is the value itself and equality with false is its negation; for the
  // inequality below the two are exchanged.
  EXPECT_EQ(tr.apply_binary(GBdd::true_gbdd(), v), v);
  EXPECT_EQ(tr.apply_binary(v, GBdd::false_gbdd()), e.leaf(e.m(NOT_n, e.t.x)));
  tr.set_operator(NEQ_n);
  EXPECT_EQ(tr.apply_binary(v, v), GBdd::false_gbdd());
  EXPECT_EQ(tr.apply_binary(v, GBdd::true_gbdd()), e.leaf(e.m(NOT_n, e.t.x)));
  EXPECT_EQ(tr.apply_binary(GBdd::false_gbdd(), v), v);
  // Purely boolean operands go to the library.
  tr.set_operator(EQUAL_n);
  EXPECT_EQ(tr.apply_binary(GBdd::var(1), GBdd::var(1)), GBdd::true_gbdd());
  // A variable and its negation differ for both values, so the equality is the constant false and
  // not a diagram on variable 1.
  EXPECT_EQ(tr.apply_binary(GBdd::var(1), GBdd::nvar(1)), GBdd::false_gbdd());
}

TEST(BddConstructor, ImplicationOfTwoLeaves) {
  Env e;
  TestTranslator tr;
  Exp* va = e.m(GT_n, e.t.x, e.t.y);
  Exp* vb = e.m(LT_n, e.t.x, e.t.z);
  GBdd d = tr(e.m(IMPL_n, va, vb));
  // Implication has no leaf operator of its own: two undecided leaves give "not a, or b".
  EXPECT_EQ(d, e.leaf(e.m(OR_n, e.m(NOT_n, va), vb)));
  // a false or b false gives not a.
  EXPECT_EQ(tr(e.m(IMPL_n, va, e.F)), e.leaf(e.m(NOT_n, va)));
}

TEST(BddConstructor, IteOfAValueCondition) {
  Env e;
  TestTranslator tr;
  GBdd c = e.leaf(e.m(GT_n, e.t.x, e.t.y));
  // A condition that is not a diagram test cannot choose a branch. With true and false as branches
  // the result is the condition, and with the two exchanged its negation.
  EXPECT_EQ(tr.apply_ite(c, GBdd::true_gbdd(), GBdd::false_gbdd()), c);
  EXPECT_EQ(tr.apply_ite(c, GBdd::false_gbdd(), GBdd::true_gbdd()),
            e.leaf(e.m(NOT_n, e.m(GT_n, e.t.x, e.t.y))));
  EXPECT_EQ(tr.apply_ite(tr.nil_leaf(), e.leaf(e.t.x), e.leaf(e.t.y)), tr.nil_leaf());
  // A nil condition or a single nil branch makes the result nil, even though the other branch has
  // a value. Only when all three parts are proper values is an IF_n leaf built.
  EXPECT_EQ(tr.apply_ite(c, e.leaf(e.t.x), tr.nil_leaf()), tr.nil_leaf());
  EXPECT_EQ(tr.apply_ite(c, e.leaf(e.t.x), e.leaf(e.t.y)),
            e.leaf(e.m(IF_n, e.m(GT_n, e.t.x, e.t.y), e.t.x, e.t.y)));
  // A boolean condition goes to the library, which keeps mixed branches.
  GBdd d = tr.apply_ite(GBdd::var(2), e.leaf(e.t.x), e.leaf(e.t.y));
  EXPECT_EQ(d.index(), 2);
  EXPECT_EQ(d.high(), e.leaf(e.t.x));
  EXPECT_EQ(d.low(), e.leaf(e.t.y));
}

TEST(BddConstructor, BinaryOperatorsExpandOnTheSmallestVariable) {
  Env e;
  TestTranslator tr;
  // (if b1 then x else y) + (if b0 then z else 1)
  Exp* a = e.m(IF_n, e.t.b[1], e.t.x, e.t.y);
  Exp* b = e.m(IF_n, e.t.b[0], e.t.z, e.m(1));
  GBdd d = tr(e.m(PLUS_n, a, b));
  // b0 is variable 1 and b1 is variable 2, so the result tests b0 first although it occurs in the
  // right operand. Its high branch fixes the right operand to z and leaves the choice between x
  // and y to variable 2: with b0 true and b1 false the leaf is y + z.
  ASSERT_EQ(d.index(), 1);
  GBdd hi = d.high();
  GBdd lo = d.low();
  ASSERT_EQ(hi.index(), 2);
  EXPECT_EQ(hi.high(), e.leaf(e.m(PLUS_n, e.t.x, e.t.z)));
  EXPECT_EQ(hi.low(), e.leaf(e.m(PLUS_n, e.t.y, e.t.z)));
  EXPECT_EQ(lo.high(), e.leaf(e.m(PLUS_n, e.t.x, e.m(1))));
  EXPECT_EQ(lo.low(), e.leaf(e.m(PLUS_n, e.t.y, e.m(1))));
}

TEST(BddConstructor, CombinedLeavesAreFolded) {
  Env e;
  NetSemantic folder(&e.m, 0);
  TestTranslator tr(&folder);
  EXPECT_EQ(tr(e.m(PLUS_n, e.m(2), e.m(3))), e.leaf(e.m(5)));
  // The comparison folds to the true constant, and the leaf of that constant is the true diagram
  // itself, so the result can take part in boolean operations.
  EXPECT_EQ(tr(e.m(GTE_n, e.m(3), e.m(3))), GBdd::true_gbdd());
  EXPECT_EQ(tr(e.m(UMINUS_n, e.m(IF_n, e.t.b[0], e.t.x, e.t.y))),
            GBdd::var(1).ite(e.leaf(e.m(UMINUS_n, e.t.x)), e.leaf(e.m(UMINUS_n, e.t.y))));
  // A call is applied leaf by leaf and not folded.
  Exp* plus = e.m(PLUS_n, e.m(0), e.t.x);
  EXPECT_EQ(tr.mixed_call(7, e.leaf(plus)), e.leaf(e.m(CALL_n, plus, 7)));
}

TEST(BddConstructor, NegationOfMixedDiagrams) {
  Env e;
  TestTranslator tr;
  GBdd d = tr.mixed_not(GBdd::var(1).ite(e.leaf(e.t.x), tr.nil_leaf()));
  ASSERT_EQ(d.index(), 1);
  // Negation goes down to each leaf: the value x is negated while the nil leaf stays nil, so the
  // variable test is kept.
  EXPECT_EQ(d.high(), e.leaf(e.m.neg(e.t.x)));
  EXPECT_EQ(d.low(), tr.nil_leaf());
  // A double negation folds.
  EXPECT_EQ(tr.mixed_not(e.leaf(e.m(NOT_n, e.t.x))), e.leaf(e.t.x));
  EXPECT_EQ(tr.mixed_not(GBdd::var(3)), GBdd::nvar(3));
}

TEST(BddConstructor, NaryOperatorsOfOneOperand) {
  Env e;
  TestTranslator tr;
  Exp* one[] = {e.t.b[0]};
  // DIESE_n means "at most one is true", which a single operand cannot violate. The result is true
  // without looking at the operand, as the next check confirms.
  EXPECT_EQ(tr(e.m(DIESE_n, 1, one)), GBdd::true_gbdd());
  EXPECT_FALSE(tr.translated(e.t.b[0]));
  EXPECT_EQ(tr(e.m(EXACTONE, 1, one)), GBdd::var(1));
  EXPECT_EQ(tr(e.m(NOR_n, 1, one)), GBdd::nvar(1));
}

TEST(BddConstructor, NaryOperatorsOfControls) {
  Env e;
  TestTranslator tr;
  Exp* three[] = {e.t.b[0], e.t.b[1], e.t.b[2]};
  GBdd x1 = GBdd::var(1), x2 = GBdd::var(2), x3 = GBdd::var(3);
  // The expected diagrams are spelled out as products. With b0 and b1 both true, none and
  // exactly_one are both false, and so is DIESE_n, which is their union.
  GBdd none = (!x1).bdd_and(!x2).bdd_and(!x3);
  GBdd exactly_one = x1.bdd_and(!x2).bdd_and(!x3)
                         .bdd_or((!x1).bdd_and(x2).bdd_and(!x3))
                         .bdd_or((!x1).bdd_and(!x2).bdd_and(x3));
  EXPECT_EQ(tr(e.m(NOR_n, 3, three)), none);
  EXPECT_EQ(tr(e.m(EXACTONE, 3, three)), exactly_one);
  EXPECT_EQ(tr(e.m(DIESE_n, 3, three)), none.bdd_or(exactly_one));
}

TEST(BddConstructor, Tuples) {
  Env e;
  TestTranslator tr;
  Exp* leaves[] = {e.t.x, e.T, e.t.y};
  // With leaves only, the tuple stays one leaf. The constant true is kept as a component and is
  // not treated as a diagram to split on.
  EXPECT_EQ(tr(e.m(TUPLE_n, 3, leaves)), e.leaf(e.m(TUPLE_n, 3, leaves)));
  Exp* mixed[] = {e.t.x, e.m(IF_n, e.t.b[2], e.t.y, e.t.z)};
  GBdd d = tr(e.m(TUPLE_n, 2, mixed));
  // The choice inside the second component moves to the top: b2 is variable 3, and each branch
  // gets a whole tuple of its own, with x repeated in both.
  ASSERT_EQ(d.index(), 3);
  Exp* hi[] = {e.t.x, e.t.y};
  Exp* lo[] = {e.t.x, e.t.z};
  EXPECT_EQ(d.high(), e.leaf(e.m(TUPLE_n, 2, hi)));
  EXPECT_EQ(d.low(), e.leaf(e.m(TUPLE_n, 2, lo)));
}

TEST(BddConstructorDeathTest, PowerHasNoDiagram) {
  Env e;
  TestTranslator tr;
  Exp* p = e.m(POWER_n, e.t.x, e.m(2));
  EXPECT_EXIT(tr(p), ::testing::ExitedWithCode(1), "BddConstructor: unexpected operator POWER_n");
}

}  // namespace

// x + x + ... nests as deep as it is long: translated whole on the wide
// stack, stopped with the message where the stack is too small for it.
TEST(BddConstructorDeath, ADeepSumNeedsTheWideStack) {
  Env e;
  Exp* sum = e.t.x;
  // Each step puts the previous sum in the left operand, so the last expression is 100000 levels
  // deep.
  for (int i = 0; i < 100000; i++) sum = e.m(PLUS_n, sum, e.t.x);
  GBdd whole;
  // The diagram is declared outside the call so that it can be checked after the wide stack is
  // left. It contains no control, so it must be a single leaf.
  run_on_wide_stack([&] { whole = TestTranslator()(sum); });
  EXPECT_TRUE(whole.is_leaf());
  // The size is 8388608 bytes, about 83 for each of the 100000 levels, too little for the
  // recursion. The child process must end with the message and exit code 1, not with a crash.
  EXPECT_EXIT(run_on_wide_stack([&] { TestTranslator()(sum); }, size_t(8) << 20), ::testing::ExitedWithCode(1),
              "Error :\nprogram too deep: its expressions nest further than the stack allows\n$");
}
