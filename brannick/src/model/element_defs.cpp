// Element definitions: every element's value rewritten over model references,
// constants and operators, through the network's shared constructor.
#include <cstdio>

#include "brannick/model.h"
#include "kettar/errors.h"
#include "kettar/pty_stream.h"
#include "kettar/stack_room.h"
#include "tarvex/net_ctr.h"
#include "tarvex/norm_net.h"

// EQUAL_n, NEQ_n and IF_n are accepted whatever their operands are; the recursion in
// build_control_exp_def then rejects operands that are not Boolean.
int Model::is_control_op(int kind) {
  switch (kind) {
    case CONST_n:
    case INPUT_n:
    case NOT_n:
    case LAST_n:
    case AND_n:
    case OR_n:
    case XOR_n:
    case IMPL_n:
    case EQUAL_n:
    case NEQ_n:
    case IF_n:
    case NOR_n:
    case DIESE_n:
    case EXACTONE:
      return 1;
    default:
      return 0;
  }
}

// The default case tests a range, so it relies on the order of the enumeration: a nature placed
// between AND_n and POWER_n becomes a data operator without any change here.
int Model::is_data_op(int kind) {
  switch (kind) {
    case CONST_n:
    case INPUT_n:
    case NOT_n:
    case UMINUS_n:
    case LAST_n:
    case IF_n:
    case TUPLE_n:
    case NOR_n:
    case DIESE_n:
    case EXACTONE:
    case PROJ_n:
    case CALL_n:
      return 1;
    default:
      return (kind >= AND_n && kind <= POWER_n) ? 1 : 0;
  }
}

// Gives a clocked expression a value for the steps where its clock is off: (if c then v else
// bottom) becomes (if c then v else x). The caller picks x by the role of the element. An
// expression without a bottom else branch comes back unchanged.
Exp* Model::replace_bottom_else(Exp* e, Exp* x) {
  if (e->kind() == IF_n && e->operand(2) == net_->bottom_exp())
    return (*maker_)(IF_n, e->operand(0), e->operand(1), x);
  return e;
}

// IF_n(control of c, data of x, bottom): a value present only where its
// clock is.
static Exp* clocked_value(Model* m, NetCtr* maker, Exp* c, Exp* x) {
  Exp* c1 = m->build_control_exp(c);
  Exp* x1 = m->build_data_exp(x);
  return (*maker)(IF_n, c1, x1, m->bottom_exp());
}

static int is_clocked(Net* net, Exp* e) {
  return (e->kind() == IF_n && e->operand(2) == net->bottom_exp()) ? 1 : 0;
}

