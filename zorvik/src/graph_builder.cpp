// Translation of a loaded program's normal form into the item graph: one item
// per reachable expression node, memoised on the nodes themselves under a
// fresh key. The walk keeps its own stack, so chains of any depth are built
// without deep recursion.
#include <math.h>

#include <cstdio>
#include <vector>

#include "kettar/errors.h"
#include "kettar/int_list.h"
#include "kettar/pty_stream.h"
#include "tarvex/decl.h"
#include "tarvex/exp.h"
#include "zorvik/leaf_items.h"
#include "zorvik/memory_items.h"
#include "zorvik/operator_items.h"
#include "zorvik/random_funcs.h"
#include "zorvik/zorvik.h"

namespace {

// The type classes of the item tables.
enum TypeClass { BOOL_CLASS, INT_CLASS, REAL_CLASS, EXTERN_CLASS };

// Pairs a predefined function's name with the C library routine that computes it. The exact
// pointer type also picks the double overload where the math header declares several.
struct MathFunc {
  char const* name;
  double (*func)(double);
};

// Searched by call_item only when argument and result are both real, so a row added here is enough
// to support another function from double to double.
MathFunc const kMathFuncs[] = {
    {"cos", ::cos},   {"sin", ::sin},     {"tan", ::tan},     {"acos", ::acos},
    {"asin", ::asin}, {"atan", ::atan},   {"cosh", ::cosh},   {"sinh", ::sinh},
    {"tanh", ::tanh}, {"exp", ::exp},     {"log", ::log},     {"log10", ::log10},
    {"sqrt", ::sqrt}, {"fabs", ::fabs},   {"ceil", ::ceil},   {"floor", ::floor},
};

// One node under translation: its item and the nodes of its operands, which
// sit in a shared array from ops_base on.
struct BuildFrame {
  Exp* e;
  EvalItem* item;
  // An index, not a pointer, because the shared array may move when a deeper node enlarges it.
  size_t ops_base;
  int nb_ops;
  // Slot to be linked next. It advances only when set_operand is called, so it still names the
  // right slot when a newly opened child is finished.
  int next;
  // Set for LAST_n nodes, whose item joins the memories list once its operands are linked.
  int is_last;
};

}  // namespace

// Tells whether e already has its item. The key is taken at the start of init_exe, so neither this
// nor the two accessors below mean anything before that.
int Zorvik::marked(Exp* e) { return e->marked(item_key); }

// To be asked only for a node that is marked, since the mark is what says the info under this key
// was stored.
EvalItem* Zorvik::get_eval_item(Exp* e) { return static_cast<EvalItem*>(e->get_ptr_info(item_key)); }

// Mark and info are set together, so a marked node can be read back at once, even while its
// operands are still being built.
void Zorvik::set_eval_item(Exp* e, EvalItem* item) {
  e->mark(item_key);
  e->put_info(item_key, item);
}

// Separates a root into the value it carries and the clock that says when it is present. IF(c, x,
// bottom) gives value x and clock c, while a plain x gives value x and the constant true as clock.
// The else branch is compared by pointer, which relies on bottom being one shared node.
Zorvik::Split Zorvik::root_split(Exp* r) {
  if (r->kind() == IF_n && r->operand(2) == bottom_exp()) return {r->operand(1), r->operand(0)};
  return {r, true_exp()};
}

namespace {

// Types are compared by pointer with the three predefined ones, and whatever is left over counts
// as extern.
TypeClass type_class(NetInterface* net, Exp* e) {
  EcType* t = net->type(e);
  if (t == net->bool_type()) return BOOL_CLASS;
  if (t == net->int_type()) return INT_CLASS;
  if (t == net->real_type()) return REAL_CLASS;
  return EXTERN_CLASS;
}

int type_name(NetInterface* net, Exp* e) { return net->type(e)->name(); }

}  // namespace

