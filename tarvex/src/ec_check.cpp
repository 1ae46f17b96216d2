// The type and clock check of a program just read. The network infers a
// node's type from its first operand and its clock from its first operand
// not made of constants alone, so a program that breaks the typing or the
// clocking would be compiled or run with wrong values: it is refused here,
// before any reader of the program sees it.
//
// The check keeps its results in a table of its own. Once the program is
// accepted, an expression of constants alone takes the clock of where it
// stands: a memory on a slower clock is rebuilt over constants sampled on
// that clock, so that its first instant is that clock's, and the root of a
// definition of constants without a memory takes its variable's clock.
// Nothing else is written.
#include <string>
#include <unordered_map>
#include <vector>

#include "ec_reader.h"
#include "kettar/errors.h"
#include "kettar/int_list.h"
#include "tarvex/net.h"

namespace {

// What a node gives: a type (a tuple type for a procedure's results; null
// for nil and bottom, which stand in a flow of any type) and a clock
// symbol, or ANY_CLOCK for an expression made of constants alone, with
// whether it holds a "->" or a "pre".
struct Flow {
  EcType* type;
  int clock;
  int memory = 0;
};

// An expression made of constants alone is present at every instant: it
// takes the clock of where it stands.
int const ANY_CLOCK = -2;

class ProgramCheck {
 public:
  explicit ProgramCheck(Net* net) : net_(net) {}

  void run() {
    for (IntIterator it(net_->usr_const_list()); int c = it();) declaration(c);
    check_function_list(net_->usr_func_list());
    check_function_list(net_->usr_proc_list());
    for (IntIterator it(net_->input_list()); int x = it();) declaration(x);
    for (IntIterator it(net_->output_list()); int x = it();) declaration(x);
    for (IntIterator it(net_->local_list()); int x = it();) declaration(x);
    for (IntIterator it(net_->output_list()); int x = it();) definition(x);
    for (IntIterator it(net_->local_list()); int x = it();) definition(x);
    int n = 0;
    for (IntIterator it(net_->assertion_list()); int a = it();) assertion(a, ++n);
    sample_constant_memories();
  }

 private:
  // ------------------------------------------------------------ messages

  [[noreturn]] void type_error(std::string const& what) {
    Error("type error in %s: %s", where_.c_str(), what.c_str());
  }

  [[noreturn]] void clock_error(std::string const& what) {
    Error("clock error in %s: %s", where_.c_str(), what.c_str());
  }

  std::string quoted(int symbol) const { return "'" + std::string(net_->symbol(symbol)) + "'"; }

  std::string type_text(EcType* t) const {
    if (!t->is_tuple()) return net_->symbol(t->name());
    std::string text = "(";
    for (IntList* c = t->names(); c; c = c->tail()) {
      text += net_->symbol(c->head());
      if (c->tail()) text += ", ";
    }
    return text + ")";
  }

  std::string clock_text(int clock) const {
    return clock == net_->base_clock() ? "the base clock" : "clock " + quoted(clock);
  }

  static std::string operator_text(Exp* e) {
    if (e->kind() == IF_n) return "'if'";
    return "'" + std::string(opkey(e->kind())) + "'";
  }

  // -------------------------------------------------------- declarations

  int is_declared_type(EcType* t) const {
    return t == net_->bool_type() || t == net_->int_type() || t == net_->real_type() || t->is_extern();
  }

  // The named type of that name, null when none was ever made.
  EcType* named_type(int name) const {
    for (EcType* t = net_->type_list(); t; t = t->next())
      if (!t->is_tuple() && t->name() == name) return t;
    return nullptr;
  }

  int is_declared_type_name(int name) const {
    EcType* t = named_type(name);
    return t && is_declared_type(t);
  }

  void check_function_list(IntList* functions) {
    for (IntIterator it(functions); int f = it();) {
      FuncInfo* info = net_->get_func_info(f);
      where_ = "the declaration of " + quoted(f);
      for (IntList* params : {info->inputs(), info->outputs()}) {
        for (IntList* c = params; c && c->tail(); c = c->tail()->tail()) {
          int type_name = c->tail()->head();
          if (!is_declared_type_name(type_name)) type_error("undeclared type " + quoted(type_name));
        }
      }
    }
  }

