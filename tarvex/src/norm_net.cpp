// Normal form over the base clock: "pre" becomes last of the clock-filtered
// flow, "->" a conditional on the clock's first instant, "current" a
// conditional on the clock's activation, "when" its operand, and a flow on a
// slower clock is bottom while its clock is false.
#include "tarvex/norm_net.h"

#include <utility>

#include "kettar/errors.h"
#include "kettar/int_list.h"
#include "kettar/pty_stream.h"
#include "kettar/symbol_table.h"

// Rewrites the definition of each output, local and assertion into a normal-form graph, caching
// results in per-symbol tables and under keys in the source nodes. Ximpl gives an expression's
// value while its clock is true, Xflow guards that value with the clock, and Xclock and Xinit
// supply the conditions; new nodes come from get_norm_exp. build() runs the steps in a fixed
// order, since the cycle search and the resolving of aliases read the tables that normalise()
// fills. Afterwards norm() and condact() look up a variable's flow and a node's activation
// condition, answering with a box once boxes_ exists.
NormNet::NormNet(SymbolTable* symbols, MinimizeMode mode, int bool_opt)
    : Net(symbols),
      mode_(mode),
      resolve_walks_(0),
      norm_list_(nullptr),
      nb_norm_exps_(0),
      bool_opt_(bool_opt),
      refuse_cycles_(0),
      project_single_results_(0),
      nb_requests_(0),
      clock_key_(take_a_key()),
      impl_key_(take_a_key()),
      flow_key_(take_a_key()),
      classes_(nullptr),
      boxes_(nullptr),
      nb_classes_(1),
      refine_(nullptr) {
  ctr_.init(this);
}

void NormNet::build() {
  Verbose("start normalisation ... ");
  normalise();
  Verbose("done\n");
  // Requests made while folding count too: "if c then x else true" is one request, then "not c"
  // and the OR_n make it 3, of which 2 become nodes.
  if (bool_opt_) Verbose("Bool optimization : %d -> %d nodes\n", nb_requests_, nb_norm_exps_);
  // Wider than the check in through_ref, which sees only cycles made of references alone: "x = x
  // and a" passes there, because the chain stops at the AND_n.
  if (refuse_cycles_) {
    if (int x = instantaneous_cycle()) Error("instantaneous cycle through variable '%s'", symbol(x));
  }
  // Needs impl_ complete: through_ref stops at a variable without an implementation and stores
  // that stopping point in resolved_, where later calls would find it.
  resolve_all_refs();
  switch (mode_) {
    case MINIMIZE:
    case MINIMIZE_B1:
    case MINIMIZE_B2:
      minimize();
      break;
    case NO_MINIMIZE:
      no_minimize();
      break;
    default:
      Error("unknown option");
  }
  build_boxes();
}

// Tables only grow, and they grow together, because the size of init_ stands for that of the
// others. Growth may move their storage, so a reference obtained from table_entry must not be kept
// across a call that can get here.
void NormNet::allocate_tables() {
  size_t n = static_cast<size_t>(symbols()->card()) + 1;
  if (init_.size() >= n) return;
  init_.resize(n, nullptr);
  clock_act_.resize(n, nullptr);
  impl_.resize(n, nullptr);
  flow_.resize(n, nullptr);
  clock_in_progress_.resize(n, 0);
  resolved_.resize(n, nullptr);
  resolve_walk_.resize(n, 0);
}

// The writing access: a symbol added since the last growth gets its slot on demand, while a
// negative one, or one beyond the symbol table, is an internal error.
Exp*& NormNet::table_entry(std::vector<Exp*>& table, int s) {
  if (s < 0 || static_cast<size_t>(s) >= table.size()) allocate_tables();
  if (s < 0 || static_cast<size_t>(s) >= table.size()) IError("NormNet: symbol %d out of range", s);
  return table[s];
}

// The reading access never grows a table; null means out of range as well as not computed yet.
Exp* NormNet::lookup(std::vector<Exp*> const& table, int s) const {
  if (s < 0 || static_cast<size_t>(s) >= table.size()) return nullptr;
  return table[s];
}

// On the base clock both give the same node; on a slower clock flow() is the conditional that
// wraps implementation().
Exp* NormNet::implementation(int x) const { return lookup(impl_, x); }
Exp* NormNet::flow(int x) const { return lookup(flow_, x); }