// True and false are recognised by node before any symbol lookup. Other constants are built by
// name when they are user or enum constants, and by value when they are literals. Returns null
// after a message for anything else.
EvalItem* Zorvik::const_item(Exp* e) {
  if (e == true_exp()) return new CONST_bool_EI(1);
  if (e == false_exp()) return new CONST_bool_EI(0);
  int ident = e->ident();
  char const* name = ident > 0 ? symbol(ident) : "";
  IdentInfo* info = ident > 0 ? get_ident_info(ident) : nullptr;
  // A node without ident info is treated as BOOL_CONST, which has no case below, so it ends in the
  // error message instead of reading a null info.
  switch (info ? info->ident_mode() : BOOL_CONST) {
    case USR_CONST:
    case ENUM_CONST:
      switch (type_class(this, e)) {
        case BOOL_CLASS:
          return new CONST_bool_EI(name);
        case INT_CLASS:
          return new CONST_int_EI(name);
        case REAL_CLASS:
          return new CONST_double_EI(name);
        case EXTERN_CLASS:
          return new CONST_extern_EI(name, type_name(this, e));
      }
      break;
    case INT_CONST:
      return new CONST_int_EI(info->get_int_value());
    case REAL_CONST:
      // The network keeps real literals in single precision.
      return new CONST_double_EI(static_cast<double>(info->get_real_value()));
    default:
      break;
  }
  // The null travels back through new_item and exp_to_eval_item and makes init_exe return 1.
  fprintf(stderr, "unexpected constant '%s'\n", name);
  return nullptr;
}

// The predefined functions, recognised by exact signature and then by name.
EvalItem* Zorvik::call_item(Exp* e, Exp** ops, int* nb_ops) {
  // The signature is tested before the name, so a known name with other types is not matched: a
  // sin from int to int ends in the unsupported message.
  int func = e->function_ident();
  Exp* arg = e->operand(0);
  EcType* targ = type(arg);
  EcType* tres = type(e);
  // One operand is the default; random_int alone replaces it.
  ops[0] = arg;
  *nb_ops = 1;
  if (targ == real_type() && tres == int_type()) {
    if (func == add_symbol("real2int")) return new REAL2INT_int_EI();
  } else if (targ == int_type() && tres == real_type()) {
    if (func == add_symbol("int2real")) return new INT2REAL_double_EI();
  } else if (targ == real_type() && tres == real_type()) {
    for (MathFunc const& m : kMathFuncs)
      if (func == add_symbol(m.name)) return new UFUNC_double_EI(m.func);
  } else if (arg->kind() == TUPLE_n && arg->arity() == 2 && type(arg->operand(0)) == int_type() &&
             type(arg->operand(1)) == int_type() && tres == int_type()) {
    if (func == add_symbol("random_int")) {
      // The item reads two separate operands, so the tuple's components take its place in ops and
      // the tuple node gets no item through this call. The second slot exists because the caller
      // provides room for at least two entries.
      ops[0] = arg->operand(0);
      ops[1] = arg->operand(1);
      *nb_ops = 2;
      return new BFUNC_int_EI(random_int);
    }
  } else if (targ == bool_type() && tres == bool_type()) {
    if (func == add_symbol("random_bool")) return new UFUNC_bool_EI(random_bool);
  }
  fputs("Unsupported function :\n", stderr);
  {
    PtyStream out(stderr, 80);
    print_func_decl(func, &out);
  }
  Error("%s", "");
}

