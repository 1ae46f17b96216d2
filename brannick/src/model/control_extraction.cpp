// Control extraction: which normal-form expressions become elements of the
// model, and of which mode, under each control choice.
#include <cstdint>

#include "brannick/model.h"
#include "kettar/errors.h"
#include "kettar/int_list.h"
#include "kettar/stack_room.h"
#include "tarvex/net_ctr.h"
#include "tarvex/norm_net.h"

namespace {

// Weight sums saturate here instead of overflowing.
const std::int64_t WEIGHT_CLAMP = 2147483646;

}  // namespace

// Both single-loop modes share ctrl_0 and differ only in ite_flag_, which has to be set before the
// walk reads it. Each walk ends with close_extraction, so build_defs starts with the element
// tables allocated.
void Model::check(ControlMode mode, int pure) {
  switch (static_cast<std::uint32_t>(mode)) {
    case CTRL_SINGLE_LOOP:
      ite_flag_ = 0;
      ctrl_0(pure);
      break;
    case CTRL_SINGLE_LOOP_ITE:
      ite_flag_ = 1;
      ctrl_0(pure);
      break;
    case CTRL_CLOCKS:
      ctrl_1(pure);
      break;
    case CTRL_BOOLEANS:
      ctrl_2(pure);
      break;
    case CTRL_LOCALS:
      ctrl_local(pure);
      break;
    default:
      IError("Model::check : unknown mode");
  }
  build_defs();
}

// ------------------------------------------------------------ classification

int Model::is_bool(Exp* e) { return net_->type(e) == net_->bool_type() ? 1 : 0; }

int Model::is_bool_mem(Exp* e) {
  return (is_bool(e) && (e->kind() == LAST_n || e->kind() == INIT_n)) ? 1 : 0;
}

// An equality between booleans is not a comparison: b1 = b2 gives 0 and can be expanded as a
// boolean operator, while n = 3 over integers gives 1 and is tested as a whole.
int Model::is_comp(Exp* e) {
  switch (e->kind()) {
    case EQUAL_n:
    case NEQ_n:
      return is_bool(e->operand(0)) ? 0 : 1;
    case GTE_n:
    case GT_n:
    case LTE_n:
    case LT_n:
      return 1;
    default:
      return 0;
  }
}

static int is_procedure_call(Net* net, Exp* e) {
  FuncInfo* f = net->get_func_info(e->function_ident());
  return (f != nullptr && f->is_proc()) ? 1 : 0;
}

int Model::is_cond(Exp* e) {
  if (!is_bool(e)) return 0;
  ExpNature k = e->kind();
  // A procedure is called by an action of its own: what is tested is its
  // result, through the projection that reads it.
  if (k == CALL_n) return is_procedure_call(net_, e) ? 0 : 1;
  return (k == INPUT_n || k == PROJ_n || is_comp(e)) ? 1 : 0;
}

// local_key_ stores the variable number of a local, and 0 means that the expression is not one.
// ctrl_local fills it before the walk.
int Model::is_bool_local(Exp* e) { return (e->get_int_info(local_key_) != 0 && is_bool(e)) ? 1 : 0; }

// ------------------------------------------------------------------ weights

void Model::compute_weights() {
  // Weights are stored plus one, because 0 is what an expression without a weight returns: a
  // stored 3 means weight 2.
  weight_key_ = take_a_key();
  weight_busy_key_ = take_a_key();
  weight_depth_ = 0;
  IntIterator outputs(net_->output_list());
  for (int o = outputs(); o != 0; o = outputs()) exp_weight(net_->norm(o));
  IntIterator asserts(net_->assertion_list());
  for (int a = asserts(); a != 0; a = asserts()) exp_weight(net_->norm(a));
}