// No variable needs another one normalised first, since references stay leaves and Xclock builds
// on reference leaves too.
void NormNet::normalise() {
  allocate_tables();
  for (IntList* l = output_list(); l; l = l->tail()) normalise(l->head());
  for (IntList* l = local_list(); l; l = l->tail()) normalise(l->head());
  for (IntList* l = assertion_list(); l; l = l->tail()) normalise(l->head());
}

// A tuple equation with more names than its value has members would project
// past the tuple's type.
void NormNet::check_tuple_member(int x, Exp* def) {
  if (def->kind() != PROJ_n || !def->operand(0)) return;
  // For "(a, b, c) = v" with v a pair, c asks for member 3 > 2 and is refused. The non-tuple case
  // is tested as well because Net::type accepts member 1 of a non-tuple as the value itself.
  EcType* t = type(def->operand(0));
  if (!t || !t->is_tuple())
    Error("NormNet::normalise : '%s' is defined by a tuple equation whose value is not a tuple",
          symbol(x));
  if (def->projection_order() > t->nb_members())
    Error("NormNet::normalise : tuple equation defines '%s' as member %d but the tuple has only "
          "%d members",
          symbol(x), def->projection_order(), t->nb_members());
}

// Uses the declared clock of x, where Xflow uses the inferred one. With x on clock h and h on the
// base clock, impl_ gets Ximpl(def) and flow_ gets "if h then impl else bottom".
void NormNet::normalise(int x) {
  IdentInfo* info = get_ident_info(x);
  if (!info) Error("NormNet::normalise : undeclared variable '%s'", symbol(x));
  Exp* def = info->ec_def();
  if (!def) Error("NormNet::normalise : undefined variable '%s'", symbol(x));
  check_tuple_member(x, def);
  Exp* impl = Ximpl(def);
  table_entry(impl_, x) = impl;
  Exp* c = Xclock(info->clock());
  table_entry(flow_, x) = c == true_exp() ? impl : get_norm_exp(IF_n, c, impl, bottom_exp(), base_clock());
}

// Gives the condition, read on the base clock, for c to be active. With c2 on c1 and c1 on the
// base clock, c2 yields "if c1 then c2 else false", which bool_opt_ folds to "c1 and c2". The
// result is kept in clock_act_, where condact() expects it.
Exp* NormNet::Xclock(int c) {
  if (c == base_clock()) return true_exp();
  Exp*& entry = table_entry(clock_act_, c);
  if (entry) return entry;
  IdentInfo* info = get_ident_info(c);
  if (!info) Error("NormNet::Xclock : undeclared clock '%s'", symbol(c));
  // Only a flow has a reference leaf; an assertion's definition is a source
  // expression, which must never stand in the normal form.
  Exp* ref = info->ec_ref();
  if (!ref) Error("NormNet::Xclock : '%s' cannot be a clock", symbol(c));
  Exp* result;
  if (info->clock() == base_clock()) {
    result = ref;
  } else {
    // Clocks declared on each other would recurse forever.
    if (clock_in_progress_[c]) Error("NormNet::Xclock : cyclic clock '%s'", symbol(c));
    // Set only during the recursion, so a clock shared by several others is no cycle. Indexing
    // afresh each time stays valid if the recursion grows the table.
    clock_in_progress_[c] = 1;
    Exp* outer = Xclock(info->clock());
    clock_in_progress_[c] = 0;
    result = get_norm_exp(IF_n, outer, ref, false_exp(), base_clock());
  }
  // The recursion may have grown the table: index it again.
  table_entry(clock_act_, c) = result;
  return result;
}

// One INIT_n node per clock, shared by the "->" operators on it; the base clock has its own, over
// the constant true.
Exp* NormNet::Xinit(int c) {
  if (Exp* e = lookup(init_, c)) return e;
  Exp* act = Xclock(c);
  Exp* result = get_norm_exp(INIT_n, act, base_clock());
  table_entry(init_, c) = result;
  return result;
}

