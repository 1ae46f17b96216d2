// Support, shift and rename (memoised in unary slot 0), and the sizes.
#include <climits>
#include <unordered_map>
#include <vector>

#include "gbdd_manager.h"

// Every walk here keeps its pending nodes on a stack of its own, since a
// diagram has as many levels as variables (10^5 and more); each does its
// operations in the order of the plain recursion, so that the nodes are
// built in the same order.

// ------------------------------------------------------------------ support

static GBdd rec_support(GBdd const& root, int mark, bool as_cube) {
  struct Frame {
    GBdd f, r;
    int stage;  // 0: new, 1: high side done, 2: both sides done
  };
  std::vector<Frame> stack{{root, GBdd(), 0}};
  GBdd done;  // the support of the frame just finished
  while (!stack.empty()) {
    // top refers into the vector and is invalid after a push_back, so the frame is updated before
    // the next one is pushed. f is a handle of its own and outlives the frame.
    Frame& top = stack.back();
    GBdd f = top.f;
    if (top.stage == 0) {
      if (f.is_leaf()) {
        // A leaf tests nothing, so it yields the neutral element of the operation that joins the
        // supports: true for and, false for or.
        done = as_cube ? GBdd::true_gbdd() : GBdd::false_gbdd();
        stack.pop_back();
        continue;
      }
      GBdd r = f.get_unary_res(0, mark);
      if (!r.is_null()) {
        done = r;
        stack.pop_back();
        continue;
      }
      top.r = GBdd::var(f.index());
      top.stage = 1;
      stack.push_back({f.high(), GBdd(), 0});
    } else {
      // done holds the support of the side just finished, the high one at stage 1 and the low one
      // at stage 2. For x0 and x2, r starts as x0, becomes x0 or x2 after the high side, and the
      // false from the low side leaves it so.
      top.r = as_cube ? top.r.bdd_and(done) : top.r.bdd_or(done);
      if (top.stage == 1) {
        top.stage = 2;
        stack.push_back({f.low(), GBdd(), 0});
        continue;
      }
      GBdd r = top.r;
      f.set_unary_res(0, mark, r);
      if (f.is_bool()) (!f).set_unary_res(0, mark, r);  // f and not f test the same variables
      done = r;
      stack.pop_back();
    }
  }
  return done;
}

// The support depends on the diagram alone, so the manager's mark is used as it stands, without
// the parameter check that shift and rename need.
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
  // For the support x0 or x2 the walk goes from x0 through its low side to x2, whose low side is a
  // leaf, and gives 2. A constant has no support and gives -1.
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
static GBdd rec_transform(GBdd const& root, int mark, NewIndex new_index, char const* message) {
  struct Frame {
    GBdd f, t;
    int n;
    int stage;  // 0: new, 1: high side done, 2: both sides done
  };
  std::vector<Frame> stack{{root, GBdd(), 0, 0}};
  GBdd done;
  while (!stack.empty()) {
    Frame& top = stack.back();
    GBdd f = top.f;
    if (top.stage == 0) {
      if (f.is_leaf()) {
        done = f;
        stack.pop_back();
        continue;
      }
      GBdd r = f.get_unary_res(0, mark);
      if (!r.is_null()) {
        done = r;
        stack.pop_back();
        continue;
      }
      // The index is mapped on the way down, so a negative one is reported before either side of
      // this node is transformed.
      top.n = new_index(f.index());
      if (top.n < 0) gbdd_internal_error("%s", message);
      top.stage = 1;
      stack.push_back({f.high(), GBdd(), 0, 0});
    } else if (top.stage == 1) {
      top.t = done;
      top.stage = 2;
      stack.push_back({f.low(), GBdd(), 0, 0});
    } else {
      // At this stage top.t holds the transformed high side and done the low side that has just
      // been finished.
      GBdd r = GBdd::make_node(top.n, top.t, done);
      f.set_unary_res(0, mark, r);
      // A mixed node is only ever reached through a regular edge.
      if (f.is_bool() && r.is_bool()) (!f).set_unary_res(0, mark, !r);
      done = r;
      stack.pop_back();
    }
  }
  return done;
}

GBdd GBdd::shift(int d) const {
  if (!root_ok("shift")) return GBdd();
  GBddManager& m = gbdd_manager;
  // Memoised results belong to one offset. A different d takes a new mark, while a repeated d
  // finds what earlier calls left behind.
  if (m.shift_mark < 0 || m.shift_offset != d) {
    m.shift_mark = new_mark();
    m.shift_offset = d;
  }
  // The sum is formed in long long because overflow in int would be undefined. With i = 2147483647
  // and d = 1 it is 2147483648, which becomes negative as a two's complement int and so reaches
  // the negative index test.
  return rec_transform(
      *this, m.shift_mark,
      [d](int i) { return static_cast<int>(static_cast<long long>(i) + d); },
      "GBdd::rec_shift : the shift produces negative index");
}