  // The declared type must exist, and the clock must be a boolean flow
  // whose own clocks lead to the base clock.
  void declaration(int x) {
    IdentInfo* info = net_->get_ident_info(x);
    where_ = "the declaration of " + quoted(x);
    if (!is_declared_type(info->type())) type_error("undeclared type " + quoted(info->type()->name()));
    std::vector<int> seen;
    for (int c = info->clock(); c != net_->base_clock();) {
      IdentInfo* clock = net_->get_ident_info(c);
      if (!clock) clock_error("undeclared clock " + quoted(c));
      if (!clock->ec_ref() || clock->ident_mode() == USR_CONST) clock_error(quoted(c) + " is not a flow");
      if (clock->type() != net_->bool_type())
        clock_error("a bool clock expected, " + quoted(c) + " of type " + type_text(clock->type()) +
                    " found");
      for (int s : seen)
        if (s == c) clock_error("clocks in a cycle through " + quoted(c));
      seen.push_back(c);
      c = clock->clock();
    }
  }

  // ---------------------------------------------------------- definitions

  void definition(int x) {
    IdentInfo* info = net_->get_ident_info(x);
    Exp* def = info->ec_def();
    if (!def) return;  // reported as undefined by the normal form
    where_ = "the definition of " + quoted(x);
    Flow f = def->kind() == PROJ_n && info->tuple_linked()
                 ? tuple_member(def, IntList::length(info->tuple_linked()))
                 : check(def);
    if (f.type && f.type != info->type())
      type_error(type_text(info->type()) + " expected, " + type_text(f.type) + " found");
    if (f.clock != ANY_CLOCK && f.clock != info->clock() && !is_faster(f.clock, info->clock()))
      clock_error(clock_text(info->clock()) + " expected, " + clock_text(f.clock) + " found");
    if (f.clock == ANY_CLOCK) defined_constants_.push_back({x, f.memory});
  }

  // 1 when clock c2 is a clock of c1's, at any depth: a flow on c1 is
  // present whenever c2 is, and the declaration samples it.
  int is_faster(int c1, int c2) const {
    for (int c = c2; c != net_->base_clock();) {
      c = net_->get_ident_info(c)->clock();
      if (c == c1) return 1;
    }
    return 0;
  }

  // One variable of a tuple equation: member k of a call's results, which
  // must have as many members as the equation has names.
  Flow tuple_member(Exp* def, int nb_names) {
    Exp* value = def->operand(0);
    if (value->kind() == TUPLE_n) type_error("a tuple where no call takes it");
    Flow f = check(value);
    if (!f.type) type_error("a tuple expected, " + quoted(value->ident()) + " found");
    if (!f.type->is_tuple()) type_error("a tuple expected, " + type_text(f.type) + " found");
    if (f.type->nb_members() != nb_names)
      type_error(std::to_string(nb_names) + " values expected, " + type_text(f.type) + " found");
    // The results' types were declared with the procedure, so the member's
    // named type exists.
    return Flow{named_type(f.type->member(def->projection_order())), f.clock, f.memory};
  }

  void assertion(int a, int n) {
    Exp* def = net_->get_ident_info(a)->ec_def();
    where_ = "assertion " + std::to_string(n);
    Flow f = check(def);
    if (f.type && f.type != net_->bool_type()) type_error("bool expected, " + type_text(f.type) + " found");
  }

  // ---------------------------------------------------------- expressions

  Flow leaf(Exp* e) const {
    if (e == net_->nil_exp() || e == net_->bottom_exp()) return Flow{nullptr, ANY_CLOCK};
    IdentInfo* info = net_->get_ident_info(e->ident());
    if (e->kind() == CONST_n && info->clock() == net_->base_clock()) return Flow{info->type(), ANY_CLOCK};
    return Flow{info->type(), info->clock()};
  }

  Flow flow(Exp* e) const { return e->arity() == 0 ? leaf(e) : done_.at(e); }