namespace {

// Must agree with the kinds computeXimpl returns unchanged. ECREF_n being a leaf keeps the walk
// inside one equation, so "x = 0 -> pre x" ends.
bool is_leaf_kind(ExpNature k) { return k == CONST_n || k == INPUT_n || k == ECREF_n || k == MODELREF_n; }

// Number of operands whose implementation the normal form of e reads.
int needed_operands(Exp* e) {
  if (is_leaf_kind(e->kind())) return 0;
  // The second operand only names the clock; Net::clock reads it, the normal form does not.
  if (e->kind() == WHEN_n) return 1;
  return e->arity();
}

// Such a call has a plain type, so the PROJ_n with member 1 put around it by computeXimpl gets
// that same type from Net::type.
bool is_single_result_proc(Net* net, int function) {
  FuncInfo* f = net->get_func_info(function);
  return f && f->is_proc() && f->outputs_type() && !f->outputs_type()->is_tuple();
}

}  // namespace

// Iterative post-order, so that a long chain of operators in one equation
// does not exhaust the C stack. The clocks and first-instant flags a node
// builds on are asked for before its operands, in the order in which the
// node's normal form reads them.
Exp* NormNet::Ximpl(Exp* e) {
  if (void* memo = e->get_ptr_info(impl_key_)) return static_cast<Exp*>(memo);
  // The flag tells whether the node was expanded: the first visit pushes its operands, the second
  // computes it.
  std::vector<std::pair<Exp*, bool>> stack;
  stack.emplace_back(e, false);
  while (!stack.empty()) {
    Exp* t = stack.back().first;
    // A node used twice can be stacked twice; the later copy finds the memo and is dropped.
    if (t->get_ptr_info(impl_key_)) {
      stack.pop_back();
      continue;
    }
    if (!stack.back().second) {
      stack.back().second = true;
      ExpNature k = t->kind();
      if (k == PRE_n) {
        // Called for its effect, here and in the branches below: it creates the condition and its
        // clock_act_ entry before the operands' nodes.
        Xclock(clock(t->operand(0)));
      } else if (k == CURRENT_n) {
        int ca = clock(t->operand(0));
        if (ca != base_clock() && !get_ident_info(ca))
          Error("NormNet::Ximpl : 'current' of a flow on the undeclared clock '%s'", symbol(ca));
        Xclock(clock(t));
        Xclock(ca);
      } else if (k == ARROW_n) {
        int clk = clock(t);
        Xclock(clk);
        Xinit(clk);
      } else if (!is_leaf_kind(k) && k != WHEN_n) {
        Xclock(clock(t));
      }
      int n = needed_operands(t);
      // Pushed last to first, so that operand 0 is on top and is normalised first.
      for (int i = n - 1; i >= 0; i--)
        if (!t->operand(i)->get_ptr_info(impl_key_)) stack.emplace_back(t->operand(i), false);
      continue;
    }
    stack.pop_back();
    // The operands now have their memo, so the Ximpl and Xflow calls inside computeXimpl return
    // without walking down again.
    t->put_info(impl_key_, computeXimpl(t));
  }
  return static_cast<Exp*>(e->get_ptr_info(impl_key_));
}

Exp* NormNet::Xflow(Exp* e) {
  if (void* memo = e->get_ptr_info(flow_key_)) return static_cast<Exp*>(memo);
  Exp* result = computeXflow(e);
  e->put_info(flow_key_, result);
  return result;
}

Exp* NormNet::computeXflow(Exp* e) {
  Exp* c = Xclock(clock(e));
  Exp* impl = Ximpl(e);
  if (c == true_exp()) return impl;
  return get_norm_exp(IF_n, c, impl, bottom_exp(), base_clock());
}

