// The library keeps faster tables than one cache entry per node, but what a
// client can observe must not depend on them: the serial numbers of the nodes
// (the node dump prints them), the allocation count, when collections happen
// and how the memory grows. A plain model of the node memory, with one-entry
// operation caches in the nodes and no other table, runs the same random
// workload under memory pressure and must agree at every step.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "../src/gbdd_manager.h"
#include "gbdd_test_util.h"

using testing::Eq;
using testing::ExitedWithCode;

namespace model {

using E = uintptr_t;
// The largest int, so a leaf sorts after any variable and the smallest root index of several
// operands is a variable unless all are leaves.
constexpr int kLeaf = 0x7fffffff;

// The arrays of two are indexed by the complement bit of the edge that leads here, so f and !f
// cache separately. An entry holds one operation, and the next store for the same polarity
// overwrites it.
struct Node {
  int index;
  E else_edge, then_edge;
  Node* next;
  int gc_mark;
  unsigned serial;
  int op[2];  // regular edges, complemented edges
  E operand[2], result[2];
  // Mark -1 means empty. Smooth, support and shift share this slot and tell their entries apart by
  // the mark alone.
  int slot0_mark[2];  // unary slot 0: regular edges, complemented edges
  E slot0_result[2];
  E slot1_result[2];  // the client's slot, never cleared by a collection
};

// Handles on a live ring, the roots of the collector.
struct H {
  // May be 0, the "no value" that constrain and restrict return; the collector skips such handles.
  E v;
  H* next;
  H* prev;
  struct Sentinel {};
  // Links to itself instead of calling link(), which would ask for the sentinel while it is still
  // being constructed.
  explicit H(Sentinel) : v(0), next(this), prev(this) {}
  H() : v(0) { link(); }
  explicit H(E e) : v(e) { link(); }
  H(H const& o) : v(o.v) { link(); }
  ~H() {
    next->prev = prev;
    prev->next = next;
  }
  // Copies the edge only. The links belong to this object's place in the ring, and copying them
  // would break the ring when either handle is destroyed.
  H& operator=(H const& o) {
    v = o.v;
    return *this;
  }
  void link();
};

H& sentinel() {
  static H s{H::Sentinel{}};
  return s;
}
void H::link() {
  H* s = &sentinel();
  next = s->next;
  prev = s;
  s->next->prev = this;
  s->next = this;
}

struct Manager {
  int page_size = 0;
  long long pages = 0;
  Node* free_list = nullptr;
  long long alloc_count = 0;
  int generation = 0;
  // The unique table, keyed by index, then edge and else edge. It holds the live nodes and those
  // not yet collected, so the sweep walks it; the true leaf is not in it and is never freed.
  std::map<std::tuple<int, E, E>, Node*> table;
  Node true_leaf{};
  E T = 0, F = 0;
  unsigned serial = 0;
  // Source of fresh marks. Support owns 0 and 1 for good, so init starts this at 2; smooth and
  // shift draw a new mark whenever their parameter changes.
  int mark_counter = 0;
  int support_mark = 0, support_cube_mark = 1;
  int smooth_mark = -1, smooth_var = 0;
  int shift_mark = -1, shift_offset = 0;
  H* true_handle = nullptr;
  H* false_handle = nullptr;
};
Manager m;
// The pages stay until the process exits, as the library's do.
std::vector<Node*>* const pages = new std::vector<Node*>;

// Clears the two flag bits of an edge. Bit 0 is the complement; bit 1 is set on the constants and
// on nodes whose two children both carry it.
inline Node* N(E e) { return reinterpret_cast<Node*>(e & ~E(3)); }
inline int idx(E e) { return N(e)->index; }
inline bool is_leaf(E e) { return idx(e) == kLeaf; }
// The complement of the parent edge is pushed down to the child, so callers see the true cofactor
// of e and not the stored edge.
inline E hi(E e) { return N(e)->then_edge ^ (e & 1); }
inline E lo(E e) { return N(e)->else_edge ^ (e & 1); }
inline bool same_node(E a, E b) { return N(a) == N(b); }

// Leaves slot 1 alone, because a collection must keep the client's entries; get_node clears those
// itself when it hands out a record.
void reset_slots(Node* n) {
  n->op[0] = n->op[1] = 0;
  n->operand[0] = n->operand[1] = n->result[0] = n->result[1] = 0;
  n->slot0_mark[0] = n->slot0_mark[1] = -1;
  n->slot0_result[0] = n->slot0_result[1] = 0;
}

// The first serial comes from the library's own true leaf, so that both sides number later nodes
// from the same point. The two constant handles are never deleted, which lets var pass them to
// get_node.
void init(int page_size, unsigned first_serial) {
  m.page_size = page_size;
  m.serial = first_serial;
  m.true_leaf.index = kLeaf;
  m.true_leaf.serial = m.serial++;
  reset_slots(&m.true_leaf);
  m.T = reinterpret_cast<E>(&m.true_leaf) | 2;
  m.F = m.T | 1;
  m.true_handle = new H(m.T);
  m.false_handle = new H(m.F);
  m.mark_counter = 2;
}

// Counted in node records, not bytes.
long long mem_size() { return m.page_size * m.pages; }

// The generation stamp serves as the visited flag, so no pass is needed to clear marks. It is set
// before recursing because slot 1 can form cycles: a may cache b while b caches a.
void mark(Node* n) {
  if (n->gc_mark == m.generation) return;
  n->gc_mark = m.generation;
  if (n->index == kLeaf) return;
  // Client results are followed like children, so a diagram cached in slot 1 stays alive as long
  // as the node that caches it.
  for (E r : n->slot1_result)
    if (r) mark(N(r));
  mark(N(n->else_edge));
  mark(N(n->then_edge));
}

// Returns the percentage of all records that this sweep freed, rounded down; records already on
// the free list do not count. With no memory yet it returns 0 and does not start a generation.
int collect() {
  if (mem_size() == 0) return 0;
  ++m.generation;
  for (H* h = sentinel().next; h != &sentinel(); h = h->next)
    if (h->v) mark(N(h->v));
  long long freed = 0;
  for (auto it = m.table.begin(); it != m.table.end();) {
    Node* n = it->second;
    // Survivors lose their cached results too, since an entry may name a node that this sweep
    // frees and that is later reused for another function.
    reset_slots(n);
    if (n->gc_mark != m.generation) {
      n->next = m.free_list;
      m.free_list = n;
      ++freed;
      it = m.table.erase(it);
    } else {
      ++it;
    }
  }
  return static_cast<int>(freed * 100 / mem_size());
}

// Counts successful takes only, so the failed first attempt in new_node leaves the allocation
// count unchanged. A reused record counts like a new one.
Node* take_free() {
  Node* n = m.free_list;
  if (n) m.free_list = n->next, ++m.alloc_count;
  return n;
}

Node* new_node() {
  Node* n = take_free();
  if (n) return n;
  // A page is added only when less than 10% came back. With one node freed, 10 records give 10 and
  // no growth, while 11 records give 100 / 11 = 9 and a new page. The very first request gets 0
  // and so creates the first page.
  if (collect() < 10) {
    Node* page = new Node[m.page_size]();
    for (int k = 0; k + 1 < m.page_size; ++k) page[k].next = &page[k + 1];
    // The few records that the collection did free are kept behind the new page.
    page[m.page_size - 1].next = m.free_list;
    m.free_list = page;
    pages->push_back(page);
    ++m.pages;
  }
  return take_free();
}

// Takes handles because new_node may collect, and the children must survive that. Index i must be
// smaller than the root indices of both children; make_node is the way in when that is not known.
E get_node(int i, H const& t, H const& e) {
  if (t.v == e.v) return t.v;
  E h = t.v, l = e.v;
  bool b = (h & 2) && (l & 2), c = false;
  // The stored then edge is never complemented when both children carry bit 1, so f and !f share a
  // node. For example (3, F, T) becomes (3, T, F), the node of variable 3, and the returned edge
  // carries the complement.
  if (b && (h & 1)) h ^= 1, l ^= 1, c = true;
  auto key = std::make_tuple(i, h, l);
  auto found = m.table.find(key);
  Node* n;
  if (found != m.table.end()) {
    n = found->second;
  } else {
    n = new_node();
    n->index = i;
    n->then_edge = h;
    n->else_edge = l;
    n->gc_mark = 0;
    // A node that was freed and is built again gets a new number, so the dumps reveal whether it
    // survived a collection.
    n->serial = m.serial++;
    reset_slots(n);
    // A reused record still holds the previous node's client results, which mark would otherwise
    // follow.
    n->slot1_result[0] = n->slot1_result[1] = 0;
    m.table[key] = n;
  }
  E r = reinterpret_cast<E>(n);
  if (b) r |= c ? 3 : 2;
  return r;
}

E var(int i) { return get_node(i, *m.true_handle, *m.false_handle); }

// Returns 0 for a miss, which no valid edge equals. The operation codes are 1 for and, 2 for xor,
// 3 for restrict and 4 for constrain.
E get_result(int op, E a, E b) {
  Node* n = N(a);
  int p = a & 1;
  return n->op[p] == op && n->operand[p] == b ? n->result[p] : 0;
}
void put_result(int op, E a, E b, E r) {
  Node* n = N(a);
  int p = a & 1;
  n->op[p] = op, n->operand[p] = b, n->result[p] = r;
}

// Splits the operands whose root index is the smallest.
int split(E a, E b, E& a1, E& a0, E& b1, E& b0) {
  int top = std::min(idx(a), idx(b));
  // An operand whose root lies lower does not depend on the top variable, so it goes unchanged
  // into both halves. At least one operand must not be a leaf.
  a1 = a0 = a, b1 = b0 = b;
  if (idx(a) == top) a1 = hi(a), a0 = lo(a);
  if (idx(b) == top) b1 = hi(b), b0 = lo(b);
  return top;
}

// The operands are plain edges, so the caller must keep them reachable from a handle: the
// recursion can collect. The same holds for the other functions here that take E.
E app_and(E a, E b) {
  if (a == m.T || b == m.F) return b;
  if (b == m.T || a == m.F || a == b) return a;
  // Equal edges were handled above, so the same node here means a and !a.
  if (same_node(a, b)) return m.F;
  E r = get_result(1, a, b);
  // Both orders are tried because the two entries live in different nodes and can be overwritten
  // independently.
  if (!r) r = get_result(1, b, a);
  if (r) return r;
  E a1, a0, b1, b0;
  int top = split(a, b, a1, a0, b1, b0);
  // The else half goes first, so its new nodes get the lower serials. The order is observable in
  // the dump; other operations, such as cofactor and app_forall, do the then half first.
  H e(app_and(a0, b0));
  H t(app_and(a1, b1));
  r = get_node(top, t, e);
  put_result(1, a, b, r);
  put_result(1, b, a, r);
  return r;
}
// By De Morgan's law, so it shares the cache entries of the conjunction.
E app_or(E a, E b) { return app_and(a ^ 1, b ^ 1) ^ 1; }

E app_xor(E a, E b) {
  if (a == m.T) return b ^ 1;
  if (a == m.F) return b;
  if (b == m.T) return a ^ 1;
  if (b == m.F) return a;
  if (a == b) return m.F;
  if (same_node(a, b)) return m.T;
  E r = get_result(2, a, b);
  if (!r) r = get_result(2, b, a);
  if (r) return r;
  E a1, a0, b1, b0;
  int top = split(a, b, a1, a0, b1, b0);
  H e(app_xor(a0, b0));
  H t(app_xor(a1, b1));
  r = get_node(top, t, e);
  put_result(2, a, b, r);
  put_result(2, b, a, r);
  return r;
}

// Keeps no cache entry of its own: only the cases that reduce to and or xor are remembered, and
// the general recursion is repeated in full.
E app_ite(E f, E g, E h) {
  if (g == h) return g;
  if (is_leaf(f)) return f == m.T ? g : h;
  // Under f, a branch equal to f or !f is a constant. So ite(f, f, h) becomes ite(f, T, h), which
  // is then computed as a disjunction.
  if (same_node(f, g)) g = g == f ? m.T : m.F;
  if (same_node(f, h)) h = h == f ? m.F : m.T;
  if ((g & 2) && (h & 2)) {
    if (g == m.T) return app_and(f ^ 1, h ^ 1) ^ 1;
    if (g == m.F) return app_and(f ^ 1, h);
    if (h == m.T) return app_and(f, g ^ 1) ^ 1;
    if (h == m.F) return app_and(f, g);
    // The branches differ, so h is !g, and choosing between them by f gives f xor h.
    if (same_node(g, h)) return app_xor(f, h);
  }
  int top = std::min({idx(f), idx(g), idx(h)});
  E f1 = f, f0 = f, g1 = g, g0 = g, h1 = h, h0 = h;
  if (idx(f) == top) f1 = hi(f), f0 = lo(f);
  if (idx(g) == top) g1 = hi(g), g0 = lo(g);
  if (idx(h) == top) h1 = hi(h), h0 = lo(h);
  H e(app_ite(f0, g0, h0));
  H t(app_ite(f1, g1, h1));
  return get_node(top, t, e);
}

// Accepts children whose variables lie above i, which get_node cannot, by choosing between them
// with ite.
E make_node(int i, H const& t, H const& e) {
  // Built before the equality test, so a call that just returns t can still allocate a node and
  // use up a serial.
  H x(var(i));
  if (t.v == e.v) return t.v;
  return app_ite(x.v, t.v, e.v);
}

E cofactor(E f, int v, bool positive) {
  int i = idx(f);
  // Indices grow downwards, so v cannot occur below this point; a leaf also stops here.
  if (i > v) return f;
  if (i == v) return positive ? hi(f) : lo(f);
  H t(cofactor(hi(f), v, positive));
  H e(cofactor(lo(f), v, positive));
  return get_node(i, t, e);
}

E app_constrain(E f, E c) {
  if (c == m.T) return f;
  // An empty care set leaves the value open, reported as 0. This test precedes f == c so that F
  // against F gives 0 and not T.
  if (c == m.F) return 0;
  if (f == c) return m.T;
  if (same_node(f, c)) return m.F;
  if (is_leaf(f)) return f;
  E r = get_result(4, f, c);
  if (r) return r;
  E f1, f0, c1, c0;
  int top = split(f, c, f1, f0, c1, c0);
  H e(app_constrain(f0, c0));
  H t(app_constrain(f1, c1));
  // A half without a value takes the other half's result, dropping the variable. With c = x0, the
  // else half is 0 and the result is the positive cofactor of f.
  r = !e.v ? t.v : !t.v ? e.v : get_node(top, t, e);
  put_result(4, f, c, r);
  return r;
}

E app_restrict(E f, E c) {
  if (c == m.T) return f;
  if (c == m.F) return 0;
  if (f == c) return m.T;
  if (same_node(f, c)) return m.F;
  if (is_leaf(f)) return f;
  E r = get_result(3, f, c);
  if (r) return r;
  // The root variable of c does not occur in f, so it is quantified out of c instead of being
  // brought into the result.
  if (idx(c) < idx(f)) {
    // Nothing else refers to this new care set, so it needs a handle while the recursion
    // allocates.
    H either(app_or(hi(c), lo(c)));
    r = app_restrict(f, either.v);
  } else {
    E f1 = hi(f), f0 = lo(f), c1 = c, c0 = c;
    if (idx(c) == idx(f)) c1 = hi(c), c0 = lo(c);
    H e(app_restrict(f0, c0));
    H t(app_restrict(f1, c1));
    r = !e.v ? t.v : !t.v ? e.v : get_node(idx(f), t, e);
  }
  put_result(3, f, c, r);
  return r;
}

// The workload derives the existential form as !forall(!f), both for one variable and for a cube.
E app_forall(int v, E f) {
  int i = idx(f);
  if (v < i) return f;
  if (v == i) return app_and(hi(f), lo(f));
  H t(app_forall(v, hi(f)));
  H e(app_forall(v, lo(f)));
  return get_node(i, t, e);
}

// Quantifies over all variables from v up. Below that point only the constant T is true for every
// assignment, so any other subdiagram becomes F. With v = 3, x1 or x5 gives x1.
E app_forall_x2max(int v, E f) {
  int i = idx(f);
  if (v > i) {
    H t(app_forall_x2max(v, hi(f)));
    H e(app_forall_x2max(v, lo(f)));
    return get_node(i, t, e);
  }
  return f == m.T ? m.T : m.F;
}

// The cube q must be a conjunction of positive variables, so its then edge leads to the next one.
// Cube variables above the root of f are skipped, since f does not depend on them.
E app_forall_cube(E q, E f) {
  while (idx(q) < idx(f)) q = hi(q);
  if (q == m.T) return f;
  if (idx(q) > idx(f)) {
    H t(app_forall_cube(q, hi(f)));
    H e(app_forall_cube(q, lo(f)));
    return get_node(idx(f), t, e);
  }
  // Both halves are computed even if the first is already F, as the nodes built for the second are
  // part of the allocation count.
  H r1(app_forall_cube(hi(q), hi(f)));
  H r2(app_forall_cube(hi(q), lo(f)));
  return app_and(r1.v, r2.v);
}

// Decides whether a implies b without building nodes, so it cannot trigger a collection.
int test_impl(E a, E b) {
  if (a == m.F || b == m.T) return 1;
  if (a == m.T || b == m.F) return 0;
  if (a == b) return 1;
  E a1, a0, b1, b0;
  split(a, b, a1, a0, b1, b0);
  return test_impl(a0, b0) && test_impl(a1, b1);
}

// Finds a function between L and U, dropping variables where the interval allows; L must imply U.
// For L = x0 and x1, U = x0 or x1, both reduced bounds are x1, so x0 is dropped and the result is
// x1.
H constrain_td(H const& L, H const& U) {
  if (L.v == m.F) return L;
  if (U.v == m.T) return U;
  int i = idx(L.v), j = idx(U.v);
  if (i == j) {
    H a(app_or(hi(L.v), lo(L.v)));
    H b(app_and(hi(U.v), lo(U.v)));
    if (test_impl(a.v, b.v)) return constrain_td(a, b);
    H t = constrain_td(H(hi(L.v)), H(hi(U.v)));
    H e = constrain_td(H(lo(L.v)), H(lo(U.v)));
    return H(make_node(i, t, e));
  }
  // Only L depends on variable i here, so it is removed by raising L. The last case removes a
  // variable found only in U by lowering U.
  if (i < j) return constrain_td(H(app_or(hi(L.v), lo(L.v))), U);
  return constrain_td(L, H(app_and(hi(U.v), lo(U.v))));
}

E slot0(E f, int mark) {
  Node* n = N(f);
  int p = f & 1;
  return n->slot0_mark[p] == mark ? n->slot0_result[p] : 0;
}
void set_slot0(E f, int mark, E r) {
  Node* n = N(f);
  int p = f & 1;
  n->slot0_mark[p] = mark, n->slot0_result[p] = r;
}

// Existential quantification of one variable, computed as the disjunction of its cofactors and
// remembered under the given mark.
H smooth_rec(H const& f, int v, int mark) {
  if (is_leaf(f.v)) return f;
  if (E c = slot0(f.v, mark)) return H(c);
  H r;
  if (v < idx(f.v)) {
    r = f;
  } else if (v == idx(f.v)) {
    r = H(app_or(hi(f.v), lo(f.v)));
  } else {
    H t = smooth_rec(H(hi(f.v)), v, mark);
    H e = smooth_rec(H(lo(f.v)), v, mark);
    r = H(make_node(idx(f.v), t, e));
  }
  set_slot0(f.v, mark, r.v);
  return r;
}

H smooth(H const& f, int v) {
  // A new mark makes older entries miss without clearing them. Going back to an earlier variable
  // also draws a new mark, so its former results are not found again.
  if (m.smooth_mark < 0 || m.smooth_var != v) m.smooth_mark = m.mark_counter++, m.smooth_var = v;
  return smooth_rec(f, v, m.smooth_mark);
}

H support(H const& f, bool cube) {
  if (is_leaf(f.v)) return H(cube ? m.T : m.F);
  int mark = cube ? m.support_cube_mark : m.support_mark;
  if (E c = slot0(f.v, mark)) return H(c);
  H r(var(idx(f.v)));
  {
    // The handle s dies with this block, so nodes held only by it can be collected while the else
    // half is processed.
    H s = support(H(hi(f.v)), cube);
    r = H(cube ? app_and(r.v, s.v) : app_or(r.v, s.v));
  }
  {
    H s = support(H(lo(f.v)), cube);
    r = H(cube ? app_and(r.v, s.v) : app_or(r.v, s.v));
  }
  set_slot0(f.v, mark, r.v);
  // Complementing a function does not change its variables, so the result is valid for both
  // polarities.
  set_slot0(f.v ^ 1, mark, r.v);
  return r;
}

// Indices must stay non-negative after adding d; the workload checks this before calling.
H shift_rec(H const& f, int d, int mark) {
  if (is_leaf(f.v)) return f;
  if (E c = slot0(f.v, mark)) return H(c);
  H t = shift_rec(H(hi(f.v)), d, mark);
  H e = shift_rec(H(lo(f.v)), d, mark);
  H r(make_node(idx(f.v) + d, t, e));
  set_slot0(f.v, mark, r.v);
  // Shifting commutes with complement, so one computation fills both polarities.
  set_slot0(f.v ^ 1, mark, r.v ^ 1);
  return r;
}

H shift(H const& f, int d) {
  if (m.shift_mark < 0 || m.shift_offset != d) m.shift_mark = m.mark_counter++, m.shift_offset = d;
  return shift_rec(f, d, m.shift_mark);
}

// The node dump's visiting order, with the serial numbers and polarities.
void dump(E root, std::string& out, std::map<Node*, bool>& seen) {
  Node* n = N(root);
  if (seen[n]) return;
  seen[n] = true;
  out += std::to_string(n->serial);
  if (n->index == kLeaf) {
    out += ";";
    return;
  }
  // A plus sign marks a complemented edge and a minus a regular one. If the leaf has serial 0 and
  // variable 3 serial 1, the text is "1(3)-0+0;0;".
  out += "(" + std::to_string(n->index) + ")" + ((n->then_edge & 1) ? "+" : "-") +
         std::to_string(N(n->then_edge)->serial) + ((n->else_edge & 1) ? "+" : "-") +
         std::to_string(N(n->else_edge)->serial) + ";";
  dump(n->then_edge, out, seen);
  dump(n->else_edge, out, seen);
}

}  // namespace model

