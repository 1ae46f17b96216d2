// The folding table of leaf expressions: which requests fold, to what, and
// which are returned unchanged.
#include <gtest/gtest.h>

#include <climits>

#include "brannick/net_semantic.h"
#include "model_test_net.h"
#include "tarvex/net_ctr.h"
#include "tarvex/norm_net.h"

namespace {

struct Env {
  TestNet& t = test_net();
  // Members are initialised in the order of declaration, so t must stay above m, which reads
  // through it.
  NetCtr& m = *t.maker;
  // The argument's type chooses the constant: an int makes an integer leaf, and a float in the
  // next helper makes a real one.
  Exp* i(int v) { return m(v); }
  Exp* f(float v) { return m(v); }
  Exp* op(ExpNature k, Exp* a, Exp* b) { return m(k, a, b); }
};

TEST(NetSemantic, FoldsIntegerComparisons) {
  Env e;
  NetSemantic s(&e.m, 0);
  struct Row {
    ExpNature k;
    int a, b;
    bool holds;
  } rows[] = {
      {GTE_n, 3, 3, true},  {GTE_n, 2, 3, false}, {GT_n, 2, 3, false}, {GT_n, 3, 3, false},
      {GT_n, 4, 3, true},   {LTE_n, 3, 2, false}, {LTE_n, 2, 2, true}, {LT_n, 2, 3, true},
      {LT_n, 3, 3, false},  {LT_n, -5, 2, true},
  };
  for (Row const& r : rows) {
    // Results are compared by pointer, so a folded comparison must be the network's own true or
    // false node, not merely an equal one.
    Exp* got = s.apply(e.op(r.k, e.i(r.a), e.i(r.b)));
    EXPECT_EQ(got, r.holds ? e.m.true_exp() : e.m.false_exp()) << nodekey(r.k) << " " << r.a << " " << r.b;
  }
}

TEST(NetSemantic, LeavesOtherRequestsUnchanged) {
  Env e;
  NetSemantic s(&e.m, 0);
  Exp* unchanged[] = {
      e.op(GTE_n, e.t.x, e.i(3)),          // not a constant
      e.op(LT_n, e.f(1.5f), e.f(2.5f)),    // reals are not compared
      e.op(EQUAL_n, e.i(2), e.i(2)),       // equality is not folded
      e.op(NEQ_n, e.i(2), e.i(3)),
      e.op(TIMES_n, e.i(2), e.i(3)),
      e.op(DIV_n, e.i(6), e.i(3)),
      e.op(MOD_n, e.i(6), e.i(4)),
      e.op(SLASH_n, e.f(6.0f), e.f(3.0f)),
      e.op(PLUS_n, e.i(1), e.f(2.5f)),     // a mixed pair folds only by zero
      e.op(MINUS_n, e.t.x, e.t.y),
      e.op(PLUS_n, e.t.x, e.i(1)),
      e.m(UMINUS_n, e.i(3)),
      e.t.x,
  };
  // The request must come back as the very node passed in, so a rebuilt copy would fail too.
  for (Exp* x : unchanged) EXPECT_EQ(s.simplify(x), x) << nodekey(x->kind());
}

TEST(NetSemantic, FoldsSumsAndDifferences) {
  Env e;
  NetSemantic s(&e.m, 0);
  Exp* x = e.t.x;
  Exp* r = e.t.r;
  EXPECT_EQ(s.apply(e.op(MINUS_n, e.i(5), e.i(7))), e.i(-2));
  EXPECT_EQ(s.apply(e.op(PLUS_n, e.i(2), e.i(3))), e.i(5));
  // Integer folding wraps around at the ends of the range: one above INT_MAX is INT_MIN, and one
  // below INT_MIN is INT_MAX.
  EXPECT_EQ(s.apply(e.op(PLUS_n, e.i(INT_MAX), e.i(1))), e.i(INT_MIN));
  EXPECT_EQ(s.apply(e.op(MINUS_n, e.i(INT_MIN), e.i(1))), e.i(INT_MAX));
  // These values are exact in binary floating point, so 1.5 + 2.25 gives precisely the node of
  // 3.75 with no rounding to allow for.
  EXPECT_EQ(s.apply(e.op(PLUS_n, e.f(1.5f), e.f(2.25f))), e.f(3.75f));
  EXPECT_EQ(s.apply(e.op(MINUS_n, e.f(1.5f), e.f(2.25f))), e.f(-0.75f));
  EXPECT_EQ(s.apply(e.op(MINUS_n, e.i(0), x)), e.m(UMINUS_n, x));
  EXPECT_EQ(s.apply(e.op(MINUS_n, x, e.i(0))), x);
  EXPECT_EQ(s.apply(e.op(PLUS_n, e.i(0), x)), x);
  EXPECT_EQ(s.apply(e.op(PLUS_n, x, e.i(0))), x);
  EXPECT_EQ(s.apply(e.op(MINUS_n, e.f(0.0f), r)), e.m(UMINUS_n, r));
  EXPECT_EQ(s.apply(e.op(MINUS_n, r, e.f(0.0f))), r);
  // A real zero is dropped even beside an integer operand, and negative zero counts as zero
  // because the two compare equal.
  EXPECT_EQ(s.apply(e.op(PLUS_n, e.f(0.0f), x)), x);
  EXPECT_EQ(s.apply(e.op(PLUS_n, x, e.f(-0.0f))), x);
  EXPECT_EQ(s.apply(e.op(PLUS_n, e.i(0), e.f(2.5f))), e.f(2.5f));
  // Only the node and its two operands are looked at.
  Exp* deep = e.op(PLUS_n, e.op(PLUS_n, e.i(1), e.i(2)), e.i(3));
  // The inner 1 + 2 is not folded first, so the outer sum sees a non-constant operand and returns
  // itself although the whole is constant.
  EXPECT_EQ(s.apply(deep), deep);
}

TEST(NetSemantic, RecordsTheLastEffectiveFolding) {
  Env e;
  NetSemantic quiet(&e.m, 0);
  // The second constructor argument is 0 here, so this folding leaves no note; with 1 below, the
  // same request does.
  quiet.apply(e.op(PLUS_n, e.t.x, e.i(0)));
  EXPECT_EQ(quiet.last_equation(), nullptr);

  NetSemantic s(&e.m, 1);
  Exp* x0 = e.op(PLUS_n, e.t.x, e.i(0));
  s.apply(x0);
  ASSERT_NE(s.last_equation(), nullptr);
  // The note is an equation with the result on the left and the request on the right: x = x + 0.
  EXPECT_EQ(s.last_equation()->head(), e.op(EQUAL_n, e.t.x, x0));
  s.apply(e.op(PLUS_n, e.t.y, e.i(1)));  // no rule: the note stays
  EXPECT_EQ(s.last_equation()->head(), e.op(EQUAL_n, e.t.x, x0));
  Exp* y0 = e.op(MINUS_n, e.t.y, e.i(0));
  s.apply(y0);
  EXPECT_EQ(s.last_equation()->head(), e.op(EQUAL_n, e.t.y, y0));
}

}  // namespace