int Model::exp_weight(Exp* e) {
  check_stack_room();
  int stored = e->get_int_info(weight_key_);
  if (stored != 0) return stored - 1;
  // base is also a weight plus one: a boolean memory or a condition weighs 1, another memory or an
  // operand-free expression weighs 0. Where it stays 0, the weight is the sum over the operands.
  int base = 0;
  if (is_bool_mem(e) || is_cond(e))
    base = 2;
  else if (e->kind() == LAST_n || e->kind() == INIT_n)
    base = 1;
  else if (e->arity() == 0)
    base = 1;
  int busy = 0;
  if (base != 0) {
    // Stored before the operands are visited, so a cycle through a memory finds the weight and
    // ends. The operands are still visited, to get weights of their own.
    e->put_int_info(weight_key_, base);
    weight_depth_++;
  } else {
    // Met again with no memory in between: an instantaneous cycle, whose
    // weight would never be known; it counts for nothing.
    busy = e->get_int_info(weight_busy_key_);
    if (busy == weight_depth_ + 1) return 0;
    // The mark is the depth plus one. A node marked 1 at depth 0 and met again below a memory, at
    // depth 1, is compared with 2 and so is not taken for an instantaneous cycle. The earlier mark
    // is put back afterwards, since the outer visit is still running.
    e->put_int_info(weight_busy_key_, weight_depth_ + 1);
  }
  std::int64_t sum = 0;
  for (int i = 0; i < e->arity(); i++) {
    sum += exp_weight(e->operand(i));
    // A shared operand counts once per use, so 31 levels of x and x already bring a weight of 1 to
    // 2147483648. The clamp leaves room for the stored plus one, which is then exactly the largest
    // int.
    if (sum > WEIGHT_CLAMP) sum = WEIGHT_CLAMP;
  }
  if (base != 0) {
    weight_depth_--;
    return base - 1;
  }
  e->put_int_info(weight_busy_key_, busy);
  e->put_int_info(weight_key_, static_cast<int>(sum + 1));
  return static_cast<int>(sum);
}

// Puts the operands in order, lightest first and ties in their original order, and returns their
// number. Weights 5, 2, 2 give operands 1, 2, 0. The order array has room for 3, so callers keep
// wider expressions out.
int Model::weight_order(Exp* e, Exp** order) {
  int n = e->arity();
  if (n == 2) {
    Exp* a = e->operand(0);
    Exp* b = e->operand(1);
    if (a->get_int_info(weight_key_) > b->get_int_info(weight_key_)) {
      order[0] = b;
      order[1] = a;
    } else {
      order[0] = a;
      order[1] = b;
    }
  } else if (n == 3) {
    // Stable insertion sort by stored weight.
    for (int i = 0; i < 3; i++) {
      Exp* x = e->operand(i);
      int w = x->get_int_info(weight_key_);
      int j = i;
      while (j > 0 && order[j - 1]->get_int_info(weight_key_) > w) {
        order[j] = order[j - 1];
        j--;
      }
      order[j] = x;
    }
  } else if (n == 1) {
    order[0] = e->operand(0);
  }
  return n;
}

// --------------------------------------------------------- single-loop code

static void check_projection(Exp* e) {
  if (e->kind() == PROJ_n && e->operand(0)->kind() != CALL_n)
    Error("Bad ec format : tuples can only be external function result");
}

void Model::ctrl_0(int pure) {
  if (pure) IError("pure signals in single loop code are not yet implemented");
  link_key_ = take_a_key();
  IntIterator inputs(net_->input_list());
  for (int x = inputs(); x != 0; x = inputs()) add_input(net_->norm(x), x);
  IntIterator outputs(net_->output_list());
  for (int o = outputs(); o != 0; o = outputs()) {
    Exp* e = net_->norm(o);
    rec_ctrl_0(e);
    add_output(e, o);
  }
  IntIterator locals(net_->local_list());
  for (int l = locals(); l != 0; l = locals()) {
    Exp* e = net_->norm(l);
    // Locals come after the outputs because the marks tell which ones an output has reached; the
    // others get no element.
    if (e->arity() >= 1 && e->kind() != LAST_n && e->marked(link_key_)) add_impl(e, net_->symbol(l));
  }
  if (net_->assertion_list() != nullptr) Warning("assertions in single loop code are ignored");
  close_extraction();
}

void Model::rec_ctrl_0(Exp* e) {
  check_stack_room();
  if (e->marked(link_key_)) return;
  if (e == net_->bottom_exp()) IError("clocks in single loop code are not yet implemented");
  switch (e->kind()) {
    case INIT_n:
      add_init_mem(e);
      if (ite_flag_) add_cond(e);
      break;
    case LAST_n: {
      Exp* x = e->operand(0);
      // The memory belongs to the remembered expression and not to the LAST node, so x itself
      // becomes an element.
      add_impl(x);
      add_mem(x);
      // Only a boolean memory can be tested; a condition on a numeric one
      // would become a diagram variable standing for its value.
      if (ite_flag_ && is_bool(x)) add_cond(x);
      break;
    }
    case CALL_n:
      if (is_procedure_call(net_, e)) add_proc_call(e);
      break;
    default:
      if (ite_flag_ && is_cond(e)) {
        add_impl(e);
        add_cond(e);
      }
      break;
  }
  check_projection(e);
  // Marked before the operands are visited, which ends the recursion on cycles through a memory.
  e->mark(link_key_);
  for (int i = 0; i < e->arity(); i++) rec_ctrl_0(e->operand(i));
}

// -------------------------------------------------------------- clock mode