void Model::build_defs() {
  // The keys name three slots on the shared expressions: one finished definition for each builder,
  // and the busy mask. They must be taken before the first builder call, which reads them.
  ctrl_def_key_ = take_a_key();
  data_def_key_ = take_a_key();
  def_busy_key_ = take_a_key();
  // Starts at the number of elements and grows by one for each expression a builder rewrites.
  // GActModel::compute_deps uses the total as the expected number of dependency sets.
  nb_defs_ = nb_elts_;
  for (int i = 0; i < nb_elts_; i++) {
    ModelInfo* m = elts_tab_[i];
    if (m->def_ != nullptr) {
      // A copy output reads the location of the element it copies, which
      // holds a stale value while their clock is off: it must be absent
      // there, as the flow is.
      if (m->mode_ == OUTSIG && m->model_ref_ == nullptr && is_clocked(net_, m->exp_))
        m->def_ = (*maker_)(IF_n, build_control_exp(m->exp_->operand(0)), m->def_, net_->bottom_exp());
      continue;
    }
    Exp* e = m->exp_;
    switch (m->mode_) {
      case STATEVAR:
        if (e->kind() == LAST_n) {
          // The else branch is e itself, so the variable holds its value while the clock is off:
          // the previous value of (if c then x else bottom) has as next state (if c then x else
          // e). The builder turns that inner e into the variable's reference instead of descending
          // into it again.
          m->def_ = build_control_exp(replace_bottom_else(e->operand(0), e));
          m->initial_value_ = false_value_;
        } else if (e->kind() == INIT_n) {
          // The flag starts true, stays true while the operand is false, and drops for good after
          // the first step where it is true. With operand values 0, 0, 1, 0 the flag reads 1, 1,
          // 1, 0.
          Exp* next = (*maker_)(IF_n, e, maker_->neg(e->operand(0)), net_->false_exp());
          m->def_ = build_control_exp(next);
          m->initial_value_ = net_->true_exp();
        } else {
          IError("file model\nModel::build_defs : unexpected statevar nature '%s'\n", nodekey(e->kind()));
        }
        break;
      case LOCAL_CTRL:
        // The _def builder is called directly: build_control_exp would find the element of e and
        // return its own reference, leaving a definition that names itself. The unclocked data
        // cases below do the same.
        m->def_ = build_control_exp_def(e);
        break;
      case INSIG:
      case PURE_INSIG:
        m->def_ = m->model_ref_;
        break;
      case OUTSIG:
        if (is_clocked(net_, e))
          m->def_ = clocked_value(this, maker_, e->operand(0), e->operand(1));
        else
          m->def_ = build_data_exp_def(e);
        break;
      case PURE_OUTSIG:
        // An absent pure output counts as not emitted, hence false in place of bottom.
        m->def_ = build_control_exp(replace_bottom_else(e, net_->false_exp()));
        break;
      case IMPL:
        if (is_clocked(net_, e)) {
          m->def_ = clocked_value(this, maker_, e->operand(0), e->operand(1));
        } else {
          // A leaf (the constant of a "pre 5") carries no clock of its own
          // and lives on the base clock.
          Exp* a = e->arity() == 0 ? net_->true_exp() : net_->condact(e);
          // The expression does not show its clock in its own shape, so the clock from condact is
          // wrapped around it here. A null or constantly true clock needs no test.
          if (a != nullptr && a != net_->true_exp()) {
            if (Verbose() != 0) {
              Verbose("\nModelInfo::build_defs: condact of \"");
              {
                PtyStream out(stderr, 80);
                net_->print_exp(&out, e);
              }
              Verbose("\" is set to \"");
              {
                PtyStream out(stderr, 80);
                net_->print_exp_def(&out, a);
              }
              Verbose("\"\n");
            }
            Exp* c1 = build_control_exp(a);
            Exp* x1 = build_data_exp_def(e);
            m->def_ = (*maker_)(IF_n, c1, x1, net_->bottom_exp());
          } else {
            m->def_ = build_data_exp_def(e);
          }
        }
        break;
      case INIT_MEM:
        if (e->kind() == INIT_n) {
          // Same recurrence as the INIT_n state variable, but kept as data: next value is e and
          // not the operand. Since e is an INIT_MEM element, build_data_exp replaces it by a read
          // of its memory, so the definition does not loop.
          Exp* not_c = (*maker_)(NOT_n, e->operand(0));
          m->def_ = build_data_exp((*maker_)(AND_n, e, not_c));
        } else {
          IError("file model\nModel::build_defs unexpected case\n");
        }
        break;
      case PROC_CALL:
        // Moves the clock from the argument to the outside: a call on (if c then x else bottom)
        // becomes (if c then call on x else bottom), so the call itself sits under the test and
        // its argument carries no bottom.
        if (e->kind() == CALL_n && is_clocked(net_, e->operand(0))) {
          Exp* arg = e->operand(0);
          Exp* c1 = build_control_exp(arg->operand(0));
          Exp* x1 = build_data_exp_def(arg->operand(1));
          Exp* call = (*maker_)(CALL_n, x1, e->function_ident());
          m->def_ = (*maker_)(IF_n, c1, call, net_->bottom_exp());
        } else {
          m->def_ = build_data_exp_def(e);
        }
        break;
      case ASSERTION:
        // An assertion whose clock is off must not constrain anything, so its absent value is
        // true.
        m->def_ = build_control_exp(replace_bottom_else(e, net_->true_exp()));
        break;
      default:
        IError("file model\nModel::build_defs unexpected case\n");
    }
  }
}

