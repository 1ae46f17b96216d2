// Support, shift and rename (memoised in unary slot 0), and the sizes.
#include <climits>
#include <unordered_map>

#include "gbdd_manager.h"

// ------------------------------------------------------------------ support

static GBdd rec_support(GBdd const& f, int mark, bool as_cube) {
  if (f.is_leaf()) return as_cube ? GBdd::true_gbdd() : GBdd::false_gbdd();
  GBdd r = f.get_unary_res(0, mark);
  if (!r.is_null()) return r;
  r = GBdd::var(f.index());
  if (as_cube) {
    r = r.bdd_and(rec_support(f.high(), mark, as_cube));
    r = r.bdd_and(rec_support(f.low(), mark, as_cube));
  } else {
    r = r.bdd_or(rec_support(f.high(), mark, as_cube));
    r = r.bdd_or(rec_support(f.low(), mark, as_cube));
  }
  f.set_unary_res(0, mark, r);
  if (f.is_bool()) (!f).set_unary_res(0, mark, r);  // f and not f test the same variables
  return r;
}

GBdd GBdd::support() const {
  if (!root_ok("support")) return GBdd();
  return rec_support(*this, gbdd_manager.support_mark, false);
}

GBdd GBdd::support_cube() const {
  if (!root_ok("support_cube")) return GBdd();
  return rec_support(*this, gbdd_manager.support_cube_mark, true);
}

// The support is a chain of literals linked through the else sides.
int GBdd::last_var() const {
  GBdd s = support();
  if (s.is_null() || s.is_leaf()) return -1;
  GBdd below = s.low();
  while (!below.is_leaf()) {
    s = below;
    below = s.low();
  }
  return s.index();
}

int GBdd::support_size() const {
  GBdd s = support();
  if (s.is_null()) return 0;
  int count = 0;
  while (!s.is_leaf()) {
    s = s.low();
    ++count;
  }
  return count;
}

// ---------------------------------------------------------- shift, rename

template <typename NewIndex>
static GBdd rec_transform(GBdd const& f, int mark, NewIndex new_index, char const* message) {
  if (f.is_leaf()) return f;
  GBdd r = f.get_unary_res(0, mark);
  if (!r.is_null()) return r;
  int n = new_index(f.index());
  if (n < 0) gbdd_internal_error("%s", message);
  GBdd t = rec_transform(f.high(), mark, new_index, message);
  GBdd e = rec_transform(f.low(), mark, new_index, message);
  r = GBdd::make_node(n, t, e);
  f.set_unary_res(0, mark, r);
  // A mixed node is only ever reached through a regular edge.
  if (f.is_bool() && r.is_bool()) (!f).set_unary_res(0, mark, !r);
  return r;
}

GBdd GBdd::shift(int d) const {
  if (!root_ok("shift")) return GBdd();
  GBddManager& m = gbdd_manager;
  if (m.shift_mark < 0 || m.shift_offset != d) {
    m.shift_mark = new_mark();
    m.shift_offset = d;
  }
  return rec_transform(
      *this, m.shift_mark,
      [d](int i) { return static_cast<int>(static_cast<long long>(i) + d); },
      "GBdd::rec_shift : the shift produces negative index");
}

GBdd GBdd::rename(Renaming p) const {
  if (!root_ok("rename")) return GBdd();
  GBddManager& m = gbdd_manager;
  if (m.rename_mark < 0 || m.rename_function != p) {
    m.rename_mark = new_mark();
    m.rename_function = p;
  }
  return rec_transform(*this, m.rename_mark, p,
                       "GBdd::rec_rename : the rename produces negative index");
}

// -------------------------------------------------------------------- sizes

int gbdd_count_nodes(GBddNode* n, int mark) {
  GBddNodeCold* c = gbdd_manager.cold_ready(n);
  if (c->traversal_mark == mark) return 0;
  c->traversal_mark = mark;
  if (n->is_leaf()) return 0;
  return 1 + gbdd_count_nodes(node_of(n->else_edge), mark) +
         gbdd_count_nodes(node_of(n->then_edge), mark);
}

int GBdd::size() const {
  if (!root_ok("size")) return 0;
  GBddNode* n = node(value_);
  if (n->is_leaf()) return 0;
  return gbdd_count_nodes(n, new_mark());
}

// Mark slot 0 serves complemented edges, slot 1 regular ones.
static int count_signed(Edge e, int mark) {
  GBddNode* n = node_of(e);
  if (n->is_leaf()) return 0;
  int k = (e & 1) ? 0 : 1;
  GBddNodeCold* c = gbdd_manager.cold_ready(n);
  if (c->slot_mark[k] == mark && c->slot_value[k] != 0) return 0;
  c->slot_mark[k] = mark;
  c->slot_value[k] = 1;
  return 1 + count_signed(else_of(e), mark) + count_signed(then_of(e), mark);
}

int GBdd::unsigned_size() const {
  if (!root_ok("unsigned_size")) return 0;
  return count_signed(edge_of(value_), new_dag_mark());
}

static unsigned long long rec_tree_size(GBddNode* n,
                                        std::unordered_map<GBddNode*, unsigned long long>& memo) {
  if (n->is_leaf()) return 0;
  auto found = memo.find(n);
  if (found != memo.end()) return found->second;
  unsigned long long t = rec_tree_size(node_of(n->then_edge), memo);
  unsigned long long e = rec_tree_size(node_of(n->else_edge), memo);
  unsigned long long r = ULLONG_MAX;
  if (t < ULLONG_MAX - e) r = 1 + t + e;
  memo.emplace(n, r);
  return r;
}

unsigned long long GBdd::tree_size() const {
  if (!root_ok("tree_size")) return 0;
  std::unordered_map<GBddNode*, unsigned long long> memo;
  return rec_tree_size(node(value_), memo);
}

int GBddList::size() const {
  int mark = GBdd::new_mark();
  int count = 0;
  for (GBddList const* cell = this; cell; cell = cell->tail()) {
    GBdd f = cell->head();
    if (!f.is_null() && !f.is_leaf()) count += gbdd_count_nodes(GBdd::node(f.value()), mark);
  }
  return count;
}
