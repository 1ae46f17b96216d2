// Cofactors, constrain and restrict, the quantifiers, smoothing, the tests
// that build nothing, and evaluation.
#include "gbdd_manager.h"

// ---------------------------------------------------------------- cofactors

Edge GBddManager::app_pos_cofactor(Edge f, int v) {
  // Indices grow towards the leaves, so a top index above v means that v does not occur in f and f
  // is its own cofactor. Leaves must compare above v as well, since no other test ends the
  // recursion there.
  int i = index_of(f);
  if (i > v) return f;
  if (i == v) return then_of(f);
  // A lookup answers 0 for a miss, which is why the edge 0 is kept for the null diagram and is not
  // stored as a result.
  Edge r = cache_lookup(op_pos_cofactor, f, static_cast<Edge>(v), 0);
  if (r) return r;
  // The then result sits in a handle because the recursion on the else side may build nodes and
  // run a collection. The else result goes straight into find_node and can stay a bare edge.
  GBdd t(raw_of(app_pos_cofactor(then_of(f), v)));
  Edge e = app_pos_cofactor(else_of(f), v);
  r = find_node(i, edge_of(t.value()), e);
  cache_store(op_pos_cofactor, f, static_cast<Edge>(v), 0, r);
  return r;
}

// Mirror image of app_pos_cofactor, under an op code of its own so that the two kinds of result do
// not mix in the cache. With f = x0 and x1 and v = 1, the then side x1 gives false, the else side
// is false already, and the result is false.
Edge GBddManager::app_neg_cofactor(Edge f, int v) {
  int i = index_of(f);
  if (i > v) return f;
  if (i == v) return else_of(f);
  Edge r = cache_lookup(op_neg_cofactor, f, static_cast<Edge>(v), 0);
  if (r) return r;
  GBdd t(raw_of(app_neg_cofactor(then_of(f), v)));
  Edge e = app_neg_cofactor(else_of(f), v);
  r = find_node(i, edge_of(t.value()), e);
  cache_store(op_neg_cofactor, f, static_cast<Edge>(v), 0, r);
  return r;
}

// Memoised on the node alone: a complement does not change what is tested.
int GBddManager::app_depends_on(Edge f, int v) {
  int i = index_of(f);
  if (i > v) return 0;
  if (i == v) return 1;
  Edge key = f & ~Edge(1);
  Edge r = cache_lookup(op_depends_on, key, static_cast<Edge>(v), 0);
  if (r) return static_cast<int>(r - 2);
  int d = app_depends_on(else_of(f), v) || app_depends_on(then_of(f), v);
  // The answer is stored with 2 added, so that a no (2) can be told from the 0 of a miss; a yes is
  // stored as 3.
  cache_store(op_depends_on, key, static_cast<Edge>(v), 0, static_cast<Edge>(d) + 2);
  return d;
}

// The root is checked once at this level. The recursion works on bare edges, and its result goes
// back into a handle at once, before another operation can run a collection.
GBdd GBdd::pos_cofactor(int v) const {
  if (!root_ok("pos_cofactor")) return GBdd();
  return GBdd(raw_of(gbdd_manager.app_pos_cofactor(edge_of(value_), v)));
}

GBdd GBdd::neg_cofactor(int v) const {
  if (!root_ok("neg_cofactor")) return GBdd();
  return GBdd(raw_of(gbdd_manager.app_neg_cofactor(edge_of(value_), v)));
}

int GBdd::depends_on(int v) const {
  if (!root_ok("depends_on")) return 0;
  return gbdd_manager.app_depends_on(edge_of(value_), v);
}

// ------------------------------------------------------- constrain, restrict

Edge GBddManager::app_constrain(Edge f, Edge c) {
  // c is compared with the constants first: if both f and c were false, the test f == c would
  // answer true, while a false c has to give 0, the mark for "no value here".
  if (c == true_edge) return f;
  if (c == false_edge) return 0;
  if (f == c) return true_edge;
  // The edges differ but share a node, so f is the complement of c and is false wherever c holds.
  if (same_node(f, c)) return false_edge;
  if (is_leaf_edge(f)) return f;
  Edge r = cache_lookup(op_constrain, f, c, 0);
  if (!r) {
    int fi = index_of(f), ci = index_of(c);
    int top = fi < ci ? fi : ci;
    // A diagram that does not test top is the same function on both of its sides, so it is passed
    // down unchanged.
    Edge f1 = f, f0 = f, c1 = c, c0 = c;
    if (fi == top) f1 = then_of(f), f0 = else_of(f);
    if (ci == top) c1 = then_of(c), c0 = else_of(c);
    GBdd e(raw_of(app_constrain(f0, c0)));
    Edge t = app_constrain(f1, c1);
    // c is not false here, so at most one of its sides is, and at most one of e and t is null.
    // Where c is false the value of f does not matter, so the other result serves for both sides.
    // With f = x1 and c = x0 and x1, e is null and t is true, so r is true and no node for x0 is
    // built.
    if (!e.value())
      r = t;
    else if (!t)
      r = edge_of(e.value());
    else
      r = find_node(top, t, edge_of(e.value()));
    if (r) cache_store(op_constrain, f, c, 0, r);
  }
  return r;
}

