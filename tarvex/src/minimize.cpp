// Minimisation by partition refinement: classes of normal expressions are
// split until every member of a class has the representative's operator,
// clock and operand classes; then one shared box is built per class.
//
// The refinement visits the classes in the order of the plain loop (class 1
// to the last, again from 1 after a pass that split something) but skips the
// classes that cannot split: a class is looked at again only when an operand
// of one of its members changed class, and then only those members are
// compared with the representative, unless the representative itself was
// touched. The splits, their order and so the class numbers and
// representatives are those of the plain loop, without its quadratic cost
// on long chains such as shift registers.
#include <algorithm>
#include <cstdio>
#include <set>
#include <vector>

#include "kettar/errors.h"
#include "tarvex/norm_net.h"

struct NormNet::Refinement {
  // Normal expressions by creation number; each carries its number under
  // the index key.
  std::vector<Exp*> exps;
  int index_key = 0;
  // Normal expressions that read each one (after resolving references).
  std::vector<std::vector<int>> parents;
  // Per class (from 1, at position class - 1): members in chain order,
  // possibly with entries that have since left the class.
  std::vector<std::vector<int>> chain;
  std::vector<int> alive;
  std::vector<char> full;
  std::vector<std::vector<int>> touched;
  // Per expression: its position in its class's chain.
  std::vector<int> pos;
  std::vector<int> seen;
  int seen_walk = 0;
  std::set<int> dirty;
  // Classes of the initial partition, whose chains hold the cells.
  int initial = 0;

  int index(Exp* e) const { return e->get_int_info(index_key) - 1; }
};

NormNet::~NormNet() { delete refine_; }

ExpSet* NormNet::class_members(int i) const {
  if (!classes_ || i < 1 || i > nb_classes_) return nullptr;
  return classes_[i - 1];
}

Exp* NormNet::box(int i) const {
  if (!boxes_ || i < 1 || i > nb_classes_) return nullptr;
  return boxes_[i - 1];
}

void NormNet::init_classes() {
  if (!norm_list_) {
    nb_classes_ = 0;
    return;
  }
  nb_classes_ = 0;
  classes_ = new ExpSet*[nb_norm_exps_];
  int by_kind[NB_EXP_NATURES] = {0};
  ExpSet* cell = norm_list_;
  while (cell) {
    ExpSet* next = cell->next;
    Exp* e = through_ref(cell->exp);
    int k = e->kind();
    if (by_kind[k]) {
      cell->next = classes_[by_kind[k] - 1];
      classes_[by_kind[k] - 1] = cell;
    } else {
      nb_classes_++;
      cell->next = nullptr;
      classes_[nb_classes_ - 1] = cell;
      by_kind[k] = nb_classes_;
    }
    cell->exp->set_class(by_kind[k]);
    cell = next;
  }
  norm_list_ = nullptr;
}

void NormNet::init_classes_0() {
  if (!norm_list_) {
    nb_classes_ = 0;
    return;
  }
  classes_ = new ExpSet*[nb_norm_exps_];
  classes_[0] = norm_list_;
  for (ExpSet* c = norm_list_; c; c = c->next) c->exp->set_class(1);
  nb_classes_ = 1;
  norm_list_ = nullptr;
}

int NormNet::exp_nature_cmp(Exp* a, Exp* b) {
  a = through_ref(a);
  b = through_ref(b);
  if (a->kind() != b->kind()) return 0;
  if (a->kind() == PROJ_n || a->kind() == CALL_n) {
    if (a->special_info() != b->special_info()) return 0;
    if (a->kind() == CALL_n &&
        (is_unsafe_func_id(a->special_info()) || is_unsafe_func_id(b->special_info())))
      return 0;
  }
  return a->arity() == b->arity() ? 1 : 0;
}

int NormNet::exp_cmp(Exp* a, Exp* b, int k) {
  a = through_ref(a);
  b = through_ref(b);
  int ca = a->get_class();
  int cb = b->get_class();
  if (ca == 0 || cb == 0) return a == b ? 1 : 0;
  if (ca > nb_classes_) ca = k;
  if (cb > nb_classes_) cb = k;
  return ca == cb ? 1 : 0;
}

int NormNet::exp_bisim(Exp* a, Exp* b, int k) {
  if (!exp_nature_cmp(a, b)) return 0;
  if (norm_clock(a) != norm_clock(b)) return 0;
  switch (a->kind()) {
    case AND_n:
    case OR_n:
    case XOR_n:
    case EQUAL_n:
    case NEQ_n:
    case PLUS_n:
    case TIMES_n:
      if (exp_cmp(a->operand(0), b->operand(0), k) && exp_cmp(a->operand(1), b->operand(1), k))
        return 1;
      return exp_cmp(a->operand(1), b->operand(0), k) && exp_cmp(a->operand(0), b->operand(1), k);
    default:
      for (int i = 0; i < a->arity(); i++)
        if (!exp_cmp(a->operand(i), b->operand(i), k)) return 0;
      return 1;
  }
}