// Makes a node of the same nature as e over rewritten operands; ops must hold e->arity() entries
// in operand order.
Exp* Model::rebuild(Exp* e, Exp** ops) {
  ExpNature k = e->kind();
  int n = e->arity();
  // These two natures carry extra data beside their operand, which would be lost by the plain
  // one-operand form.
  if (k == PROJ_n || k == CALL_n) return (*maker_)(k, ops[0], e->special_info());
  // List natures take the counted form whatever their length: a tuple of two must not go through
  // the binary form below.
  if (k >= TUPLE_n && k <= EXACTONE) return (*maker_)(k, n, ops);
  switch (n) {
    case 1:
      return (*maker_)(k, ops[0]);
    case 2:
      return (*maker_)(k, ops[0], ops[1]);
    case 3:
      return (*maker_)(k, ops[0], ops[1], ops[2]);
    default:
      return (*maker_)(k, n, ops);
  }
}

// A definition that reaches itself before any element stops it is an
// instantaneous cycle: it has no value to build. Bit 1 marks the control
// builder's walk, bit 2 the data builder's.
void Model::enter_def(Exp* e, int builder) {
  // The mask lets the two walks nest on one expression: 1 while the control builder is inside, 3
  // if the data builder enters too. A second entry by the same builder finds its own bit set.
  int busy = e->get_int_info(def_busy_key_);
  if (busy & builder) IError("file model\nModel::build_defs : instantaneous cycle\n");
  e->put_int_info(def_busy_key_, busy | builder);
}

// Clears just this builder's bit, as the other builder may still be inside the same expression.
void Model::leave_def(Exp* e, int builder) {
  e->put_int_info(def_busy_key_, e->get_int_info(def_busy_key_) & ~builder);
}

// ------------------------------------------------------- control definitions

Exp* Model::build_control_exp(Exp* e) {
  ModelInfo* m = exp_elt(e);
  // An element that is a control ends the walk: its reference stands for it, and its own
  // definition is built separately by build_defs.
  if (m != nullptr && m->is_control()) {
    if (m->model_ref_ == nullptr) IError("file model\nModel::build_control_exp : 'model_ref' expected\n");
    return m->model_ref_;
  }
  // A past Boolean read by a control must be a state variable with its own element, since a
  // control definition has no other way to read memory.
  if (e->kind() == LAST_n) IError("file model\nModel::build_control_exp : statevar expected\n");
  return build_control_exp_def(e);
}

Exp* Model::build_control_exp_def(Exp* e) {
  check_stack_room();
  // Shared subexpressions are rewritten once per builder. Control and data results sit under
  // separate keys because one expression can have a different rewriting in each.
  Exp* done = static_cast<Exp*>(e->get_ptr_info(ctrl_def_key_));
  if (done != nullptr) return done;
  enter_def(e, 1);
  nb_defs_++;
  if (!is_control_op(e->kind()) || !is_bool(e)) {
    std::fflush(stdout);
    std::fprintf(stderr, "file model, while treating exp: \"");
    PtyStream* err = PtyStream::of_stderr();
    // A shared expression written as a tree may double at every level.
    net_->print_exp(err, e, 400);
    err->flush();
    std::fprintf(stderr, "\"\n");
    IError("Model::build_control_exp_def : unexpected operator '%s'\n", nodekey(e->kind()));
  }
  Exp* r = nullptr;
  switch (e->kind()) {
    case CONST_n:
      r = e;
      break;
    case INPUT_n: {
      ModelInfo* m = exp_elt(e);
      if (m == nullptr || m->model_ref_ == nullptr)
        IError("file model\n%s '%s'\n", "Model::build_control_exp_def : unexpected boolean input : ",
               net_->symbol(e->ident()));
      r = m->model_ref_;
      break;
    }
    default: {
      int n = e->arity();
      Exp* small[3];
      // Up to three operands fit in the local array; longer lists, such as tuples, go to the heap
      // and are freed after rebuild.
      Exp** ops = n <= 3 ? small : new Exp*[n];
      for (int i = 0; i < n; i++) ops[i] = build_control_exp(e->operand(i));
      r = rebuild(e, ops);
      if (ops != small) delete[] ops;
      break;
    }
  }
  // Stored after the operands are done, so a cyclic visit in between finds no result and reaches
  // the test in enter_def.
  e->put_info(ctrl_def_key_, r);
  leave_def(e, 1);
  return r;
}