// Works like app_constrain but brings no variable into the result that f does not test. With f =
// x1 and c = (x0 ? x1 : not x1), app_constrain returns x0; here c is first reduced to x1 or not
// x1, which is true, and f comes back as x1.
Edge GBddManager::app_restrict(Edge f, Edge c) {
  if (c == true_edge) return f;
  if (c == false_edge) return 0;
  if (f == c) return true_edge;
  if (same_node(f, c)) return false_edge;
  if (is_leaf_edge(f)) return f;
  Edge r = cache_lookup(op_restrict, f, c, 0);
  if (!r) {
    int fi = index_of(f), ci = index_of(c);
    if (ci < fi) {
      // Variables of c above f's top are quantified away, not split on.
      GBdd either(raw_of(app_and(then_of(c) ^ 1, else_of(c) ^ 1) ^ 1));
      // The disjunction of c's sides comes from app_and by complementing both operands and the
      // result. It cannot be false, since c is not, so this call returns a value. The result is
      // still cached under the original c.
      r = app_restrict(f, edge_of(either.value()));
    } else {
      Edge f1 = then_of(f), f0 = else_of(f), c1 = c, c0 = c;
      if (ci == fi) c1 = then_of(c), c0 = else_of(c);
      GBdd e(raw_of(app_restrict(f0, c0)));
      Edge t = app_restrict(f1, c1);
      if (!e.value())
        r = t;
      else if (!t)
        r = edge_of(e.value());
      else
        r = find_node(fi, t, edge_of(e.value()));
    }
    if (r) cache_store(op_restrict, f, c, 0, r);
  }
  return r;
}

GBdd GBdd::constrain(GBdd const& c) const {
  if (!root_ok("constrain")) return GBdd();
  if (!c.is_bool()) {
    gbdd_internal_error("GBdd constrain:: 2d operand must be purely boolean gbdd");
    return GBdd();
  }
  // f may have leaves other than true and false; c may not. A null result means that c itself was
  // false, since a null side further down is replaced by its sibling.
  GBdd r(raw_of(gbdd_manager.app_constrain(edge_of(value_), edge_of(c.value_))));
  if (r.is_null()) gbdd_internal_error("GBdd constrain:: can't constrain by false gbdd");
  return r;
}

GBdd GBdd::gen_cofactor(GBdd const& c) const { return constrain(c); }

GBdd GBdd::restrict(GBdd const& c) const {
  if (!root_ok("restrict")) return GBdd();
  if (!c.is_bool()) {
    gbdd_internal_error("GBdd restrict:: 2d operand must be purely boolean gbdd");
    return GBdd();
  }
  GBdd r(raw_of(gbdd_manager.app_restrict(edge_of(value_), edge_of(c.value_))));
  if (r.is_null()) gbdd_internal_error("GBdd restrict:: can't restrict by false gbdd");
  return r;
}