// The item of e's kind, with the nodes that become its operands in ops
// (room for max(arity, 2) entries); null after the message when the kind
// has no item.
EvalItem* Zorvik::new_item(Exp* e, Exp** ops, int* nb_ops, int* is_last) {
  *is_last = 0;
  int arity = e->arity();
  // The node's own operands in order are the default; the cases below overwrite the array or the
  // count where the item needs something else.
  for (int k = 0; k < arity; ++k) ops[k] = e->operand(k);
  *nb_ops = arity;
  switch (e->kind()) {
    case CONST_n:
      *nb_ops = 0;
      return const_item(e);
    case INPUT_n:
      *nb_ops = 0;
      switch (type_class(this, e)) {
        case BOOL_CLASS:
          return new INPUT_bool_EI(e->ident());
        case INT_CLASS:
          return new INPUT_int_EI(e->ident());
        case REAL_CLASS:
          return new INPUT_double_EI(e->ident());
        case EXTERN_CLASS:
          return new INPUT_extern_EI(e->ident(), type_name(this, e));
      }
      break;
    case NOT_n:
      return new NOT_bool_EI();
    case UMINUS_n:
      // Arithmetic has only an int and a double form, so whatever is not int takes the double one.
      if (type_class(this, e) == INT_CLASS) return new UMINUS_int_EI();
      return new UMINUS_double_EI();
    case LAST_n: {
      // The item gets two operands, value and clock, in place of the node's single one: for LAST
      // of IF(c, x, bottom), ops becomes x, c. The clock must be translated too, since it decides
      // when the memory has something to take over.
      Split s = root_split(e->operand(0));
      ops[0] = s.value;
      ops[1] = s.clock;
      *nb_ops = 2;
      *is_last = 1;
      switch (type_class(this, e)) {
        case BOOL_CLASS:
          return new BLAST_bool_EI();
        case INT_CLASS:
          return new BLAST_int_EI();
        case REAL_CLASS:
          return new BLAST_double_EI();
        case EXTERN_CLASS:
          return new BLAST_extern_EI(type_name(this, e));
      }
      break;
    }
    case INIT_n:
      return new INIT_bool_EI();
    case AND_n:
      return new AND_bool_EI();
    case OR_n:
      return new OR_bool_EI();
    case IMPL_n:
      return new IMPL_bool_EI();
    case XOR_n:
      // On booleans exclusive or is the same as inequality, so both share one class.
      return new NE_bool_EI();
    case EQUAL_n:
    case NEQ_n: {
      bool eq = e->kind() == EQUAL_n;
      // The node itself is boolean, so the class has to come from an operand. The extern items
      // also need that operand's type name.
      switch (type_class(this, e->operand(1))) {
        case BOOL_CLASS:
          return eq ? static_cast<EvalItem*>(new EQ_bool_EI()) : new NE_bool_EI();
        case INT_CLASS:
          return eq ? static_cast<EvalItem*>(new EQ_int_EI()) : new NE_int_EI();
        case REAL_CLASS:
          return eq ? static_cast<EvalItem*>(new EQ_double_EI()) : new NE_double_EI();
        case EXTERN_CLASS: {
          int name = type_name(this, e->operand(1));
          return eq ? static_cast<EvalItem*>(new EQ_extern_EI(name)) : new NE_extern_EI(name);
        }
      }
      break;
    }
    case GTE_n:
    case GT_n:
    case LTE_n:
    case LT_n: {
      // As for equality, the operand's type selects the item, not the boolean result.
      bool is_int = type_class(this, e->operand(0)) == INT_CLASS;
      switch (e->kind()) {
        case GTE_n:
          return is_int ? static_cast<EvalItem*>(new GE_int_EI()) : new GE_double_EI();
        case GT_n:
          return is_int ? static_cast<EvalItem*>(new GT_int_EI()) : new GT_double_EI();
        case LTE_n:
          return is_int ? static_cast<EvalItem*>(new LE_int_EI()) : new LE_double_EI();
        default:
          return is_int ? static_cast<EvalItem*>(new LT_int_EI()) : new LT_double_EI();
      }
    }
    case PLUS_n:
      if (type_class(this, e) == INT_CLASS) return new PLUS_int_EI();
      return new PLUS_double_EI();
    case MINUS_n:
      if (type_class(this, e) == INT_CLASS) return new MINUS_int_EI();
      return new MINUS_double_EI();
    case TIMES_n:
      if (type_class(this, e) == INT_CLASS) return new TIMES_int_EI();
      return new TIMES_double_EI();
    case SLASH_n:
      // On integers this is the same truncating division as DIV_n.
      if (type_class(this, e) == INT_CLASS) return new DIV_int_EI();
      return new DIV_double_EI();
    case DIV_n:
      return new DIV_int_EI();
    case MOD_n:
      return new MOD_int_EI();
    case IF_n:
      // The then branch gives the type of the whole conditional.
      switch (type_class(this, e->operand(1))) {
        case BOOL_CLASS:
          return new COND_bool_EI();
        case INT_CLASS:
          return new COND_int_EI();
        case REAL_CLASS:
          return new COND_double_EI();
        case EXTERN_CLASS:
          return new COND_extern_EI(type_name(this, e->operand(1)));
      }
      break;
    case NOR_n:
      // These two take any number of operands, so the count goes to the constructor, which sizes
      // the operand array.
      return new NOR_bool_EI(arity);
    case DIESE_n:
      return new DIESE_bool_EI(arity);
    case CALL_n:
      return call_item(e, ops, nb_ops);
    default:
      break;
  }
  fprintf(stderr, "unexpected operator: %s\n", nodekey(e->kind()));
  return nullptr;
}

