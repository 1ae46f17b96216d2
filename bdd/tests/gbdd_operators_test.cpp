// Canonical construction, value leaves and the boolean operators.
#include <gtest/gtest.h>

#include "../src/gbdd_manager.h"
#include "gbdd_test_util.h"

using testing::Eq;
using testing::ExitedWithCode;

namespace {
// Makes distinct non-null leaf values that serve as keys and are compared, not dereferenced, by
// these tests; value(1) is 0x10010.
void* value(int k) { return reinterpret_cast<void*>(static_cast<uintptr_t>(0x10000 + 16 * k)); }
}  // namespace

TEST(GBddConstruction, NvarIsTheComplementOfVar) {
  GBdd v = GBdd::var(3), n = GBdd::nvar(3);
  EXPECT_EQ(GBdd::node(v.value()), GBdd::node(n.value()));
  EXPECT_EQ(reinterpret_cast<uintptr_t>(v.value()) ^ reinterpret_cast<uintptr_t>(n.value()), 1u);
  EXPECT_EQ(n, !v);
  // A single variable is the node with true on its then side and false on its else side.
  EXPECT_EQ(v.high(), GBdd::true_gbdd());
  EXPECT_EQ(v.low(), GBdd::false_gbdd());
}

TEST(GBddConstruction, EqualChildrenBuildNoNode) {
  GBdd x = GBdd::var(20);
  // Counted after x is built, so any increase would come from get_node alone.
  long long before = gbdd_nodes_in_use();
  // With equal children the test on variable 5 decides nothing, so get_node returns the child's
  // own edge. Without this rule one function could have two different diagrams, and comparing
  // edges would no longer compare functions.
  GBdd r(reinterpret_cast<void*>(gbdd_manager.get_node(5, x, x)));
  EXPECT_EQ(r, x);
  EXPECT_EQ(gbdd_nodes_in_use(), before);
}

TEST(GBddConstruction, BooleanNodeNeverHasAComplementedThenEdge) {
  GBdd x = GBdd::var(1), y = GBdd::var(2), z = GBdd::var(3);
  // The requested then child is complemented. get_node complements both children, stores (y, !z)
  // and returns a complemented edge to that node, since !(x1 ? y : !z) equals x1 ? !y : z.
  GBdd built(reinterpret_cast<void*>(gbdd_manager.get_node(1, !y, z)));
  GBdd expected(reinterpret_cast<void*>(gbdd_manager.get_node(1, y, !z)));
  EXPECT_EQ(built, !expected);
  EXPECT_EQ(GBdd::sign(built.value()), 1);
  EXPECT_EQ(GBdd::node(built.value())->then_edge & 1, 0u);
  EXPECT_EQ(built, x.ite(!y, z));
}

TEST(GBddConstruction, MakeNodeOrdersByIndex) {
  // Variable 5 may not stand above variable 3, so make_node cannot simply put a node on top. The
  // result is x5 ? x3 : false, which is x3 and x5 with variable 3 at the root.
  GBdd r = GBdd::make_node(5, GBdd::var(3), GBdd::false_gbdd());
  EXPECT_EQ(r, GBdd::var(3).bdd_and(GBdd::var(5)));
  EXPECT_EQ(r.index(), 3);
}

TEST(GBddLeaves, UniquePerValue) {
  GBdd p = GBdd::leaf(value(1));
  EXPECT_EQ(GBdd::leaf(value(1)), p);
  EXPECT_NE(GBdd::leaf(value(2)), p);
  EXPECT_EQ(p.leaf_value(), value(1));
  EXPECT_EQ(p.is_leaf(), 1);
  EXPECT_EQ(p.is_bool(), 0);
  // Asking for a leaf with a constant's own value gives back the constant, boolean tag included,
  // and not a second leaf with the same value.
  EXPECT_EQ(GBdd::leaf(GBdd::true_gbdd().leaf_value()), GBdd::true_gbdd());
  EXPECT_EQ(GBdd::leaf(GBdd::false_gbdd().leaf_value()), GBdd::false_gbdd());
  // A null pointer is a legal leaf value. Its leaf is a real node, distinct from the null handle
  // and from both constants.
  GBdd zero = GBdd::leaf(nullptr);
  EXPECT_FALSE(zero.is_null());
  EXPECT_NE(zero, GBdd::true_gbdd());
  EXPECT_NE(zero, GBdd::false_gbdd());
  EXPECT_EQ(zero.leaf_value(), nullptr);
  // leaf_value also gives nullptr on an inner node, so a caller has to ask is_leaf first to tell
  // that case from a leaf that holds nullptr.
  EXPECT_EQ(GBdd::var(1).leaf_value(), nullptr);
}

TEST(GBddOperators, ShortcutsAndSymmetry) {
  GBdd x = GBdd::var(10), y = GBdd::var(11);
  EXPECT_TRUE(x.bdd_and(!x).is_false());
  EXPECT_TRUE(x.bdd_xor(!x).is_true());
  EXPECT_TRUE(x.bdd_or(!x).is_true());
  EXPECT_TRUE(x.impl(x).is_true());
  GBdd ab = x.bdd_and(y);
  EXPECT_EQ(y.bdd_and(x).value(), ab.value());
  // After one order is computed, the other is found in the computed table.
  Edge ex = reinterpret_cast<Edge>(x.value()), ey = reinterpret_cast<Edge>(y.value());
  // The conjunction does not depend on operand order, so its key holds the smaller edge first, and
  // the lookup must follow the same order. The third operand is 0 because bdd_and has two.
  EXPECT_EQ(gbdd_manager.cache_lookup(op_and, ex < ey ? ex : ey, ex < ey ? ey : ex, 0),
            reinterpret_cast<Edge>(ab.value()));
  EXPECT_EQ(x.bdd_or(y), !((!x).bdd_and(!y)));
  EXPECT_EQ(x.impl(y), (!x).bdd_or(y));
  EXPECT_EQ(eq(x, y), !(x.bdd_xor(y)));
}

