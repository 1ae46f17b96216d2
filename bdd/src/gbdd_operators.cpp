// Canonical node construction through the unique table, value leaves, and
// the boolean operators with if-then-else.
#include "gbdd_manager.h"

// ------------------------------------------------------------ construction

Edge GBddManager::get_node(int i, GBdd const& then_part, GBdd const& else_part) {
  return find_node(i, edge_of(then_part.value()), edge_of(else_part.value()));
}

// The recursions hand over their last result raw: the lookup itself holds
// both children in handles before an allocation that may collect.
Edge GBddManager::find_node(int i, Edge h, Edge l) {
  if (h == l) return h;
  if (!h || !l) return 0;  // an error upstream, reported already
  bool boolean = is_bool_edge(h) && is_bool_edge(l);
  bool complemented = false;
  if (boolean && (h & 1)) {
    h ^= 1;
    l ^= 1;
    complemented = true;
  }
  for (uint32_t k = buckets[node_bucket(i, h, l)]; k;) {
    GBddNode* n = node_at(k);
    if (n->then_edge == h && n->else_edge == l && n->index == i && in_use_record(k))
      return make_edge(n, boolean, complemented);
    k = n->next;
  }
  GBddNode* n = get_free();
  if (n) {
    count_in_use();
  } else {
    GBdd then_root(raw_of(h)), else_root(raw_of(l));
    n = new_node();  // collects, and rebuilds the chains
    if (!n) return 0;
  }
  size_t b = node_bucket(i, h, l);
  init_internal(n, i, h, l, buckets[b]);
  buckets[b] = number_of(n);
  ++table_count;
  return make_edge(n, boolean, complemented);
}

Edge GBddManager::get_leaf(void* v) {
  if (v == true_value) return true_edge;
  if (v == false_value) return false_edge;
  for (uint32_t k = buckets[leaf_bucket(v)]; k;) {
    GBddNode* n = node_at(k);
    if (n->index == GBddNode::leaf_index() && n->leaf_value() == v && in_use_record(k))
      return reinterpret_cast<Edge>(n);
    k = n->next;
  }
  GBddNode* n = new_node();
  if (!n) return 0;
  size_t b = leaf_bucket(v);
  init_leaf(n, v, buckets[b]);
  buckets[b] = number_of(n);
  ++table_count;
  return reinterpret_cast<Edge>(n);
}

GBdd GBdd::leaf(void* v) {
  gbdd_manager.ensure_init();
  return GBdd(raw_of(gbdd_manager.get_leaf(v)));
}

GBdd GBdd::var(int i) {
  gbdd_manager.ensure_init();
  return GBdd(raw_of(gbdd_manager.get_node(i, *gbdd_manager.true_handle, *gbdd_manager.false_handle)));
}

GBdd GBdd::nvar(int i) {
  gbdd_manager.ensure_init();
  return GBdd(raw_of(gbdd_manager.get_node(i, *gbdd_manager.false_handle, *gbdd_manager.true_handle)));
}

GBdd GBdd::make_node(int i, GBdd const& then_part, GBdd const& else_part) {
  return var(i).ite(then_part, else_part);
}

// ---------------------------------------------------------------- recursions

Edge GBddManager::app_and_rec(Edge a, Edge b) {
  Edge r;
  // Conjunction is symmetric down to the order of its node creations, so one
  // entry serves both operand orders.
  Edge lo = a < b ? a : b, hi = a < b ? b : a;
  r = cache_lookup(op_and, lo, hi, 0);
  if (!r) {
    int ia = index_of(a), ib = index_of(b);
    int top = ia < ib ? ia : ib;
    Edge a1 = a, a0 = a, b1 = b, b0 = b;
    if (ia == top) a1 = then_of(a), a0 = else_of(a);
    if (ib == top) b1 = then_of(b), b0 = else_of(b);
    GBdd e(raw_of(app_and(a0, b0)));
    Edge t = app_and(a1, b1);
    r = find_node(top, t, edge_of(e.value()));
    cache_store(op_and, lo, hi, 0, r);
  }
  return r;
}

Edge GBddManager::app_xor_rec(Edge a, Edge b) {
  Edge r;
  Edge lo = a < b ? a : b, hi = a < b ? b : a;
  r = cache_lookup(op_xor, lo, hi, 0);
  if (!r) {
    int ia = index_of(a), ib = index_of(b);
    int top = ia < ib ? ia : ib;
    Edge a1 = a, a0 = a, b1 = b, b0 = b;
    if (ia == top) a1 = then_of(a), a0 = else_of(a);
    if (ib == top) b1 = then_of(b), b0 = else_of(b);
    GBdd e(raw_of(app_xor(a0, b0)));
    Edge t = app_xor(a1, b1);
    r = find_node(top, t, edge_of(e.value()));
    cache_store(op_xor, lo, hi, 0, r);
  }
  return r;
}