// Records the item for each local that names this expression. Locals are numbered from 1 and the
// table from 0, so local 3 lands in local_items[2]. Several locals may share one item, but one
// local may not have two.
void Zorvik::associate_locals(Exp* e, EvalItem* item) {
  for (IntList* l = associated_locals(e); l; l = l->tail()) {
    int local = l->head();
    if (local < 1 || local > nb_local_items)
      IError("Zorvik::exp_to_eval_item: local index %d out of range 1..%d", local, nb_local_items);
    if (local_items[local - 1])
      IError("Zorvik::exp_to_eval_item: local %d associated with two expressions", local);
    local_items[local - 1] = item;
  }
}

// Each node's item is recorded before its operands are translated: a cycle,
// which in a normal form always passes through a LAST_n node, then finds
// the item under construction and closes on it.
EvalItem* Zorvik::exp_to_eval_item(Exp* root) {
  // A node shared between roots is translated once; later calls return the same item.
  if (marked(root)) return get_eval_item(root);
  // The two stacks move together: the top frame owns the tail of ops from its ops_base on, and
  // that tail is cut off when the frame is popped.
  std::vector<BuildFrame> stack;
  std::vector<Exp*> ops;

  // Creates the item for e and pushes its frame, leaving the operands to the main loop. Returns
  // false, with nothing pushed, when the node has no item.
  auto open = [&](Exp* e) -> bool {
    size_t base = ops.size();
    // LAST_n and random_int produce two operands from a node that may have fewer, hence at least
    // two slots. The surplus is trimmed once the real count is known.
    int room = e->arity() > 2 ? e->arity() : 2;
    ops.resize(base + room);
    int nb_ops = 0, is_last = 0;
    EvalItem* item = new_item(e, ops.data() + base, &nb_ops, &is_last);
    if (!item) return false;
    ops.resize(base + nb_ops);
    set_eval_item(e, item);
    // Both counters later size the walk stacks in init_exe, so each item made here must be counted
    // with its slots.
    ++nb_items_;
    nb_operand_slots_ += nb_ops;
    // An INIT_n item is listed as soon as it exists, a LAST_n item only when complete. Both are
    // put at the head of the list.
    if (e->kind() == INIT_n) memories = new EvalItemList(item, memories);
    stack.push_back({e, item, base, nb_ops, 0, is_last});
    return true;
  };

  if (!open(root)) return nullptr;
  for (;;) {
    // Fetched again on every turn, because open pushes a frame and may move the whole vector.
    BuildFrame& f = stack.back();
    if (f.next < f.nb_ops) {
      Exp* child = ops[f.ops_base + f.next];
      // A marked child is linked at once, whether finished or still open further down the stack.
      // An unmarked one is opened and linked when it completes. For PLUS(a, a), the first a is
      // opened and fills slot 0 on completion; the second is found marked and fills slot 1.
      if (marked(child)) {
        f.item->set_operand(f.next++, get_eval_item(child));
      } else if (!open(child)) {
        return nullptr;
      }
      continue;
    }
    if (f.is_last) memories = new EvalItemList(f.item, memories);
    associate_locals(f.e, f.item);
    // Saved before the pop, after which f no longer refers to a live frame.
    EvalItem* done = f.item;
    ops.resize(f.ops_base);
    stack.pop_back();
    if (stack.empty()) return done;
    BuildFrame& parent = stack.back();
    // This completes the link that was left pending when the child was opened, then moves the
    // parent to its next slot.
    parent.item->set_operand(parent.next++, done);
  }
}