TEST(GBddOperators, IteOnMixedBranches) {
  GBdd p = GBdd::leaf(value(3)), q = GBdd::leaf(value(4));
  EXPECT_EQ(GBdd::var(1).ite(p, p), p);
  GBdd m = GBdd::var(1).ite(p, q);
  // A diagram with value leaves carries neither the boolean tag nor a complement bit.
  EXPECT_EQ(reinterpret_cast<uintptr_t>(m.value()) & 3u, 0u);
  EXPECT_EQ(m.high(), p);
  EXPECT_EQ(m.low(), q);
  // A mixed diagram with a boolean sub-diagram below a complemented edge.
  GBdd b = GBdd::var(2).bdd_and(GBdd::var(3));
  // Here the then edge keeps its complement bit. The rule against complemented then edges works by
  // complementing the result, and a mixed diagram has no complement.
  GBdd mixed = GBdd::var(1).ite(!b, p);
  EXPECT_EQ(mixed.is_bool(), 0);
  EXPECT_EQ(mixed.high(), !b);
}

TEST(GBddOperators, IteReductionsAgreeWithTheDefinition) {
  GBdd f = GBdd::var(1).bdd_xor(GBdd::var(4));
  GBdd g = GBdd::var(2).bdd_or(GBdd::var(3));
  GBdd h = GBdd::var(3).bdd_and(GBdd::var(5));
  // The reference value is built from and, or and not alone, so it does not rely on ite.
  GBdd expected = f.bdd_and(g).bdd_or((!f).bdd_and(h));
  EXPECT_EQ(f.ite(g, h), expected);
  EXPECT_EQ(f.ite(GBdd::true_gbdd(), h), f.bdd_or(h));
  EXPECT_EQ(f.ite(GBdd::false_gbdd(), h), (!f).bdd_and(h));
  EXPECT_EQ(f.ite(g, GBdd::true_gbdd()), (!f).bdd_or(g));
  EXPECT_EQ(f.ite(g, GBdd::false_gbdd()), f.bdd_and(g));
  // These calls have operands related to each other. With !h and h as branches the result is an
  // exclusive or. A then branch equal to f counts as true and an else branch equal to !f counts as
  // true, because each is reached only where it holds.
  EXPECT_EQ(f.ite(!h, h), f.bdd_xor(h));
  EXPECT_EQ(f.ite(f, h), f.bdd_or(h));
  EXPECT_EQ(f.ite(g, !f), (!f).bdd_or(g));
}

TEST(GBddOperatorsDeath, PreconditionMessages) {
  struct Case {
    std::function<void()> run;
    char const* message;
  };
  // One leaf is a value leaf, so the whole diagram is not boolean although its else side is. Being
  // static, it can be used in the lambdas without a capture.
  static GBdd const* mixed = new GBdd(GBdd::var(1).ite(GBdd::leaf(value(5)), GBdd::false_gbdd()));
  Case cases[] = {
      {[] { !*mixed; }, "GBdd operator!:: operand must be purely boolean gbdd"},
      {[] { !GBdd(); }, "GBdd operator!:: operand must be purely boolean gbdd"},
      {[] { GBdd::var(1).bdd_and(*mixed); }, "GBdd and:: operands must be purely boolean gbdds"},
      {[] { mixed->bdd_or(GBdd::var(1)); }, "GBdd or:: operands must be purely boolean gbdds"},
      {[] { GBdd().impl(GBdd::var(1)); }, "GBdd impl:: operands must be purely boolean gbdds"},
      {[] { GBdd::var(2).bdd_xor(*mixed); }, "GBdd xor:: operands must be purely boolean gbdds"},
      {[] { mixed->ite(GBdd::true_gbdd(), GBdd::false_gbdd()); },
       "first operand of `ite' must be purely boolean"},
      {[] { GBdd().ite(GBdd::true_gbdd(), GBdd::false_gbdd()); },
       "first operand of `ite' must be purely boolean"},
      {[] { GBdd::var(1).ite(GBdd(), GBdd::false_gbdd()); },
       "GBdd ite:: branches must not be null gbdds"},
  };
  // Each message has to name the operator that was called, so or, impl and xor check their
  // operands themselves before any shared work starts.
  for (Case const& c : cases) EXPECT_EXIT(c.run(), ExitedWithCode(1), Eq(internal_error(c.message)));
}

namespace {
int calls = 0;
void counting_hook() { ++calls; }
}  // namespace

TEST(GBddOperators, ReturningHookYieldsNull) {
  GBdd::set_error_handler(counting_hook);
  testing::internal::CaptureStderr();
  GBdd mixed = GBdd::var(1).ite(GBdd::leaf(value(6)), GBdd::false_gbdd());
  // Reset after mixed is built, so that just the four failing calls below are counted.
  calls = 0;
  EXPECT_TRUE((!mixed).is_null());
  EXPECT_TRUE(mixed.bdd_and(GBdd::var(2)).is_null());
  EXPECT_TRUE(mixed.ite(GBdd::var(2), GBdd::var(3)).is_null());
  // eq has to report once. Complementing the null result of a failed xor would report a second
  // time and bring the count to 5.
  EXPECT_TRUE(eq(mixed, GBdd::var(2)).is_null());
  testing::internal::GetCapturedStderr();
  GBdd::set_error_handler(nullptr);
  EXPECT_EQ(calls, 4);
}