Exp* NormNet::computeXimpl(Exp* e) {
  ExpNature k = e->kind();
  switch (k) {
    case CONST_n:
    case INPUT_n:
    case ECREF_n:
    case MODELREF_n:
      return e;
    case PRE_n:
      // Takes the guarded flow, so that instants where the operand's clock is false show as
      // bottom. The node is put on the base clock whatever the clock of e.
      return get_norm_exp(LAST_n, Xflow(e->operand(0)), base_clock());
    case CURRENT_n: {
      Exp* a = e->operand(0);
      int ca = clock(a);
      if (ca != base_clock() && !get_ident_info(ca))
        Error("NormNet::Ximpl : 'current' of a flow on the undeclared clock '%s'", symbol(ca));
      int clk = clock(e);
      Xclock(clk);
      Exp* act = Xclock(ca);
      Exp* impl = Ximpl(a);
      Exp* last = get_norm_exp(LAST_n, Xflow(a), base_clock());
      // For a on h and h on the base clock: "if h then a else last(flow of a)", itself on the base
      // clock.
      return get_norm_exp(IF_n, act, impl, last, clk);
    }
    case ARROW_n: {
      int clk = clock(e);
      Xclock(clk);
      Exp* first = Xinit(clk);
      Exp* a = Ximpl(e->operand(0));
      Exp* b = Ximpl(e->operand(1));
      return get_norm_exp(IF_n, first, a, b, clk);
    }
    case WHEN_n:
      return Ximpl(e->operand(0));
    case CALL_n: {
      if (e->arity() != 1) IError("net_norm::Ximpl: bad CALL_n arity\n");
      int clk = clock(e);
      Xclock(clk);
      Exp* a = Ximpl(e->operand(0));
      Exp* call = get_norm_exp(CALL_n, a, e->function_ident(), clk);
      if (project_single_results_ && is_single_result_proc(this, e->function_ident()))
        return get_norm_exp(PROJ_n, call, 1, clk);
      return call;
    }
    default: {
      int clk = clock(e);
      Xclock(clk);
      int n = e->arity();
      std::vector<Exp*> ops(n > 0 ? n : 1);
      for (int i = 0; i < n; i++) ops[i] = Ximpl(e->operand(i));
      return get_norm_exp(k, n, e->special_info(), ops.data(), clk);
    }
  }
}

// The other overloads end here. No equal node is searched for, so two equal requests that do not
// fold give two nodes, both in class 1. A folded result may be an existing operand, which keeps
// the clock recorded for it earlier.
Exp* NormNet::get_norm_exp(ExpNature k, int n, int number, Exp** ops, int clock) {
  nb_requests_++;
  if (bool_opt_) {
    if (Exp* folded = get_norm_bool(k, n, ops, clock)) return folded;
  }
  nb_norm_exps_++;
  Exp* e = new Exp();
  e->set_kind(k);
  e->set_operands(n, ops);
  e->set_special(number);
  e->set_class(1);
  norm_list_ = new ExpSet(e, norm_list_);
  e->put_int_info(clock_key_, clock);
  return e;
}

Exp* NormNet::get_norm_exp(ExpNature k, Exp* a, int clock) {
  Exp* ops[1] = {a};
  return get_norm_exp(k, 1, 0, ops, clock);
}

Exp* NormNet::get_norm_exp(ExpNature k, Exp* a, Exp* b, int clock) {
  Exp* ops[2] = {a, b};
  return get_norm_exp(k, 2, 0, ops, clock);
}

Exp* NormNet::get_norm_exp(ExpNature k, Exp* a, Exp* b, Exp* c, int clock) {
  Exp* ops[3] = {a, b, c};
  return get_norm_exp(k, 3, 0, ops, clock);
}

// The first int is the special value, a member number for PROJ_n or a function symbol for CALL_n.
// With a single int after the operand, the overload without it is chosen and the int is the clock.
Exp* NormNet::get_norm_exp(ExpNature k, Exp* a, int number, int clock) {
  Exp* ops[1] = {a};
  return get_norm_exp(k, 1, number, ops, clock);
}