void NormNet::start_refinement() {
  delete refine_;
  refine_ = new Refinement;
  Refinement& R = *refine_;
  R.index_key = take_a_key();
  R.initial = nb_classes_;
  int n = 0;
  for (int i = 0; i < nb_classes_; i++)
    for (ExpSet* c = classes_[i]; c; c = c->next) n++;
  R.exps.reserve(n);
  R.pos.assign(n, 0);
  R.seen.assign(n, 0);
  R.parents.assign(n, {});
  R.chain.assign(nb_classes_, {});
  R.alive.assign(nb_classes_, 0);
  R.full.assign(nb_classes_, 1);
  R.touched.assign(nb_classes_, {});
  for (int i = 0; i < nb_classes_; i++) {
    for (ExpSet* c = classes_[i]; c; c = c->next) {
      int idx = static_cast<int>(R.exps.size());
      R.exps.push_back(c->exp);
      c->exp->put_int_info(R.index_key, idx + 1);
      R.pos[idx] = static_cast<int>(R.chain[i].size());
      R.chain[i].push_back(idx);
    }
    R.alive[i] = static_cast<int>(R.chain[i].size());
    R.dirty.insert(i + 1);
  }
  for (int idx = 0; idx < n; idx++) {
    Exp* e = R.exps[idx];
    for (int j = 0; j < e->arity(); j++) {
      Exp* op = through_ref(e->operand(j));
      if (op->get_class() == 0) continue;
      int o = R.index(op);
      if (o >= 0) R.parents[o].push_back(idx);
    }
  }
}

// The chains become ExpSet chains again, reusing the cells in chain order.
void NormNet::end_refinement(int count) {
  Refinement& R = *refine_;
  std::vector<ExpSet*> cells(R.exps.size(), nullptr);
  for (int i = 0; i < R.initial; i++)
    for (ExpSet* c = classes_[i]; c;) {
      ExpSet* next = c->next;
      cells[R.index(c->exp)] = c;
      c = next;
    }
  for (int i = 0; i < count; i++) {
    ExpSet* head = nullptr;
    ExpSet* tail = nullptr;
    for (int idx : R.chain[i]) {
      if (R.exps[idx]->get_class() != i + 1) continue;
      ExpSet* c = cells[idx];
      c->next = nullptr;
      if (tail)
        tail->next = c;
      else
        head = c;
      tail = c;
    }
    classes_[i] = head;
  }
  delete refine_;
  refine_ = nullptr;
}

// One split of class k: members not bisimilar to the representative (the
// first of the chain) move, in reverse chain order, to a new class. With
// full unset only the touched members are compared.
int NormNet::refine_class(int k, bool full) {
  Refinement& R = *refine_;
  std::vector<int>& chain = R.chain[k - 1];
  int rep = chain[0];
  std::vector<int> candidates;
  if (full) {
    for (size_t i = 1; i < chain.size(); i++)
      if (R.exps[chain[i]]->get_class() == k) candidates.push_back(chain[i]);
  } else {
    int walk = ++R.seen_walk;
    for (int m : R.touched[k - 1])
      if (m != rep && R.exps[m]->get_class() == k && R.seen[m] != walk) {
        R.seen[m] = walk;
        candidates.push_back(m);
      }
    std::sort(candidates.begin(), candidates.end(),
              [&R](int a, int b) { return R.pos[a] < R.pos[b]; });
  }
  R.full[k - 1] = 0;
  R.touched[k - 1].clear();
  R.dirty.erase(k);

  int fresh = nb_classes_ + 1;
  Exp* r = R.exps[rep];
  std::vector<int> moved;
  for (int m : candidates) {
    if (!exp_bisim(R.exps[m], r, k)) {
      R.exps[m]->set_class(fresh);
      moved.push_back(m);
    }
  }
  if (moved.empty()) return 0;

  std::vector<int> fresh_chain(moved.rbegin(), moved.rend());
  for (size_t i = 0; i < fresh_chain.size(); i++) R.pos[fresh_chain[i]] = static_cast<int>(i);
  R.alive[k - 1] -= static_cast<int>(moved.size());
  if (chain.size() > 2 * static_cast<size_t>(R.alive[k - 1]) + 16) {
    std::vector<int> kept;
    kept.reserve(R.alive[k - 1]);
    for (int m : chain)
      if (R.exps[m]->get_class() == k) {
        R.pos[m] = static_cast<int>(kept.size());
        kept.push_back(m);
      }
    chain.swap(kept);
  }
  R.chain.push_back(std::move(fresh_chain));
  R.alive.push_back(static_cast<int>(moved.size()));
  R.full.push_back(1);
  R.touched.emplace_back();
  R.dirty.insert(fresh);
  for (int m : moved)
    for (int p : R.parents[m]) {
      int c = R.exps[p]->get_class();
      R.touched[c - 1].push_back(p);
      if (R.chain[c - 1][0] == p) R.full[c - 1] = 1;
      R.dirty.insert(c);
    }
  return 1;
}