static char const ite_condition_message[] = "first operand of `ite' must be purely boolean";

Edge GBddManager::app_ite(Edge f, Edge g, Edge h) {
  if (g == h) return g;
  if (is_leaf_edge(f)) {
    if (f == true_edge) return g;
    if (f == false_edge) return h;
    gbdd_internal_error("%s", ite_condition_message);
    return 0;
  }
  if (same_node(f, g)) g = g == f ? true_edge : false_edge;
  if (same_node(f, h)) h = h == f ? false_edge : true_edge;
  if (is_bool_edge(g) && is_bool_edge(h)) {
    if (g == true_edge) return app_and(f ^ 1, h ^ 1) ^ 1;
    if (g == false_edge) return app_and(f ^ 1, h);
    if (h == true_edge) return app_and(f, g ^ 1) ^ 1;
    if (h == false_edge) return app_and(f, g);
    if (same_node(g, h)) return app_xor(f, h);
  }
  Edge r = cache_lookup(op_ite, f, g, h);
  if (r) return r;
  int fi = index_of(f), gi = index_of(g), hi = index_of(h);
  int top = fi;
  if (gi < top) top = gi;
  if (hi < top) top = hi;
  Edge f1 = f, f0 = f, g1 = g, g0 = g, h1 = h, h0 = h;
  if (fi == top) f1 = then_of(f), f0 = else_of(f);
  if (gi == top) g1 = then_of(g), g0 = else_of(g);
  if (hi == top) h1 = then_of(h), h0 = else_of(h);
  GBdd e(raw_of(app_ite(f0, g0, h0)));
  Edge t = app_ite(f1, g1, h1);
  r = find_node(top, t, edge_of(e.value()));
  if (r) cache_store(op_ite, f, g, h, r);
  return r;
}

// ----------------------------------------------------------------- operators

GBdd GBdd::operator!() const {
  if (!is_bool()) {
    gbdd_internal_error("GBdd operator!:: operand must be purely boolean gbdd");
    return GBdd();
  }
  return GBdd(raw_of(GBddManager::app_not(edge_of(value_))));
}

GBdd GBdd::bdd_and(GBdd const& b) const {
  if (!is_bool() || !b.is_bool()) {
    gbdd_internal_error("GBdd and:: operands must be purely boolean gbdds");
    return GBdd();
  }
  return GBdd(raw_of(gbdd_manager.app_and(edge_of(value_), edge_of(b.value_))));
}

GBdd GBdd::bdd_or(GBdd const& b) const {
  if (!is_bool() || !b.is_bool()) {
    gbdd_internal_error("GBdd or:: operands must be purely boolean gbdds");
    return GBdd();
  }
  return GBdd(raw_of(gbdd_manager.app_and(edge_of(value_) ^ 1, edge_of(b.value_) ^ 1) ^ 1));
}

GBdd GBdd::impl(GBdd const& b) const {
  if (!is_bool() || !b.is_bool()) {
    gbdd_internal_error("GBdd impl:: operands must be purely boolean gbdds");
    return GBdd();
  }
  return GBdd(raw_of(gbdd_manager.app_and(edge_of(value_), edge_of(b.value_) ^ 1) ^ 1));
}

GBdd GBdd::bdd_xor(GBdd const& b) const {
  if (!is_bool() || !b.is_bool()) {
    gbdd_internal_error("GBdd xor:: operands must be purely boolean gbdds");
    return GBdd();
  }
  return GBdd(raw_of(gbdd_manager.app_xor(edge_of(value_), edge_of(b.value_))));
}

GBdd GBdd::ite(GBdd const& g, GBdd const& h) const {
  // A mixed or missing condition would otherwise build a corrupt diagram.
  if (!is_bool()) {
    gbdd_internal_error("%s", ite_condition_message);
    return GBdd();
  }
  if (!g.value_ || !h.value_) {
    gbdd_internal_error("GBdd ite:: branches must not be null gbdds");
    return GBdd();
  }
  if (g.value_ == h.value_) return g;
  return GBdd(raw_of(gbdd_manager.app_ite(edge_of(value_), edge_of(g.value_), edge_of(h.value_))));
}

GBdd eq(GBdd const& a, GBdd const& b) {
  GBdd x = a.bdd_xor(b);
  if (x.is_null()) return x;
  return !x;
}