// Null means nothing to fold. Constants are recognised by address, as the nodes true_exp() and
// false_exp(). Rewritten forms go through get_norm_exp again and may fold further.
Exp* NormNet::get_norm_bool(ExpNature k, int n, Exp** ops, int clock) {
  Exp* t = true_exp();
  Exp* f = false_exp();
  Exp* a = n > 0 ? ops[0] : nullptr;
  Exp* b = n > 1 ? ops[1] : nullptr;
  switch (k) {
    case NOT_n:
      if (a == t) return f;
      if (a == f) return t;
      return nullptr;
    case AND_n:
      if (a == t) return b;
      if (b == f) return b;
      if (a == f) return a;
      if (b == t) return a;
      return nullptr;
    case OR_n:
      if (a == t) return a;
      if (b == f) return a;
      if (a == f) return b;
      if (b == t) return b;
      return nullptr;
    case XOR_n:
    case NEQ_n:
      if (type(a) != bool_type()) return nullptr;
      if (a == f) return b;
      if (b == f) return a;
      if (a == t) return get_norm_exp(NOT_n, b, clock);
      if (b == t) return get_norm_exp(NOT_n, a, clock);
      return nullptr;
    case IMPL_n:
      if (a == t) return b;
      if (b == t) return b;
      // One rewrite serves both cases: with a false, "not a" folds to true; with b false, "a =>
      // false" is "not a".
      if (a == f || b == f) return get_norm_exp(NOT_n, a, clock);
      return nullptr;
    case EQUAL_n:
      if (type(a) != bool_type()) return nullptr;
      if (a == t) return b;
      if (b == t) return a;
      if (a == f) return get_norm_exp(NOT_n, b, clock);
      if (b == f) return get_norm_exp(NOT_n, a, clock);
      return nullptr;
    case IF_n: {
      Exp* c = ops[0];
      Exp* then_e = ops[1];
      Exp* else_e = ops[2];
      // A clock guard must stay a conditional: without this test "if c then true else bottom"
      // would become "c or bottom".
      if (else_e == bottom_exp()) return nullptr;
      if (c == t) return then_e;
      if (c == f) return else_e;
      if (then_e == t) return get_norm_exp(OR_n, c, else_e, clock);
      // "if c then false else true" asks for "(not c) and true", which folds on to "not c".
      if (then_e == f) return get_norm_exp(AND_n, get_norm_exp(NOT_n, c, clock), else_e, clock);
      if (else_e == t) return get_norm_exp(OR_n, get_norm_exp(NOT_n, c, clock), then_e, clock);
      if (else_e == f) return get_norm_exp(AND_n, c, then_e, clock);
      return nullptr;
    }
    default:
      return nullptr;
  }
}

// Alias chains are memoised per variable, so that a long chain costs its
// length once; a chain that comes back to a variable is a definition cycle.
Exp* NormNet::through_ref(Exp* e) {
  if (e->kind() != ECREF_n) return e;
  // A fresh number per call makes old marks in resolve_walk_ stale without clearing them.
  int walk = ++resolve_walks_;
  std::vector<int> chain;
  Exp* cur = e;
  while (cur && cur->kind() == ECREF_n) {
    int x = cur->ident();
    // Only outputs and locals are ever resolved, so a known entry needs no
    // second look at the record.
    if (Exp* known = lookup(resolved_, x)) {
      cur = known;
      break;
    }
    IdentInfo* info = get_ident_info(x);
    if (!info || (info->ident_mode() != OUTPUT && info->ident_mode() != LOCAL))
      IError("file 'net_norm':\nNormNet::through_ref (%s) 'ECREF_n' must be OUTPUT or LOCAL\n",
             symbol(x));
    Exp* impl = lookup(impl_, x);
    if (!impl) break;  // not normalised yet: the leaf stands for itself
    if (resolve_walk_[x] == walk)
      Error("NormNet::through_ref : definition cycle through variable '%s'", symbol(x));
    resolve_walk_[x] = walk;
    chain.push_back(x);
    cur = impl;
  }
  // For x = y, y = z and z = e, resolving x stores e for x, y and z alike.
  for (int x : chain) resolved_[x] = cur;
  return cur;
}