// Some g with L <= g <= U, looked for top-down; built on handles.
// Its intermediate diagrams are not part of its result, so a collection
// during the computation may have freed some of them; a recomputation then
// builds them again. A result is kept in the table only when no collection
// ran meanwhile, so that a hit never saves allocations that a recomputation
// would make (the same holds for the quantification over a cube).
static GBdd rec_constrain_td(GBdd const& L, GBdd const& U) {
  // L must imply U, and each step below keeps that true. Past these two tests neither bound is
  // constant, since a true L would force U to be true and a false U would force L to be false. So
  // both have a top variable to split on.
  if (L.is_false()) return L;
  if (U.is_true()) return U;
  GBddManager& m = gbdd_manager;
  Edge hit = m.cache_lookup(op_constrain_td, edge_of(L.value()), edge_of(U.value()), 0);
  if (hit) return GBdd(raw_of(hit));
  uint32_t generation = m.generation;
  int i = L.index(), j = U.index();
  GBdd r;
  if (i == j) {
    // a is the least function without variable i that lies above L, and b the greatest one that
    // lies below U. If a implies b, some g does without i. With L = x0 and x1 and U = x1 or not
    // x0, both a and b are x1, and x0 disappears.
    GBdd a = L.high().bdd_or(L.low());
    GBdd b = U.high().bdd_and(U.low());
    if (a.test_impl(b)) {
      r = rec_constrain_td(a, b);
    } else {
      // No g without i fits between the bounds, so the two sides are solved separately and joined
      // under i.
      GBdd t = rec_constrain_td(L.high(), U.high());
      GBdd e = rec_constrain_td(L.low(), U.low());
      r = GBdd::make_node(i, t, e);
    }
  } else if (i < j) {
    // U does not test i, so both sides of L imply U, and so does their disjunction. The last
    // branch is the dual: L does not test j and implies both sides of U.
    r = rec_constrain_td(L.high().bdd_or(L.low()), U);
  } else {
    r = rec_constrain_td(L, U.high().bdd_and(U.low()));
  }
  if (!r.is_null() && m.generation == generation)
    m.cache_store(op_constrain_td, edge_of(L.value()), edge_of(U.value()), 0, edge_of(r.value()));
  return r;
}

// The bounds hold exactly the functions that agree with this one wherever c is true, and leave the
// value open elsewhere. A false c gives a null handle without an error report, unlike in
// constrain.
GBdd GBdd::constrain_td(GBdd const& c) const {
  if (!is_bool() || !c.is_bool()) {
    gbdd_internal_error("GBdd constrain_td:: operands must be purely boolean gbdd");
    return GBdd();
  }
  if (c.is_false()) return GBdd();
  GBdd L = bdd_and(c);
  GBdd U = bdd_or(!c);
  return rec_constrain_td(L, U);
}

// -------------------------------------------------------------- quantifiers

Edge GBddManager::app_forall(int v, Edge f) {
  int i = index_of(f);
  if (v < i) return f;
  if (i == v) return app_and(then_of(f), else_of(f));
  Edge r = cache_lookup(op_forall, f, static_cast<Edge>(v), 0);
  if (r) return r;
  GBdd t(raw_of(app_forall(v, then_of(f))));
  Edge e = app_forall(v, else_of(f));
  r = find_node(i, edge_of(t.value()), e);
  cache_store(op_forall, f, static_cast<Edge>(v), 0, r);
  return r;
}

// Quantifies over all variables with index v or higher in one walk. Nodes above v are rebuilt;
// from v on every variable is quantified, so anything but the constant true is false for some
// assignment and gives false. With f = x0 or x2 and v = 1, the sides of x0 give true and false,
// and the result is x0.
Edge GBddManager::app_forall_x2max(int v, Edge f) {
  int i = index_of(f);
  if (v > i) {
    Edge r = cache_lookup(op_forall_x2max, f, static_cast<Edge>(v), 0);
    if (r) return r;
    GBdd t(raw_of(app_forall_x2max(v, then_of(f))));
    Edge e = app_forall_x2max(v, else_of(f));
    r = find_node(i, edge_of(t.value()), e);
    cache_store(op_forall_x2max, f, static_cast<Edge>(v), 0, r);
    return r;
  }
  return f == true_edge ? true_edge : false_edge;
}

Edge GBddManager::app_forall_cube(Edge q, Edge f, int last) {
  // A diagram below the cube's last variable, a constant included, quantifies
  // to itself; walking the cube to its end first would make a long cube cost
  // its length at every level.
  if (is_leaf_edge(f)) return f;
  int fi = index_of(f);
  if (fi > last) return f;
  while (index_of(q) < fi) q = then_of(q);
  if (q == true_edge) return f;
  // By now q has been moved past the variables above fi, so cubes that differ only in those share
  // one entry.
  Edge r = cache_lookup(op_forall_cube, q, f, 0);
  if (r) return r;
  uint32_t started = generation;  // kept only if no collection ran (see above)
  // The cube does not contain fi, so the node is rebuilt over its quantified sides and q goes down
  // whole.
  if (index_of(q) > fi) {
    GBdd t(raw_of(app_forall_cube(q, then_of(f), last)));
    Edge e = app_forall_cube(q, else_of(f), last);
    r = find_node(fi, edge_of(t.value()), e);
  } else {
    Edge rest = then_of(q);
    GBdd r1(raw_of(app_forall_cube(rest, then_of(f), last)));
    // Both results need handles here, since app_and builds nodes of its own while it still reads
    // its operands.
    GBdd r2(raw_of(app_forall_cube(rest, else_of(f), last)));
    r = app_and(edge_of(r1.value()), edge_of(r2.value()));
  }
  if (generation == started) cache_store(op_forall_cube, q, f, 0, r);
  return r;
}