namespace {

// Must produce the same format as dump_model, leading tilde included, because the two strings are
// compared directly.
std::string dump_ours(GBdd const& f) {
  std::string out = GBdd::sign(f.value()) ? "~" : "";
  std::map<GBddNode*, bool> seen;
  std::function<void(Edge)> rec = [&](Edge e) {
    GBddNode* n = node_of(e);
    if (seen[n]) return;
    seen[n] = true;
    out += std::to_string(n->serial);
    if (n->is_leaf()) {
      out += ";";
      return;
    }
    out += "(" + std::to_string(n->index) + ")" + ((n->then_edge & 1) ? "+" : "-") +
           std::to_string(node_of(n->then_edge)->serial) + ((n->else_edge & 1) ? "+" : "-") +
           std::to_string(node_of(n->else_edge)->serial) + ";";
    rec(n->then_edge);
    rec(n->else_edge);
  };
  rec(edge_of(f.value()));
  return out;
}

// Read from the records: the support would build nodes on one side only.
int largest_index(Edge e) {
  GBddNode* n = node_of(e);
  if (n->is_leaf()) return -1;
  return std::max({n->index, largest_index(n->then_edge), largest_index(n->else_edge)});
}

std::string dump_model(model::E e) {
  std::string out = (e & 1) ? "~" : "";
  std::map<model::Node*, bool> seen;
  model::dump(e, out, seen);
  return out;
}

// Runs the same random operations on both; returns "" or the first
// disagreement.
std::string run_workload(int page_size, unsigned seed, int steps) {
  using model::H;
  // The library comes first: the model reads the serial of its true leaf.
  GBdd::init_module(page_size);
  model::init(page_size, gbdd_manager.true_leaf.serial);
  const int slots = 16, vars = 14;
  std::vector<GBdd> ours(slots, GBdd::true_gbdd());
  std::vector<H> theirs(slots, H(model::m.T));
  std::mt19937 rng(seed);
  auto pick = [&] { return static_cast<int>(rng() % slots); };
  for (int step = 0; step < steps; ++step) {
    int op = static_cast<int>(rng() % 25), a = pick(), b = pick(), c = pick(), to = pick();
    int v = static_cast<int>(rng() % vars);
    GBdd const &fa = ours[a], &fb = ours[b], &fc = ours[c];
    // The slots are overwritten only after the runs, so these edges stay rooted throughout, even
    // when the target is also an operand.
    model::E ma = theirs[a].v, mb = theirs[b].v, mc = theirs[c].v;
    GBdd r;
    H q;
    bool skip = false;
    // Some steps run twice: a repeated operation must cost what a first one
    // would have cost had it left nothing in a table.
    int runs = rng() % 3 == 0 ? 2 : 1;
    for (int run = 0; run < runs && !skip; ++run) {
      // Cubes of positive variables, from the support of an operand.
      auto cube_ours = [&] { return fb.support_cube(); };
      auto cube_theirs = [&] { return model::support(theirs[b], true); };
      switch (op) {
        case 0: r = GBdd::var(v), q = H(model::var(v)); break;
        case 1: r = !fa, q = H(ma ^ 1); break;
        case 2: r = fa.bdd_and(fb), q = H(model::app_and(ma, mb)); break;
        case 3: r = fa.bdd_or(fb), q = H(model::app_or(ma, mb)); break;
        case 4: r = fa.bdd_xor(fb), q = H(model::app_xor(ma, mb)); break;
        case 5: r = fa.ite(fb, fc), q = H(model::app_ite(ma, mb, mc)); break;
        case 6: r = fa.pos_cofactor(v), q = H(model::cofactor(ma, v, true)); break;
        case 7: r = fa.neg_cofactor(v), q = H(model::cofactor(ma, v, false)); break;
        case 8: r = GBdd::forall(v, fa), q = H(model::app_forall(v, ma)); break;
        case 9: r = GBdd::exist(v, fa), q = H(model::app_forall(v, ma ^ 1) ^ 1); break;
        case 10: r = GBdd::exist_x2max(v, fa), q = H(model::app_forall_x2max(v, ma ^ 1) ^ 1); break;
        case 11: {
          GBdd cube = cube_ours();
          H mcube = cube_theirs();
          r = GBdd::exist(cube, fa), q = H(model::app_forall_cube(mcube.v, ma ^ 1) ^ 1);
          break;
        }
        case 12: {
          GBdd cube = cube_ours();
          H mcube = cube_theirs();
          r = cube.forall(fa), q = H(mcube.v == model::m.T ? ma : model::app_forall_cube(mcube.v, ma));
          break;
        }
        case 13:
          // With a false care set the model returns 0, which is no diagram that could be dumped.
          if (fb.is_false()) { skip = true; break; }
          r = fa.restrict(fb), q = H(model::app_restrict(ma, mb));
          break;
        case 14:
          if (fb.is_false()) { skip = true; break; }
          r = fa.constrain(fb), q = H(model::app_constrain(ma, mb));
          break;
        case 15: {
          if (fb.is_false()) { skip = true; break; }
          r = fa.constrain_td(fb);
          // L and U bound the functions that agree with a wherever b holds.
          H L(model::app_and(ma, mb));
          H U(model::app_or(ma, mb ^ 1));
          q = model::constrain_td(L, U);
          break;
        }
        case 16: r = fa.smooth(v), q = model::smooth(theirs[a], v); break;
        case 17: r = fa.support(), q = model::support(theirs[a], false); break;
        case 18: {
          int d = !fa.is_leaf() && fa.index() > 0 && rng() % 2 ? -1 : 1;
          // Keeps the diagrams within the 14 variables. A leaf reports -1, so it always passes.
          if (largest_index(edge_of(fa.value())) + d >= vars) { skip = true; break; }
          r = fa.shift(d), q = model::shift(theirs[a], d);
          break;
        }
        case 19: r = GBdd::make_node(v, fa, fb), q = H(model::make_node(v, theirs[a], theirs[b])); break;
        case 21:
        case 22:
        case 23: {  // grows the diagrams: a xor (b and x_v)
          GBdd x = GBdd::var(v);
          r = fa.bdd_xor(fb.bdd_and(x));
          H mx(model::var(v));
          H mbx(model::app_and(mb, mx.v));
          q = H(model::app_xor(ma, mbx.v));
          break;
        }
        // Nothing is compared at this step; the stored edge shows its effect in later collections,
        // when it keeps b alive on both sides.
        case 24:  // the client caches b in slot 1 of a
          if (!fa.is_leaf()) {
            fa.set_unary_res(1, 5, fb);
            model::N(ma)->slot1_result[ma & 1] = mb;
          }
          { skip = true; break; }
        case 20: {
          int p_ours = GBdd::garbage_collect(), p_theirs = model::collect();
          if (p_ours != p_theirs) {
            return "step " + std::to_string(step) + ": collection freed " + std::to_string(p_ours) +
                   "% vs " + std::to_string(p_theirs) + "%";
          }
          { skip = true; break; }
        }
      }
      if (skip) break;
      // Compared after each run, so a repetition that costs a different number of allocations is
      // caught even if the diagram is right.
      std::string d_ours = dump_ours(r), d_theirs = dump_model(q.v);
      long long alloc = GBdd::alloc_count();
      if (d_ours != d_theirs || alloc != model::m.alloc_count ||
          gbdd_mem_size() != model::mem_size() || gbdd_generation() != model::m.generation)
        return "step " + std::to_string(step) + " op " + std::to_string(op) + ": nodes " +
               (d_ours == d_theirs ? "equal" : d_ours.substr(0, 200) + " vs " + d_theirs.substr(0, 200)) +
               ", allocations " + std::to_string(alloc) + " vs " +
               std::to_string(model::m.alloc_count) + ", memory " + std::to_string(gbdd_mem_size()) +
               " vs " + std::to_string(model::mem_size()) + ", collections " +
               std::to_string(gbdd_generation()) + " vs " + std::to_string(model::m.generation);
    }
    if (skip) continue;
    ours[to] = r;
    theirs[to] = q;
  }
  return "";
}

}  // namespace