// ---------------------------------------------------------- data definitions

Exp* Model::build_data_exp(Exp* e) {
  ModelInfo* m = exp_elt(e);
  // Tested before the general data case, because this element must be read through its memory
  // rather than its current value. With a condition index the bare past reference is used,
  // otherwise it is put under LAST_n; exp_dep files both as reads of the past for guarded actions.
  if (m != nullptr && m->mode_ == INIT_MEM) {
    if (m->model_ref_ == nullptr) IError("file model\nModel::build_data_exp : 'model_ref' expected\n");
    if (m->cond_index_ != 0) return m->past_ref_;
    return (*maker_)(LAST_n, m->past_ref_);
  }
  if (m != nullptr && m->is_data()) {
    if (m->model_ref_ == nullptr) IError("file model\nModel::build_data_exp : 'model_ref' expected\n");
    return m->model_ref_;
  }
  // Without a data element there is no location to read, so the operator is expanded in place.
  return build_data_exp_def(e);
}

Exp* Model::build_data_exp_def(Exp* e) {
  check_stack_room();
  Exp* done = static_cast<Exp*>(e->get_ptr_info(data_def_key_));
  if (done != nullptr) return done;
  enter_def(e, 2);
  nb_defs_++;
  if (!is_data_op(e->kind()))
    IError("file model\n %s '%s'", "Model::build_data_exp_def : unexpected operator", nodekey(e->kind()));
  Exp* r = nullptr;
  switch (e->kind()) {
    case CONST_n:
      r = e;
      break;
    case INPUT_n: {
      ModelInfo* m = exp_elt(e);
      if (m == nullptr || !m->is_data() || m->model_ref_ == nullptr)
        IError("file model\n%s\n", "Model::build_data_exp_def : input without variable\n");
      r = m->model_ref_;
      break;
    }
    // The operand itself is not expanded: its previous value exists just as the memory of its
    // element, so that element must be data and have a past reference.
    case LAST_n: {
      ModelInfo* m = exp_elt(e->operand(0));
      if (m == nullptr || !m->is_data() || m->past_ref_ == nullptr)
        IError("file model\n%s\n", "Model::build_data_exp_def : LAST operand without data element\n");
      r = (*maker_)(LAST_n, m->past_ref_);
      break;
    }
    // Reads one result of a call through the reference of the call's element, so the call is not
    // copied into each definition that uses a result.
    case PROJ_n: {
      ModelInfo* m = exp_elt(e->operand(0));
      if (m == nullptr || !m->is_proc_call())
        IError("file model\n%s\n", "Model::build_data_exp_def : projection operand must be procedure call\n");
      r = (*maker_)(PROJ_n, m->model_ref_, e->projection_order());
      break;
    }
    default: {
      int n = e->arity();
      Exp* small[3];
      Exp** ops = n <= 3 ? small : new Exp*[n];
      for (int i = 0; i < n; i++) ops[i] = build_data_exp(e->operand(i));
      r = rebuild(e, ops);
      if (ops != small) delete[] ops;
      break;
    }
  }
  e->put_info(data_def_key_, r);
  leave_def(e, 2);
  return r;
}