// A cube is a conjunction of positive literals: every node's else side is
// false and the walk down the then sides ends in true. Gives the index of
// the cube's last variable (-1 for true), or not_a_cube.
int const not_a_cube = -2;

static int last_of_cube(GBdd const& q) {
  if (!q.is_bool()) return not_a_cube;
  Edge e = edge_of(q.value());
  GBddManager& m = gbdd_manager;
  int last = -1;
  while (e != m.true_edge) {
    // A negative literal is refused because its else side is true. In a reduced diagram a node
    // cannot have two false sides, so false turns up here only when q itself is false.
    if (e == m.false_edge || else_of(e) != m.false_edge) return not_a_cube;
    last = index_of(e);
    e = then_of(e);
  }
  return last;
}

GBdd GBdd::forall(int v, GBdd const& f) {
  if (!f.is_bool()) {
    gbdd_internal_error("GBdd forall:: 2d operand must be purely boolean gbdd");
    return GBdd();
  }
  return GBdd(raw_of(gbdd_manager.app_forall(v, edge_of(f.value_))));
}

// Some v satisfies f exactly when not every v satisfies not f. The complement is one flipped bit,
// so it builds nothing, and the results share the cache entries of app_forall.
GBdd GBdd::exist(int v, GBdd const& f) {
  if (!f.is_bool()) {
    gbdd_internal_error("GBdd exist:: 2d operand must be purely boolean gbdd");
    return GBdd();
  }
  return GBdd(raw_of(gbdd_manager.app_forall(v, edge_of(f.value_) ^ 1) ^ 1));
}

GBdd GBdd::forall(GBdd const& cube, GBdd const& f) {
  int last = last_of_cube(cube);
  if (last == not_a_cube) {
    gbdd_internal_error("GBdd forall:: 1st operand must be a cube of positive variables");
    return GBdd();
  }
  // The empty cube returns f before the check below, so f need not be boolean in this case.
  if (cube.is_true()) return f;
  if (!f.is_bool()) {
    gbdd_internal_error("GBdd forall:: 2d operand must be purely boolean gbdd");
    return GBdd();
  }
  return GBdd(raw_of(gbdd_manager.app_forall_cube(edge_of(cube.value_), edge_of(f.value_), last)));
}

GBdd GBdd::exist(GBdd const& cube, GBdd const& f) {
  int last = last_of_cube(cube);
  if (last == not_a_cube) {
    gbdd_internal_error("GBdd exist:: 1st operand must be a cube of positive variables");
    return GBdd();
  }
  if (!f.is_bool()) {
    gbdd_internal_error("GBdd exist:: 2d operand must be purely boolean gbdd");
    return GBdd();
  }
  // For a true cube last is -1, app_forall_cube returns its argument at once, and the two
  // complements cancel.
  return GBdd(
      raw_of(gbdd_manager.app_forall_cube(edge_of(cube.value_), edge_of(f.value_) ^ 1, last) ^ 1));
}

GBdd GBdd::forall(GBdd const& f) const { return forall(*this, f); }
GBdd GBdd::exist(GBdd const& f) const { return exist(*this, f); }

GBdd GBdd::forall_x2max(int v, GBdd const& f) {
  if (!f.is_bool()) {
    gbdd_internal_error("GBdd forall_x2max:: 2d operand must be purely boolean gbdd");
    return GBdd();
  }
  return GBdd(raw_of(gbdd_manager.app_forall_x2max(v, edge_of(f.value_))));
}

GBdd GBdd::exist_x2max(int v, GBdd const& f) {
  if (!f.is_bool()) {
    gbdd_internal_error("GBdd exist_x2max:: 2d operand must be purely boolean gbdd");
    return GBdd();
  }
  return GBdd(raw_of(gbdd_manager.app_forall_x2max(v, edge_of(f.value_) ^ 1) ^ 1));
}

// Computes the same function as exist(v, f), but memoises in unary slot 0 of each node under mark
// instead of in the operation cache.
static GBdd rec_smooth(GBdd const& f, int v, int mark) {
  if (f.is_leaf()) return f;
  GBdd r = f.get_unary_res(0, mark);
  if (!r.is_null()) return r;
  if (v < f.index()) {
    r = f;
  } else if (v == f.index()) {
    r = f.high().bdd_or(f.low());
  } else {
    GBdd t = rec_smooth(f.high(), v, mark);
    GBdd e = rec_smooth(f.low(), v, mark);
    r = GBdd::make_node(f.index(), t, e);
  }
  f.set_unary_res(0, mark, r);
  return r;
}