GBdd GBdd::rename(Renaming p) const {
  if (!root_ok("rename")) return GBdd();
  GBddManager& m = gbdd_manager;
  // The function pointer alone identifies the renaming, so p must give the same answer for an
  // index in every call; otherwise results kept under the old mark would be stale.
  if (m.rename_mark < 0 || m.rename_function != p) {
    m.rename_mark = new_mark();
    m.rename_function = p;
  }
  return rec_transform(*this, m.rename_mark, p,
                       "GBdd::rec_rename : the rename produces negative index");
}

// -------------------------------------------------------------------- sizes

int gbdd_count_nodes(GBddNode* root, int mark) {
  int count = 0;
  // Nodes already carrying mark are skipped, so shared nodes count once, and a second call with
  // the same mark adds just the nodes that are new to it.
  gbdd_visit_unmarked(root, mark, [&count](GBddNode* n) { count += !n->is_leaf(); });
  return count;
}

int GBdd::size() const {
  if (!root_ok("size")) return 0;
  GBddNode* n = node(value_);
  if (n->is_leaf()) return 0;
  return gbdd_count_nodes(n, new_mark());
}

// Mark slot 0 serves complemented edges, slot 1 regular ones.
static int count_signed(Edge root, int mark) {
  int count = 0;
  std::vector<Edge> stack{root};
  while (!stack.empty()) {
    Edge e = stack.back();
    stack.pop_back();
    GBddNode* n = node_of(e);
    if (n->is_leaf()) continue;
    int k = (e & 1) ? 0 : 1;
    GBddNodeCold* c = gbdd_manager.cold_ready(n);
    // A node counts once for each sign it is reached with, which gives the size of the diagram
    // without complement edges. x0 xor x1 has two nodes, but x1 is reached with both signs, so the
    // count is 3.
    if (c->slot_mark[k] == mark && c->slot_value[k] != 0) continue;
    c->slot_mark[k] = mark;
    c->slot_value[k] = 1;
    ++count;
    stack.push_back(then_of(e));
    stack.push_back(else_of(e));
  }
  return count;
}

int GBdd::unsigned_size() const {
  if (!root_ok("unsigned_size")) return 0;
  return count_signed(edge_of(value_), new_dag_mark());
}

// Counts the nodes of the diagram unfolded into a tree, so a shared node counts once for each path
// to it.
unsigned long long GBdd::tree_size() const {
  if (!root_ok("tree_size")) return 0;
  std::unordered_map<GBddNode*, unsigned long long> memo;
  auto known = [&memo](GBddNode* n, unsigned long long& size) {
    if (n->is_leaf()) {
      size = 0;
      return true;
    }
    auto found = memo.find(n);
    if (found == memo.end()) return false;
    size = found->second;
    return true;
  };
  std::vector<GBddNode*> stack{node(value_)};
  while (!stack.empty()) {
    GBddNode* n = stack.back();
    unsigned long long t, e, r;
    // A node can be pushed more than once before it is solved; the later copies are dropped here.
    if (known(n, r)) {
      stack.pop_back();
      continue;
    }
    bool then_known = known(node_of(n->then_edge), t);
    bool else_known = known(node_of(n->else_edge), e);
    if (!then_known || !else_known) {
      // The then side is pushed last and so is solved first. The node itself stays on the stack
      // and is looked at again once both sides are known.
      if (!else_known) stack.push_back(node_of(n->else_edge));
      if (!then_known) stack.push_back(node_of(n->then_edge));
      continue;
    }
    r = ULLONG_MAX;
    // The test is arranged so that it cannot overflow itself. The parity of 64 variables gives
    // exactly 2^64 - 1; with one more variable the size stays at ULLONG_MAX.
    if (t < ULLONG_MAX - e) r = 1 + t + e;
    memo.emplace(n, r);
    stack.pop_back();
  }
  unsigned long long size = 0;
  known(node(value_), size);
  return size;
}

int GBddList::size() const {
  // One mark serves the whole list, so nodes shared between its diagrams count once. For x0 and x1
  // followed by x1, the second cell adds nothing and the size is 2.
  int mark = GBdd::new_mark();
  int count = 0;
  for (GBddList const* cell = this; cell; cell = cell->tail()) {
    GBdd f = cell->head();
    if (!f.is_null() && !f.is_leaf()) count += gbdd_count_nodes(GBdd::node(f.value()), mark);
  }
  return count;
}
