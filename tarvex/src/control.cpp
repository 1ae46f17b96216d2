// Control analysis: the boolean state variables (last and init nodes) and
// conditions (boolean inputs, calls, projections and comparisons) that the
// assertions and outputs depend on, numbered in the pre-order of a walk that
// visits the operands of a node in increasing order of their level.
//
// Both walks iterate over explicit stacks: the shared network of a long
// program (a shift register, a chain of thousands of equations) is far
// deeper than the C stack allows.
#include <vector>

#include "kettar/errors.h"
#include "kettar/int_list.h"
#include "tarvex/net_interface.h"

namespace {

int const MAX_LEVEL = 2147483646;
// Stored under the level key while a node's operands are being summed (the
// walk marks belong to find_control, which asks for levels as it goes).
int const IN_PROGRESS = -1;

}  // namespace

int NetInterface::is_comp(Exp* e) {
  switch (e->kind()) {
    case GTE_n:
    case GT_n:
    case LTE_n:
    case LT_n:
      return 1;
    case EQUAL_n:
    case NEQ_n:
      return net_->type(e->operand(0)) != net_->bool_type() ? 1 : 0;
    default:
      return 0;
  }
}

int NetInterface::is_bool_mem(Exp* e) {
  if (e->kind() != INIT_n && e->kind() != LAST_n) return 0;
  return net_->type(e) == net_->bool_type() ? 1 : 0;
}

int NetInterface::is_non_ev_bool(Exp* e) {
  ExpNature k = e->kind();
  if (k != INPUT_n && k != CALL_n && k != PROJ_n && !is_comp(e)) return 0;
  return net_->type(e) == net_->bool_type() ? 1 : 0;
}

void NetInterface::add_statevar(Exp* e) {
  PNetInterfaceInfo* info = make_info(e);
  if (info->control) IError("PNetInterface::add_statevar::unexpected case");
  info->statevar = ++nb_statevars_;
  info->control = ++nb_controls_;
  statevar_chain_ = new ExpList(e, statevar_chain_);
  control_chain_ = new ExpList(e, control_chain_);
}

void NetInterface::add_cond(Exp* e) {
  PNetInterfaceInfo* info = make_info(e);
  if (info->control) IError("PNetInterface::add_cond::unexpected case");
  info->condition = ++nb_conditions_;
  info->control = ++nb_controls_;
  condition_chain_ = new ExpList(e, condition_chain_);
  control_chain_ = new ExpList(e, control_chain_);
}

void NetInterface::check_order() {
  level_key_ = take_a_key();
  for (int i = 0; i < nb_outputs_; i++) rec_check_order(outputs_[i]);
  for (int i = 0; i < nb_assertions_; i++) rec_check_order(assertions_[i]);
}

// Stores level + 1 under the level key. Memories, conditions and leaves are
// stored before their operands would be looked at, so a cycle through a
// last node ends there; a node met again while its own operands are being
// summed (an instantaneous cycle) counts as level 0.
int NetInterface::rec_check_order(Exp* e) {
  int stored = e->get_int_info(level_key_);
  if (stored > 0) return stored - 1;
  if (stored == IN_PROGRESS) return 0;
  auto leaf_level = [this](Exp* x, int* level) {
    if (is_bool_mem(x) || is_non_ev_bool(x)) {
      *level = 1;
      return true;
    }
    if (x->kind() == LAST_n || x->arity() == 0) {
      *level = 0;
      return true;
    }
    return false;
  };
  int level = 0;
  if (leaf_level(e, &level)) {
    e->put_int_info(level_key_, level + 1);
    return level;
  }
  struct Frame {
    Exp* e;
    int next;
    long long sum;
  };
  std::vector<Frame> stack;
  e->put_int_info(level_key_, IN_PROGRESS);
  stack.push_back({e, 0, 0});
  int result = 0;
  while (!stack.empty()) {
    Frame& f = stack.back();
    if (f.next < f.e->arity()) {
      Exp* op = f.e->operand(f.next++);
      int l = 0;
      int known = op->get_int_info(level_key_);
      if (known > 0) {
        l = known - 1;
      } else if (known == IN_PROGRESS) {
        l = 0;
      } else if (leaf_level(op, &l)) {
        op->put_int_info(level_key_, l + 1);
      } else {
        op->put_int_info(level_key_, IN_PROGRESS);
        stack.push_back({op, 0, 0});
        continue;
      }
      f.sum += l;
      if (f.sum > MAX_LEVEL) f.sum = MAX_LEVEL;
      continue;
    }
    int l = static_cast<int>(f.sum);
    f.e->put_int_info(level_key_, l + 1);
    stack.pop_back();
    if (stack.empty()) {
      result = l;
    } else {
      stack.back().sum += l;
      if (stack.back().sum > MAX_LEVEL) stack.back().sum = MAX_LEVEL;
    }
  }
  return result;
}

int NetInterface::level(Exp* e) { return rec_check_order(e); }

void NetInterface::rec_find_control(Exp* root) {
  std::vector<Exp*> stack;
  stack.push_back(root);
  while (!stack.empty()) {
    Exp* e = stack.back();
    stack.pop_back();
    if (e->marked(mark_key_)) continue;
    if (is_bool_mem(e))
      add_statevar(e);
    else if (is_non_ev_bool(e))
      add_cond(e);
    e->mark(mark_key_);
    int n = e->arity();
    // Pushed in reverse of the visiting order.
    if (n == 2) {
      Exp* a = e->operand(0);
      Exp* b = e->operand(1);
      if (level(b) < level(a)) {
        stack.push_back(a);
        stack.push_back(b);
      } else {
        stack.push_back(b);
        stack.push_back(a);
      }
    } else if (n == 3) {
      int order[3] = {0, 1, 2};
      int lv[3] = {level(e->operand(0)), level(e->operand(1)), level(e->operand(2))};
      // Stable: ties keep operand order.
      for (int i = 1; i < 3; i++)
        for (int j = i; j > 0 && lv[order[j]] < lv[order[j - 1]]; j--) {
          int t = order[j];
          order[j] = order[j - 1];
          order[j - 1] = t;
        }
      for (int i = 2; i >= 0; i--) stack.push_back(e->operand(order[i]));
    } else {
      for (int i = n - 1; i >= 0; i--) stack.push_back(e->operand(i));
    }
  }
}

void NetInterface::find_control(int add_init) {
  mark_key_ = take_a_key();
  nb_conditions_ = 0;
  nb_statevars_ = 0;
  nb_controls_ = 0;
  check_order();
  for (int i = 0; i < nb_assertions_; i++) rec_find_control(assertions_[i]);
  for (int i = 0; i < nb_outputs_; i++) rec_find_control(outputs_[i]);
  if (nb_statevars_ == 0 && add_init) {
    NetCtr& make = *net_->exp_maker();
    add_statevar(make(INIT_n, net_->false_exp()));
  }
  conditions_ = new Exp*[nb_conditions_ + 1];
  statevars_ = new Exp*[nb_statevars_ + 1];
  controls_ = new Exp*[nb_controls_ + 1];
  int i = nb_conditions_;
  for (ExpList* l = condition_chain_; l; l = l->tail()) conditions_[--i] = l->head();
  i = nb_statevars_;
  for (ExpList* l = statevar_chain_; l; l = l->tail()) statevars_[--i] = l->head();
  i = nb_controls_;
  for (ExpList* l = control_chain_; l; l = l->tail()) controls_[--i] = l->head();
}