// Each run starts from empty memory in a fresh process.
TEST(GBddTrace, AgreesWithOneEntryCachesUnderPressure) {
  // In this style the child process runs the test binary anew instead of continuing from the
  // parent's state.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  struct Run {
    int page_size;
    unsigned seed;
  };
  // Small pages make memory grow in small steps and collections frequent; size 1 adds a single
  // record at a time.
  for (Run run : {Run{1, 1}, Run{1, 2}, Run{2, 3}, Run{5, 4}, Run{13, 5}, Run{40, 6}, Run{200, 7}}) {
    // The child prints the disagreement on standard error, so expecting empty output puts its text
    // in the failure message.
    EXPECT_EXIT(
        {
          std::string problem = run_workload(run.page_size, run.seed, 1500);
          fputs(problem.c_str(), stderr);
          exit(problem.empty() ? 0 : 1);
        },
        ExitedWithCode(0), Eq(""))
        << "page size " << run.page_size << ", seed " << run.seed;
  }
}

namespace {

// Quantification over a cube conjoins intermediate diagrams that are not
// part of its result; collections during the first computation free some of
// them, and a repetition must build them again, as a recomputation would.
std::string repeated_quantification() {
  using model::H;
  GBdd::init_module(1);
  model::init(1, gbdd_manager.true_leaf.serial);
  GBdd f = GBdd::false_gbdd();
  GBdd cube = GBdd::true_gbdd();
  H g(model::m.F);
  H q(model::m.T);
  for (int i = 0; i < 16; ++i) {
    // As 5 is odd, j takes the 16 values once each, and it never equals i: 0 pairs with 3, 1 with
    // 8, 2 with 13.
    int j = (5 * i + 3) % 16;
    f = f.bdd_xor(GBdd::var(i).bdd_and(GBdd::var(j)));
    {  // the temporaries of the line above
      H vi(model::var(i));
      H vj(model::var(j));
      H both(model::app_and(vi.v, vj.v));
      g = H(model::app_xor(g.v, both.v));
    }
    if (i % 2) {
      cube = cube.bdd_and(GBdd::var(i));
      H vi(model::var(i));
      q = H(model::app_and(q.v, vi.v));
    }
  }
  // Held nodes until the free list is empty: collections then run during the
  // first quantification.
  std::vector<GBdd> held;
  std::vector<H> held_model;
  // Variables from 100 up are new, so each call takes exactly one free record and none triggers a
  // collection.
  for (int k = 0; gbdd_manager.free_list; ++k) {
    held.push_back(GBdd::var(100 + k));
    held_model.emplace_back(model::var(100 + k));
  }
  int generation = gbdd_generation();
  for (int run = 0; run < 3; ++run) {
    GBdd r = GBdd::exist(cube, f);
    // s and r die at the end of the iteration, so the next run cannot rely on their handles to
    // keep the result alive.
    H s(model::app_forall_cube(q.v, g.v ^ 1) ^ 1);
    if (dump_ours(r) != dump_model(s.v) || GBdd::alloc_count() != model::m.alloc_count ||
        gbdd_generation() != model::m.generation)
      return "run " + std::to_string(run) + ": allocations " + std::to_string(GBdd::alloc_count()) +
             " vs " + std::to_string(model::m.alloc_count) + ", collections " +
             std::to_string(gbdd_generation()) + " vs " + std::to_string(model::m.generation);
    // Without at least two collections in the first run, the later runs would not exercise the
    // case under test.
    if (run == 0 && gbdd_generation() < generation + 2) return "too few collections";
  }
  return "";
}

}  // namespace

TEST(GBddTrace, RepeatedQuantificationAfterCollections) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        std::string problem = repeated_quantification();
        fputs(problem.c_str(), stderr);
        exit(problem.empty() ? 0 : 1);
      },
      ExitedWithCode(0), Eq(""));
}
