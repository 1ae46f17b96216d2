// Type and clock inference, cached in the nodes. Both walk with an explicit
// stack: a generated expression may nest far deeper than the C stack allows.
#include <cstdint>
#include <vector>

#include "kettar/errors.h"
#include "kettar/int_list.h"
#include "tarvex/net.h"

namespace {

// Marks a node whose type is being computed, to catch a cycle.
EcType* const TYPE_IN_PROGRESS = reinterpret_cast<EcType*>(~static_cast<uintptr_t>(0));

int is_bool_kind(ExpNature k) {
  return (k >= EQUAL_n && k <= LT_n) || k == NOR_n || k == DIESE_n || k == EXACTONE;
}

}  // namespace

EcType* Net::type(Exp* e) {
  if (e->type_ == TYPE_IN_PROGRESS) IError("Net::type : infinite loop");
  if (e->type_) return e->type_;
  std::vector<Exp*> stack;
  e->type_ = TYPE_IN_PROGRESS;
  stack.push_back(e);
  while (!stack.empty()) {
    Exp* x = stack.back();
    ExpNature k = x->kind_;
    // The operands whose types the rule of x needs, first to last.
    int from = 0, to = 0;
    if (is_bool_kind(k) || k == CALL_n || k == RCL_n || k == ICL_n) {
      from = to = 0;
    } else if (k == IF_n) {
      from = 1;
      to = 2;
    } else if (k == TUPLE_n) {
      from = 0;
      to = x->arity_;
    } else {
      if (x->arity_ == 0) IError("file net_types:\nNet::type '%s' is not implemented\n", nodekey(k));
      from = 0;
      to = 1;
    }
    Exp* pending = nullptr;
    for (int i = from; i < to; ++i) {
      Exp* op = x->operands_[i];
      if (op->type_ == TYPE_IN_PROGRESS) IError("Net::type : infinite loop");
      if (!op->type_) {
        pending = op;
        break;
      }
    }
    if (pending) {
      pending->type_ = TYPE_IN_PROGRESS;
      stack.push_back(pending);
      continue;
    }
    EcType* result = nullptr;
    if (is_bool_kind(k)) {
      result = bool_type_;
    } else if (k == IF_n) {
      result = x->operands_[1]->type_;
    } else if (k == CALL_n) {
      FuncInfo* f = get_func_info(x->special_);
      if (!f) IError("Net::type : call of undeclared function '%s'\n", symbol(x->special_));
      result = f->outputs_type();
    } else if (k == TUPLE_n) {
      std::vector<int> names(x->arity_);
      for (int i = 0; i < x->arity_; ++i) {
        EcType* t = x->operands_[i]->type_;
        // A member type is named by a type name: a tuple has none.
        if (t->is_tuple()) Error("a tuple cannot be a member of a tuple\n");
        names[i] = t->name();
      }
      result = define_type(names.data(), x->arity_);
    } else if (k == PROJ_n) {
      // The one result of a procedure is read as its first member.
      EcType* t = x->operands_[0]->type_;
      result = t->is_tuple() || x->special_ != 1 ? define_type(t->member(x->special_)) : t;
    } else if (k == RCL_n) {
      result = real_type_;
    } else if (k == ICL_n) {
      result = int_type_;
    } else {
      result = x->operands_[0]->type_;
    }
    x->type_ = result;
    stack.pop_back();
  }
  return e->type_;
}

// The clock of an operator is that of its first operand not made of
// constants alone: a constant is present at every instant, so it takes the
// clock of the flows it meets instead of giving its own. An operator over
// constants alone keeps its first operand's, the base clock.
int Net::clock(Exp* e) {
  if (e->clock_ != -1) return e->clock_;
  std::vector<Exp*> stack{e};
  while (!stack.empty()) {
    Exp* x = stack.back();
    if (x->clock_ != -1) {
      stack.pop_back();
      continue;
    }
    ExpNature k = x->kind_;
    if (k == WHEN_n) {
      int c = x->operands_[1]->ident_;
      if (c == 0) Error("The clock operand of 'when' operator must be named\n");
      x->clock_ = c;
      x->constant_ = 0;
      stack.pop_back();
      continue;
    }
    if (x->arity_ == 0) IError("file net_types:\nNet::clock '%s' is not implemented\n", nodekey(k));
    // "current" needs its operand only, the others every operand.
    int needed = k == CURRENT_n ? 1 : x->arity_;
    int pending = 0;
    for (int i = 0; i < needed; ++i) {
      if (x->operands_[i]->clock_ == -1) {
        stack.push_back(x->operands_[i]);
        pending = 1;
      }
    }
    if (pending) continue;
    stack.pop_back();
    if (k == CURRENT_n) {
      // The clock of the clock.
      int c = x->operands_[0]->clock_;
      IdentInfo* info = get_ident_info(c);
      if (!info) Error("Net::clock : undeclared clock '%s'\n", symbol(c));
      x->clock_ = info->clock();
      x->constant_ = 0;
      continue;
    }
    int c = -1;
    for (int i = 0; i < x->arity_ && c == -1; ++i)
      if (!is_constant(x->operands_[i])) c = x->operands_[i]->clock_;
    int constant = c == -1;
    if (k == CALL_n) {
      FuncInfo* f = get_func_info(x->special_);
      if (f && f->is_proc()) constant = 0;
    }
    x->clock_ = c == -1 ? x->operands_[0]->clock_ : c;
    x->constant_ = static_cast<signed char>(constant);
  }
  return e->clock_;
}

int Net::is_constant(Exp* e) {
  if (e->arity_ == 0) return e->kind_ == CONST_n && e->clock_ == base_clock_;
  clock(e);
  return e->constant_ == 1;
}