// Outside minimize() each call sets the refinement up and takes it down;
// as in the loop, the caller raises the class count after a split.
int NormNet::bary_split(int k) {
  bool own = refine_ == nullptr;
  if (own) start_refinement();
  int result = refine_class(k, true);
  if (own) end_refinement(nb_classes_ + result);
  return result;
}

int NormNet::split(int k) { return bary_split(k); }

void NormNet::minimize() {
  Verbose("start minimal network generation .");
  init_classes();
  start_refinement();
  Refinement& R = *refine_;
  int k = 1;
  bool changed = false;
  for (;;) {
    auto next = R.dirty.lower_bound(k);
    if (next == R.dirty.end()) {
      if (!changed) break;
      Verbose(".");
      changed = false;
      k = 1;
      continue;
    }
    k = *next;
    if (refine_class(k, R.full[k - 1] != 0)) {
      nb_classes_++;
      changed = true;
      VerboseWheel(100);
    }
    k++;
  }
  end_refinement(nb_classes_);
  Verbose(" done (%d -> %d nodes)\n", nb_norm_exps_, nb_classes_);
}

void NormNet::no_minimize() {
  if (!norm_list_) {
    nb_classes_ = 0;
    return;
  }
  classes_ = new ExpSet*[nb_norm_exps_];
  nb_classes_ = 0;
  ExpSet* cell = norm_list_;
  while (cell) {
    ExpSet* next = cell->next;
    cell->next = nullptr;
    classes_[nb_classes_++] = cell;
    cell->exp->set_class(nb_classes_);
    cell = next;
  }
  norm_list_ = nullptr;
  Verbose("no network minimization (%d nodes)\n", nb_classes_);
}

void NormNet::build_boxes() {
  if (nb_classes_ <= 0) return;
  boxes_ = new Exp*[nb_classes_];
  for (int i = 0; i < nb_classes_; i++) boxes_[i] = ctr_.getabox();
  std::vector<Exp*> ops;
  for (int i = 0; i < nb_classes_; i++) {
    Exp* r = classes_[i]->exp;
    type(r);
    Exp* b = boxes_[i];
    ctr_.update(b, r);
    int n = r->arity();
    ops.assign(n > 0 ? n : 1, nullptr);
    for (int j = 0; j < n; j++) {
      Exp* op = through_ref(r->operand(j));
      ops[j] = op->get_class() == 0 ? op : boxes_[op->get_class() - 1];
    }
    b->set_operands(n, ops.data());
    ctr_.put_in_hash_tab(b);
  }
}

void NormNet::print_class_op(Exp* e) {
  if (e->get_class() != 0)
    printf("@%d", e->get_class());
  else
    printf("%s", symbol(e->ident()));
}

void NormNet::print_class(Exp* e) {
  int k = e->kind();
  if (k >= PRE_n && k <= INIT_n) {
    printf("%s(", opkey(k));
    print_class_op(e->operand(0));
    printf(")");
  } else if (k >= ARROW_n && k <= POWER_n) {
    printf("(");
    print_class_op(e->operand(0));
    printf(")%s(", opkey(k));
    print_class_op(e->operand(1));
    printf(")");
  } else if (k >= TUPLE_n && k <= EXACTONE) {
    printf("%s(", opkey(k));
    for (int i = 0; i < e->arity(); i++) {
      if (i) printf(", ");
      print_class_op(e->operand(i));
    }
    printf(")");
  } else if (k == IF_n) {
    printf(" if (");
    print_class_op(e->operand(0));
    printf(") then (");
    print_class_op(e->operand(1));
    printf(") else (");
    print_class_op(e->operand(2));
    printf(")");
  } else if (k == PROJ_n) {
    printf("proj_%d(", e->projection_order());
    print_class_op(e->operand(0));
    printf(")");
  } else if (k == CALL_n) {
    printf("%s(", symbol(e->function_ident()));
    Exp* arg = e->operand(0);
    if (arg->kind() == TUPLE_n) {
      for (int i = 0; i < arg->arity(); i++) {
        if (i) printf(", ");
        print_class_op(arg->operand(i));
      }
    } else {
      print_class_op(arg);
    }
    printf(")");
  } else {
    IError("file 'net_norm':\nNormNet::print_class '%s' is not implemented\n", nodekey(k));
  }
}

void NormNet::print_classes() {
  for (int i = 1; i <= nb_classes_; i++) {
    printf("classe @%d <=> ", i);
    ExpSet* c = class_members(i);
    if (c) print_class(through_ref(c->exp));
    printf("\n");
  }
}