  // The flow of an expression, its operands checked first. The walk keeps
  // its own stack: generated expressions nest deeper than the C stack.
  Flow check(Exp* root) {
    if (root->arity() == 0) return leaf(root);
    if (root->kind() == TUPLE_n) type_error("a tuple where no call takes it");
    struct Frame {
      Exp* e;
      int next;
    };
    std::vector<Frame> stack{{root, 0}};
    while (!stack.empty()) {
      Frame& top = stack.back();
      Exp* e = top.e;
      if (top.next < e->arity()) {
        Exp* op = e->operand(top.next++);
        if (op->arity() == 0 || done_.count(op)) continue;
        // A tuple is only ever the arguments of a call.
        if (op->kind() == TUPLE_n && e->kind() != CALL_n) type_error("a tuple where no call takes it");
        stack.push_back({op, 0});
        continue;
      }
      done_[e] = rule(e);
      checked_.push_back(e);
      stack.pop_back();
    }
    return done_.at(root);
  }

  // ------------------------------------------------------ rules per kind

  // The type of two operands of one type, one of them perhaps nil.
  static EcType* either(Flow const& a, Flow const& b) { return a.type ? a.type : b.type; }

  void expect_value(Exp* e, Flow const& f) {
    if (f.type && f.type->is_tuple())
      type_error(operator_text(e) + " expects a single value, " + type_text(f.type) + " found");
  }

  void expect_type(Exp* e, Flow const& f, EcType* t, char const* what) {
    if (f.type && f.type != t)
      type_error(operator_text(e) + " expects " + what + ", " + type_text(f.type) + " found");
  }

  void expect_number(Exp* e, Flow const& f) {
    if (f.type && f.type != net_->int_type() && f.type != net_->real_type())
      type_error(operator_text(e) +
                 (e->arity() == 1 ? " expects an int or real operand, " : " expects int or real operands, ") +
                 type_text(f.type) + " found");
  }

  void expect_same_type(Exp* e, Flow const& a, Flow const& b, char const* what) {
    if (a.type && b.type && a.type != b.type)
      type_error(operator_text(e) + " expects " + what + " of the same type, " + type_text(a.type) + " and " +
                 type_text(b.type) + " found");
  }

  // The one type of the two operands of e, numbers or any single values.
  EcType* operand_pair_type(Exp* e, int numbers) {
    Flow a = flow(e->operand(0)), b = flow(e->operand(1));
    for (Flow const* f : {&a, &b}) {
      if (numbers)
        expect_number(e, *f);
      else
        expect_value(e, *f);
    }
    expect_same_type(e, a, b, "operands");
    return either(a, b);
  }

  // The one clock of the operands that are not constants alone, which is
  // the clock of the result; ANY_CLOCK when there is none.
  int same_clock(std::string const& what, std::vector<Exp*> const& ops) {
    int clock = ANY_CLOCK;
    for (Exp* op : ops) {
      int other = flow(op).clock;
      if (other == ANY_CLOCK || other == clock) continue;
      if (clock == ANY_CLOCK)
        clock = other;
      else
        clock_error(what + " on one clock, " + clock_text(clock) + " and " + clock_text(other) + " found");
    }
    return clock;
  }

  int same_clock(Exp* e) {
    return same_clock(operator_text(e) + " expects operands",
                      std::vector<Exp*>(e->operands(), e->operands() + e->arity()));
  }

  // Whether an operand of e, made of constants alone, holds a memory.
  int holds_memory(Exp* e) const {
    for (int i = 0; i < e->arity(); ++i)
      if (flow(e->operand(i)).memory) return 1;
    return 0;
  }

  int on_base_if_any(int clock) const { return clock == ANY_CLOCK ? net_->base_clock() : clock; }

  // The flow of e by the rule of its kind; an operator over constants alone
  // holds a memory when one of its operands does.
  Flow rule(Exp* e) {
    Flow f = kind_rule(e);
    if (f.clock == ANY_CLOCK && !f.memory) f.memory = holds_memory(e);
    return f;
  }