void Model::ctrl_1(int pure) {
  if (pure) IError("pure signals in clocks control mode are not yet implemented");
  link_key_ = take_a_key();
  context_key_ = take_a_key();
  IntIterator inputs(net_->input_list());
  for (int x = inputs(); x != 0; x = inputs()) add_input(net_->norm(x), x);
  IntIterator outputs(net_->output_list());
  // All outputs are searched for clocks before rec_build_1 runs on any of them, because that
  // second walk looks at the elements already made.
  for (int o = outputs(); o != 0; o = outputs()) rec_ctrl_1(net_->norm(o), 1);
  outputs.reset(net_->output_list());
  for (int o = outputs(); o != 0; o = outputs()) {
    Exp* e = net_->norm(o);
    rec_build_1(e);
    add_output(e, o);
  }
  IntIterator locals(net_->local_list());
  for (int l = locals(); l != 0; l = locals()) {
    Exp* e = net_->norm(l);
    // An arrow is replaced by its second operand, and the checks and the local's name then apply
    // to that operand.
    if (e->kind() == ARROW_n) e = e->operand(1);
    if (e->marked(link_key_) && e->arity() >= 1 && e->kind() != LAST_n) add_impl(e, net_->symbol(l));
  }
  if (net_->assertion_list() != nullptr) Warning("assertions in clocks control mode are ignored");
  close_extraction();
}

void Model::rec_ctrl_1(Exp* e, int context) {
  check_stack_room();
  // Context 1 is a plain value and 2 a clock. The highest context seen is kept, so a value met
  // later as a clock is visited again but not the reverse: at most two visits per expression.
  if (e->get_int_info(context_key_) >= context) return;
  if (context == 1) {
    if (e->kind() == INIT_n) {
      // Recorded as 2 although met as a value, so that a later use as a clock returns at once and
      // the expression stays a state variable without becoming a condition too.
      e->put_int_info(context_key_, 2);
      add_statevar(e);
      rec_ctrl_1(e->operand(0), 2);
    } else if (e->kind() == IF_n && e->operand(2) == net_->bottom_exp()) {
      e->put_int_info(context_key_, 1);
      // An if with bottom as its else branch is a value on a clock: the test is the clock, the
      // second operand the value.
      rec_ctrl_1(e->operand(0), 2);
      rec_ctrl_1(e->operand(1), 1);
    } else {
      e->put_int_info(context_key_, 1);
      for (int i = 0; i < e->arity(); i++) rec_ctrl_1(e->operand(i), 1);
    }
  } else if (context == 2) {
    e->put_int_info(context_key_, 2);
    if (e->kind() != CONST_n) {
      // The clock is tested as a whole, so its operands go back to being plain values.
      add_impl(e);
      add_cond(e);
      for (int i = 0; i < e->arity(); i++) rec_ctrl_1(e->operand(i), 1);
    }
  } else {
    IError("Model::rec_ctrl_1: unexpected mode");
  }
}

void Model::rec_ctrl_1_bool(Exp* e, int context) {
  if (context == 2) {
    if (is_bool_mem(e)) {
      add_statevar(e);
      for (int i = 0; i < e->arity(); i++) rec_ctrl_1(e->operand(i), 2);
    } else if (is_cond(e)) {
      add_impl(e);
      add_cond(e);
      for (int i = 0; i < e->arity(); i++) rec_ctrl_1(e->operand(i), 1);
    } else {
      for (int i = 0; i < e->arity(); i++) rec_ctrl_1(e->operand(i), 2);
    }
  } else {
    rec_ctrl_1(e, context);
  }
}

void Model::rec_build_1(Exp* e) {
  check_stack_room();
  if (e->marked(link_key_)) return;
  if (e->kind() == LAST_n) {
    ModelInfo* m = exp_elt(e);
    if (m == nullptr || m->mode_ != STATEVAR) {
      Exp* x = e->operand(0);
      add_impl(x);
      add_mem(x);
    }
  } else if (e->kind() == CALL_n) {
    if (is_procedure_call(net_, e))
      add_proc_call(e);
    else
      add_impl(e);
  }
  check_projection(e);
  e->mark(link_key_);
  for (int i = 0; i < e->arity(); i++) rec_build_1(e->operand(i));
}

// ------------------------------------------------------------ boolean mode

void Model::ctrl_2(int pure) {
  link_key_ = take_a_key();
  ctrl_2_body(pure, 0);
}

void Model::ctrl_local(int pure) {
  link_key_ = take_a_key();
  local_key_ = take_a_key();
  IntIterator locals(net_->local_list());
  // When two locals share one normal form, the number of the later one in the list is kept.
  for (int l = locals(); l != 0; l = locals()) net_->norm(l)->put_int_info(local_key_, l);
  ctrl_2_body(pure, 1);
}