GBdd GBdd::smooth(int v) const {
  if (!is_bool()) {
    gbdd_internal_error("GBdd smooth:: called on not boolean gbdd");
    return GBdd();
  }
  GBddManager& m = gbdd_manager;
  // The memoised results hold for one v. Another v takes a new mark, which makes the old results
  // invisible; the same v keeps the mark and can reuse the work of earlier calls.
  if (m.smooth_mark < 0 || m.smooth_var != v) {
    m.smooth_mark = new_mark();
    m.smooth_var = v;
  }
  return rec_smooth(*this, v, m.smooth_mark);
}

// -------------------------------------------------------------------- tests

int GBddManager::app_test_impl(Edge a, Edge b) {
  if (a == false_edge || b == true_edge) return 1;
  // a is not false and b is not true any more, so a true a or a false b settles the answer as no.
  if (a == true_edge || b == false_edge) return 0;
  if (a == b) return 1;
  Edge r = cache_lookup(op_test_impl, a, b, 0);
  if (r) return static_cast<int>(r - 2);
  int ia = index_of(a), ib = index_of(b);
  int top = ia < ib ? ia : ib;
  Edge a1 = a, a0 = a, b1 = b, b0 = b;
  if (ia == top) a1 = then_of(a), a0 = else_of(a);
  if (ib == top) b1 = then_of(b), b0 = else_of(b);
  // The implication has to hold on both sides of top, and the first side that fails ends the
  // search. No node is built, so bare edges need no handles here.
  int result = app_test_impl(a0, b0) && app_test_impl(a1, b1);
  cache_store(op_test_impl, a, b, 0, static_cast<Edge>(result) + 2);
  return result;
}

int GBddManager::app_test_and(Edge a, Edge b) {
  if (a == false_edge || b == false_edge) return 0;
  // Neither operand is false here, so a constant true or two equal operands leave a satisfying
  // assignment; two complements, tested next, leave none.
  if (a == true_edge || b == true_edge || a == b) return 1;
  if (same_node(a, b)) return 0;
  // The conjunction is symmetric, so the operands are ordered by edge value and both call orders
  // find the same entry.
  Edge lo = a < b ? a : b, hi = a < b ? b : a;
  Edge r = cache_lookup(op_test_and, lo, hi, 0);
  if (r) return static_cast<int>(r - 2);
  int ia = index_of(a), ib = index_of(b);
  int top = ia < ib ? ia : ib;
  Edge a1 = a, a0 = a, b1 = b, b0 = b;
  if (ia == top) a1 = then_of(a), a0 = else_of(a);
  if (ib == top) b1 = then_of(b), b0 = else_of(b);
  int result = app_test_and(a0, b0) || app_test_and(a1, b1);
  cache_store(op_test_and, lo, hi, 0, static_cast<Edge>(result) + 2);
  return result;
}

int GBdd::test_impl(GBdd const& b) const {
  if (!is_bool() || !b.is_bool()) {
    gbdd_internal_error("GBdd test_impl:: operands must be purely boolean gbdds");
    return 0;
  }
  return gbdd_manager.app_test_impl(edge_of(value_), edge_of(b.value_));
}

int GBdd::test_and(GBdd const& b) const {
  if (!is_bool() || !b.is_bool()) {
    gbdd_internal_error("GBdd test_and:: operands must be purely boolean gbdds");
    return 0;
  }
  return gbdd_manager.app_test_and(edge_of(value_), edge_of(b.value_));
}

// --------------------------------------------------------------- evaluation

void* GBdd::eval(Valuation p) const {
  if (!root_ok("eval")) return nullptr;
  Edge e = edge_of(value_);
  while (!is_leaf_edge(e)) e = p(index_of(e)) ? then_of(e) : else_of(e);
  GBddManager& m = gbdd_manager;
  // The two constants differ only in the complement bit and share a node, so they are told apart
  // by edge before the value of any other leaf is read from its node.
  if (e == m.true_edge) return m.true_value;
  if (e == m.false_edge) return m.false_value;
  return node_of(e)->leaf_value();
}

int GBdd::eval_bool(Valuation p) const {
  if (!is_bool()) {
    gbdd_internal_error("GBdd eval_bool:: operand must be purely boolean gbdd");
    return 0;
  }
  return eval(p) == gbdd_manager.true_value;
}