  Flow kind_rule(Exp* e) {
    ExpNature k = e->kind();
    switch (k) {
      case NOT_n:
      case AND_n:
      case OR_n:
      case XOR_n:
      case IMPL_n:
      case NOR_n:
      case DIESE_n:
      case EXACTONE:
        for (int i = 0; i < e->arity(); ++i)
          expect_type(e, flow(e->operand(i)), net_->bool_type(),
                      k == NOT_n ? "a bool operand" : "bool operands");
        return Flow{net_->bool_type(), same_clock(e)};
      case UMINUS_n:
        expect_number(e, flow(e->operand(0)));
        return flow(e->operand(0));
      case PLUS_n:
      case MINUS_n:
      case TIMES_n:
      case SLASH_n:
      case POWER_n:
      case GTE_n:
      case GT_n:
      case LTE_n:
      case LT_n: {
        EcType* t = operand_pair_type(e, 1);
        return Flow{k >= GTE_n && k <= LT_n ? net_->bool_type() : t, same_clock(e)};
      }
      case DIV_n:
      case MOD_n: {
        for (int i = 0; i < 2; ++i) expect_type(e, flow(e->operand(i)), net_->int_type(), "int operands");
        return Flow{net_->int_type(), same_clock(e)};
      }
      case EQUAL_n:
      case NEQ_n:
      case ARROW_n: {
        EcType* t = operand_pair_type(e, 0);
        if (k == ARROW_n) return Flow{t, same_clock(e), 1};
        return Flow{net_->bool_type(), same_clock(e)};
      }
      case IF_n: {
        expect_type(e, flow(e->operand(0)), net_->bool_type(), "a bool condition");
        Flow a = flow(e->operand(1)), b = flow(e->operand(2));
        expect_value(e, a);
        expect_value(e, b);
        expect_same_type(e, a, b, "branches");
        return Flow{either(a, b), same_clock(e)};
      }
      case PRE_n: {
        Flow a = flow(e->operand(0));
        expect_value(e, a);
        return Flow{a.type, a.clock, 1};
      }
      case CURRENT_n: {
        Flow a = flow(e->operand(0));
        expect_value(e, a);
        // Back on the clock of the operand's clock.
        if (a.clock == ANY_CLOCK) return Flow{a.type, net_->base_clock()};
        return Flow{a.type, net_->get_ident_info(a.clock)->clock()};
      }
      case WHEN_n:
        return when(e);
      case TUPLE_n:
        // The arguments of its call, which checks them.
        for (int i = 0; i < e->arity(); ++i) {
          int clock = flow(e->operand(i)).clock;
          if (clock != ANY_CLOCK) return Flow{nullptr, clock};
        }
        return Flow{nullptr, ANY_CLOCK};
      case CALL_n:
        return call(e);
      default:
        // The reader builds no other kind.
        IError("file 'ec_check':\nProgramCheck::rule : unexpected '%s' expression\n", nodekey(k));
    }
  }

  Flow when(Exp* e) {
    Flow a = flow(e->operand(0));
    expect_value(e, a);
    Exp* c = e->operand(1);
    if (c->ident() == 0) Error("The clock operand of 'when' operator must be named\n");
    IdentInfo* clock = net_->get_ident_info(c->ident());
    if (clock && clock->ident_mode() == USR_CONST) clock_error(quoted(c->ident()) + " is not a flow");
    Flow cf = flow(c);
    if (cf.type && cf.type != net_->bool_type())
      type_error("'when' expects a bool clock, " + type_text(cf.type) + " found");
    if (a.clock != ANY_CLOCK && a.clock != on_base_if_any(cf.clock))
      clock_error("'when " + std::string(net_->symbol(c->ident())) + "' expects an operand on " +
                  clock_text(on_base_if_any(cf.clock)) + ", " + clock_text(a.clock) + " found");
    return Flow{a.type, c->ident()};
  }

  // Arguments against the function's declaration, one by one.
  Flow call(Exp* e) {
    int f = e->function_ident();
    FuncInfo* info = net_->get_func_info(f);
    std::string name = quoted(f);
    Exp* arg = e->operand(0);
    std::vector<Exp*> args;
    if (arg->kind() == TUPLE_n) {
      for (int i = 0; i < arg->arity(); ++i) args.push_back(arg->operand(i));
    } else {
      args.push_back(arg);
    }
    int nb_params = IntList::length(info->inputs()) / 2;
    if (static_cast<int>(args.size()) != nb_params)
      type_error(name + " expects " + std::to_string(nb_params) +
                 (nb_params == 1 ? " argument, " : " arguments, ") + std::to_string(args.size()) + " found");
    int i = 0;
    for (IntList* c = info->inputs(); c && c->tail(); c = c->tail()->tail(), ++i) {
      EcType* t = flow(args[i]).type;
      if (t && (t->is_tuple() || t->name() != c->tail()->head()))
        type_error(name + " expects " + net_->symbol(c->tail()->head()) + " as argument " +
                   std::to_string(i + 1) + ", " + type_text(t) + " found");
    }
    int clock = same_clock(name + " expects arguments", args);
    // An extern node is called at an instant: never a constant.
    if (info->is_proc() && clock == ANY_CLOCK) return Flow{info->outputs_type(), net_->base_clock()};
    return Flow{info->outputs_type(), clock};
  }