void Model::ctrl_2_body(int pure, int locals) {
  IntIterator inputs(net_->input_list());
  for (int x = inputs(); x != 0; x = inputs()) {
    if (pure && net_->type(x) == net_->bool_type())
      add_pure_input(net_->norm(x), x);
    else
      add_input(net_->norm(x), x);
  }
  // weight_order reads stored weights and never computes them, so this has to come before the
  // walks.
  compute_weights();
  IntIterator outputs(net_->output_list());
  for (int o = outputs(); o != 0; o = outputs()) {
    Exp* e = net_->norm(o);
    if (locals)
      rec_ctrl_local(e);
    else
      rec_ctrl_2(e);
    if (pure && net_->type(o) == net_->bool_type())
      add_pure_output(e, o);
    else
      add_output(e, o);
  }
  IntIterator asserts(net_->assertion_list());
  for (int a = asserts(); a != 0; a = asserts()) {
    Exp* e = net_->norm(a);
    if (locals)
      rec_ctrl_local(e);
    else
      rec_ctrl_2(e);
    add_assert(e);
  }
  close_extraction();
}

// The element rules shared by the boolean and local-control walks.
static void boolean_rules(Model* m, Exp* e) {
  // The order of the tests matters: a boolean memory has to be caught here as a state variable,
  // before the LAST and INIT cases below would give it a data memory.
  if (m->is_bool_mem(e)) {
    m->add_statevar(e);
  } else if (m->is_cond(e)) {
    m->add_impl(e);
    m->add_cond(e);
  } else if (e->kind() == LAST_n) {
    m->add_impl(e->operand(0));
    m->add_mem(e->operand(0));
  } else if (e->kind() == INIT_n) {
    m->add_impl(e);
    m->add_mem(e);
  } else if (e->kind() == CALL_n) {
    if (is_procedure_call(m->norm_net(), e))
      m->add_proc_call(e);
    else
      m->add_impl(e);
  }
}

void Model::rec_ctrl_2(Exp* e) {
  check_stack_room();
  if (e->marked(link_key_)) return;
  boolean_rules(this, e);
  check_projection(e);
  e->mark(link_key_);
  // Lighter operands are walked first, which also decides the order in which elements are added to
  // the model. Expressions with more than 3 operands keep their own order.
  if (e->arity() <= 3) {
    Exp* order[3];
    int n = weight_order(e, order);
    for (int i = 0; i < n; i++) rec_ctrl_2(order[i]);
  } else {
    for (int i = 0; i < e->arity(); i++) rec_ctrl_2(e->operand(i));
  }
}

void Model::rec_ctrl_local(Exp* e) {
  check_stack_room();
  // The first visit only marks the expression. Arriving again shows that it is used more than
  // once, and a boolean local then becomes a local control; one reached a single time does not.
  if (e->marked(link_key_)) {
    // A local on a slower clock is bottom while its clock is off: it has no
    // boolean value to test, and only its memory and the outputs read it.
    bool clocked = e->kind() == IF_n && e->operand(2) == net_->bottom_exp();
    if (is_bool_local(e) && !clocked) add_local_control(e);
    return;
  }
  boolean_rules(this, e);
  check_projection(e);
  e->mark(link_key_);
  if (e->arity() <= 3) {
    Exp* order[3];
    int n = weight_order(e, order);
    for (int i = 0; i < n; i++) rec_ctrl_local(order[i]);
  } else {
    for (int i = 0; i < e->arity(); i++) rec_ctrl_local(e->operand(i));
  }
}

// ------------------------------------------------------------ closing step

void Model::close_extraction() {
  // A model with no state variable gets one here, an INIT over false. This has to precede the
  // allocations, whose sizes are read from the counters.
  if (nb_statevars_ == 0) add_statevar((*maker_)(INIT_n, net_->false_exp()));
  // Leaves one free slot per memory after the elements: 5 elements and 2 memories make 7 slots,
  // the last 2 still null after the loop.
  capacity_ = nb_elts_ + nb_mems_;
  elts_tab_ = new ModelInfo*[capacity_]();
  cond_tab_ = new ModelInfo*[nb_conds_ > 0 ? nb_conds_ : 1]();
  int k = 0;
  for (ModelInfo* m = infos_; m != nullptr; m = m->next_) {
    k++;
    // The table is filled from the back, so with 5 elements the head of the list goes to slot 4.
    // Condition indices start at 1, and 0 marks an element that is not a condition.
    elts_tab_[nb_elts_ - k] = m;
    if (m->cond_index_ != 0) cond_tab_[m->cond_index_ - 1] = m;
  }
}