// Depth-first over the normal forms, iterative so that long chains of
// equations do not exhaust the C stack. A reference leads to the variable's
// implementation; a memory (LAST_n, INIT_n) reads only earlier reactions and
// ends the path. A node met again while it is still on the path closes a
// cycle; a reference leaf stands for its variable, so that variable is on it.
int NormNet::instantaneous_cycle() {
  // New keys for each search, so marks left by an earlier one do not count.
  int on_path = take_a_key();
  int done = take_a_key();
  struct Frame {
    Exp* e;
    int next;
  };
  std::vector<Frame> path;
  auto successor = [this](Exp* e, int i) -> Exp* {
    switch (e->kind()) {
      case LAST_n:
      case INIT_n:
      case CONST_n:
      case INPUT_n:
        return nullptr;
      case ECREF_n:
        return i == 0 ? lookup(impl_, e->ident()) : nullptr;
      default:
        return i < e->arity() ? e->operand(i) : nullptr;
    }
  };
  auto from = [&](Exp* root) -> int {
    if (!root || root->marked(done)) return 0;
    root->mark(on_path);
    path.push_back({root, 0});
    while (!path.empty()) {
      // The push_back below may move the frames, so top.next is advanced before it and top is not
      // used after.
      Frame& top = path.back();
      int arity = top.e->kind() == ECREF_n ? 1 : top.e->arity();
      if (top.next >= arity) {
        top.e->mark(done);
        path.pop_back();
        continue;
      }
      Exp* next = successor(top.e, top.next++);
      // Finished nodes keep their on_path mark, so done has to be tested first; otherwise a node
      // merely shared by two paths would look like a cycle.
      if (!next || next->marked(done)) continue;
      if (next->marked(on_path)) {
        if (next->kind() == ECREF_n) return next->ident();
        // The cycle is the path from next up; every cycle of normal forms
        // passes through a reference.
        for (size_t k = path.size(); k-- > 0 && path[k].e != next;)
          if (path[k].e->kind() == ECREF_n) return path[k].e->ident();
        IError("NormNet::instantaneous_cycle: a cycle through no variable");
      }
      next->mark(on_path);
      path.push_back({next, 0});
    }
    return 0;
  };
  IntList* lists[] = {output_list(), local_list(), assertion_list()};
  // Starting from the flows searches the clock conditions as well as the values; 0 stands for no
  // cycle.
  for (IntList* list : lists)
    for (IntList* l = list; l; l = l->tail())
      if (int x = from(flow(l->head()))) return x;
  return 0;
}

// Run for its effects: resolved_ is filled, and an alias cycle such as x = y, y = x is reported.
void NormNet::resolve_all_refs() {
  for (IntList* l = output_list(); l; l = l->tail())
    if (Exp* f = flow(l->head())) through_ref(f);
  for (IntList* l = local_list(); l; l = l->tail())
    if (Exp* f = flow(l->head())) through_ref(f);
  for (IntList* l = assertion_list(); l; l = l->tail())
    if (Exp* f = flow(l->head())) through_ref(f);
}

Exp* NormNet::norm(int x) {
  Exp* f = flow(x);
  if (f) {
    Exp* r = through_ref(f);
    // Classes count from 1 and boxes_ from 0; class 0 marks a node without a class, which is
    // returned itself.
    if (r->get_class() != 0 && boxes_) return boxes_[r->get_class() - 1];
    return r;
  }
  IdentInfo* info = get_ident_info(x);
  return info ? info->ec_def() : nullptr;
}

int NormNet::norm_clock(Exp* e) const { return e->get_int_info(clock_key_); }

Exp* NormNet::condact(Exp* e) {
  int c = norm_clock(e);
  if (c == base_clock()) return true_exp();
  Exp* act = lookup(clock_act_, c);
  // A node's clock must have been through Xclock before; that is why computeXimpl calls it even
  // where it drops the result.
  if (!act) IError("NormNet::condact: unexpected case\n");
  Exp* r = through_ref(act);
  if (r->get_class() != 0 && boxes_) return boxes_[r->get_class() - 1];
  return r;
}

void NormNet::print() {
  PtyStream out(80);
  out.put("\n***********NORMALISATION\n");
  out.put("OUTPUTS :");
  out.cr();
  for (IntList* l = output_list(); l; l = l->tail()) {
    out.put("%s", symbol(l->head()));
    out.put(" = ");
    if (Exp* f = flow(l->head())) f->print_def(&out, symbols());
    out.cr();
  }
  out.put("LOCALS :");
  out.cr();
  // Locals are shown by their implementation, without the clock guard that outputs and assertions
  // include.
  for (IntList* l = local_list(); l; l = l->tail()) {
    out.put("%s", symbol(l->head()));
    out.put(" = ");
    if (Exp* i = implementation(l->head())) i->print_def(&out, symbols());
    out.cr();
  }
  out.put("ASSERTIONS :");
  out.cr();
  for (IntList* l = assertion_list(); l; l = l->tail()) {
    out.put("assert ");
    if (Exp* f = flow(l->head())) f->print_def(&out, symbols());
    out.cr();
  }
}