  // ---------------------------------------------- memories of constants

  // A memory of constants alone counts from the first instant of the clock
  // where it stands: the operator on that clock that takes it, the "when"
  // that samples it, the variable that it defines. The memory is rebuilt
  // there over its constants sampled on that clock, which gives the
  // network's inference that clock; the shared leaves stay where they are.
  void sample_constant_memories() {
    for (Exp* e : checked_) {
      Flow f = done_.at(e);
      int clock = f.clock;
      int nb_operands = e->arity();
      if (e->kind() == WHEN_n) {
        clock = on_base_if_any(flow(e->operand(1)).clock);
        nb_operands = 1;
      } else if (e->kind() == CURRENT_n) {
        continue;
      }
      if (clock == ANY_CLOCK || clock == net_->base_clock()) continue;
      for (int i = 0; i < nb_operands; ++i) {
        Flow op = flow(e->operand(i));
        if (op.clock == ANY_CLOCK && op.memory) e->set_operand(i, sampled(e->operand(i), clock));
      }
    }
    // A definition of constants alone takes its variable's clock. Without a
    // memory its values are the same on any clock, so only its root, a node
    // of its own, moves; a leaf is shared by every use of its name and stays.
    for (auto [x, memory] : defined_constants_) {
      IdentInfo* info = net_->get_ident_info(x);
      Exp* def = info->ec_def();
      if (info->clock() == net_->base_clock() || def->arity() == 0) continue;
      if (memory)
        info->ec_link(sampled(def, info->clock()));
      else
        def->set_clock(info->clock());
    }
  }

  // A copy of an expression made of constants alone, its leaves sampled on
  // clock. Its operator nodes are its own, its leaves shared: the copy
  // makes new nodes and moves none.
  Exp* sampled(Exp* root, int clock) {
    Exp* clock_leaf = net_->get_ident_info(clock)->ec_ref();
    std::unordered_map<Exp*, Exp*> copies;
    auto copy_of = [&](Exp* x) -> Exp* {
      if (x->arity() > 0) return copies.at(x);
      Exp*& when = sampled_leaves_[{x, clock}];
      if (!when) when = net_->get_exp(WHEN_n, x, clock_leaf);
      return when;
    };
    std::vector<std::pair<Exp*, int>> stack{{root, 0}};
    while (!stack.empty()) {
      auto& [x, next] = stack.back();
      if (x->arity() == 0 || copies.count(x)) {
        stack.pop_back();
        continue;
      }
      if (next < x->arity()) {
        stack.emplace_back(x->operand(next++), 0);
        continue;
      }
      std::vector<Exp*> ops(x->arity());
      for (int i = 0; i < x->arity(); ++i) ops[i] = copy_of(x->operand(i));
      Exp* copy = new Exp();
      copy->set_kind(x->kind());
      copy->set_operands(x->arity(), ops.data());
      copy->set_special(x->special_info());
      copies[x] = copy;
      stack.pop_back();
    }
    return copy_of(root);
  }

  struct LeafOnClockHash {
    size_t operator()(std::pair<Exp*, int> const& p) const {
      return std::hash<Exp*>()(p.first) ^ (std::hash<int>()(p.second) << 1);
    }
  };

  Net* net_;
  std::string where_;
  std::unordered_map<Exp*, Flow> done_;
  std::vector<Exp*> checked_;          // the operator nodes, operands first
  // Variables defined by constants alone, and whether with a memory.
  std::vector<std::pair<int, int>> defined_constants_;
  std::unordered_map<std::pair<Exp*, int>, Exp*, LeafOnClockHash> sampled_leaves_;
};

}  // namespace

void ec_check_program(Net* net) { ProgramCheck(net).run(); }