namespace {

// Chosen by the type of the unsplit root r, which the caller passes whole.
EvalItem* new_output_item(NetInterface* net, Exp* r) {
  switch (type_class(net, r)) {
    case BOOL_CLASS:
      return new OUTPUT_bool_EI();
    case INT_CLASS:
      return new OUTPUT_int_EI();
    case REAL_CLASS:
      return new OUTPUT_double_EI();
    case EXTERN_CLASS:
      break;
  }
  return new OUTPUT_extern_EI(type_name(net, r));
}

}  // namespace

// Builds the whole item graph. Returns 0 on success and 1 as soon as an expression cannot be
// translated or an assertion is not boolean.
int Zorvik::init_exe() {
  item_key = take_a_key();
  nb_input_items = nb_inputs();
  nb_output_items = nb_outputs();
  nb_assert_items = nb_assertions();
  nb_local_items = nb_locals();
  // The trailing parentheses zero the array, and associate_locals depends on it: a null entry
  // means the local has no item yet.
  local_items = new EvalItem*[nb_local_items + 1]();
  input_items = new EvalItem*[nb_input_items + 1]();
  output_items = new EvalItem*[nb_output_items + 1]();
  assert_items = new EvalItem*[nb_assert_items + 1]();
  memories = nullptr;
  // Inputs come first, so each has an item even if no output reads it, and later walks find it
  // already marked.
  for (int i = 0; i < nb_input_items; ++i) {
    input_items[i] = exp_to_eval_item(input(i));
    if (!input_items[i]) return 1;
  }
  for (int i = 0; i < nb_output_items; ++i) {
    Exp* r = output(i);
    Split s = root_split(r);
    EvalItem* value = exp_to_eval_item(s.value);
    if (!value) return 1;
    EvalItem* clock = exp_to_eval_item(s.clock);
    if (!clock) return 1;
    // Output items are not recorded on the nodes. Two outputs with the same root get separate
    // output items over the same value and clock items.
    EvalItem* out = new_output_item(this, r);
    out->set_operand(0, value);
    out->set_operand(1, clock);
    output_items[i] = out;
  }
  for (int i = 0; i < nb_assert_items; ++i) {
    Exp* r = assertion(i);
    Split s = root_split(r);
    EvalItem* value = exp_to_eval_item(s.value);
    if (!value) return 1;
    EvalItem* clock = exp_to_eval_item(s.clock);
    if (!clock) return 1;
    if (type(r) != bool_type()) {
      fputs("Assertions must be boolean expressions", stderr);
      return 1;
    }
    EvalItem* out = new OUTPUT_bool_EI();
    out->set_operand(0, value);
    out->set_operand(1, clock);
    assert_items[i] = out;
  }
  // Output and assertion items are made outside exp_to_eval_item and are not in its counters. Each
  // adds one item and two operand slots: three outputs and one assertion add 4 and 8.
  size_t roots = static_cast<size_t>(nb_output_items + nb_assert_items);
  EvalItem::reserve_walks(nb_items_ + roots, nb_operand_slots_ + 2 * roots);
  // These two run last, when all roots are translated and the memories list is complete.
  collect_memories();
  build_order();
  return 0;
}
