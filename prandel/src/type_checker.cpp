// The type of an expression, checked operator by operator. The result is
// kept in each node, so asking again is immediate; a failing node keeps a
// null type and is checked again, message included, at the next request.
#include <vector>

#include "prandel/ec_prg.h"

namespace prandel {

namespace {

int is_number(const EcPrg* p, const EcType* t) { return t == p->int_type() || t == p->real_type(); }

}  // namespace

EcType* EcPrg::type(Exp* e) {
  if (e == nullptr) return nullptr;
  if (e->type() != nullptr) return e->type();
  // An explicit stack rather than recursion: a long chain such as
  // a + a + ... + a is as deep as it is long.
  struct Frame {
    Exp* e;
    int next;
  };
  std::vector<Frame> stack{{e, 0}};
  while (!stack.empty()) {
    Frame& top = stack.back();
    Exp* node = top.e;
    if (top.next < children_to_type(node, top.next)) {
      Exp* child = node->operand(top.next++);
      if (child->type() == nullptr) stack.push_back({child, 0});
      continue;
    }
    node->set_type(check(node));
    stack.pop_back();
  }
  return e->type();
}

// How many operands, from the first, are typed before the node itself, given
// that the operands before `next` are done: all of them, except that a call
// of an unknown function types none and a tuple stops after a failing member.
int EcPrg::children_to_type(Exp* e, int next) {
  if (e->kind() == CALL_n && get_func_info(e->function_ident()) == nullptr) return 0;
  if (e->kind() == TUPLE_n && next > 0) {
    EcType* t = e->operand(next - 1)->type();
    if (t == nullptr || t->is_tuple()) return next;
  }
  return e->arity();
}

EcType* EcPrg::check(Exp* e) {
  ExpNature kind = e->kind();
  const char* key = nodekey(kind);
  switch (kind) {
    case CONST_n: case INPUT_n: case ECREF_n: case MODELREF_n: case ERROR_n:
      error("type error: unexpected '%s'", key);
      return nullptr;
    case PRE_n: case CURRENT_n: case LAST_n:
      return e->operand(0)->type();
    case NOT_n: case INIT_n: case AND_n: case OR_n: case XOR_n: case IMPL_n: case NOR_n:
    case DIESE_n: {
      int untyped = 0, bad = 0;
      for (int i = 0; i < e->arity(); i++) {
        EcType* t = e->operand(i)->type();
        if (t == nullptr) untyped = 1;
        else if (t != bool_type_) bad = 1;
      }
      if (untyped) return nullptr;
      if (bad) {
        error("type error: bad '%s' operands", key);
        return nullptr;
      }
      return bool_type_;
    }
    case UMINUS_n: case INT2REAL_n: case REAL2INT_n: {
      EcType* t = e->operand(0)->type();
      if (t == nullptr) return nullptr;
      if (kind == UMINUS_n && is_number(this, t)) return t;
      if (kind == INT2REAL_n && t == int_type_) return real_type_;
      if (kind == REAL2INT_n && t == real_type_) return int_type_;
      error("type error: bad '%s' operand", key);
      return nullptr;
    }
    case IF_n: {
      EcType* c = e->operand(0)->type();
      EcType* a = e->operand(1)->type();
      EcType* b = e->operand(2)->type();
      if (c == nullptr || a == nullptr || b == nullptr) return nullptr;
      if (c == bool_type_ && a == b) return a;
      error("type error: bad '%s' operands", key);
      return nullptr;
    }
    case TUPLE_n: {
      std::vector<int> names;
      for (int i = 0; i < e->arity(); i++) {
        EcType* t = e->operand(i)->type();
        if (t == nullptr) return nullptr;
        if (t->is_tuple()) {
          error("type error: bad '%s' operands", key);
          return nullptr;
        }
        names.push_back(t->name());
      }
      return define_type(names.data(), static_cast<int>(names.size()));
    }
    case RCL_n: case ICL_n: case PROJ_n:
      error("sorry, type of '%s' not yet implemented", key);
      return nullptr;
    case CALL_n: {
      int name = e->function_ident();
      const char* text = name > 0 ? symbol(name) : "";
      FuncInfo* f = get_func_info(name);
      if (f == nullptr) {
        error("error: undeclared function '%s'", text);
        return nullptr;
      }
      EcType* t = e->operand(0)->type();
      if (t == nullptr) return nullptr;
      if (t == f->inputs_type()) return f->outputs_type();
      error("type error: bad '%s' operands", text);
      return nullptr;
    }
    default:
      break;
  }
  // The remaining kinds have two operands.
  EcType* a = e->operand(0)->type();
  EcType* b = e->operand(1)->type();
  if (a == nullptr || b == nullptr) return nullptr;
  EcType* result = nullptr;
  switch (kind) {
    case ARROW_n: result = a == b ? a : nullptr; break;
    case WHEN_n: result = b == bool_type_ ? a : nullptr; break;
    case EQUAL_n: case NEQ_n: result = a == b ? bool_type_ : nullptr; break;
    case GTE_n: case GT_n: case LTE_n: case LT_n:
      result = a == b && is_number(this, a) ? bool_type_ : nullptr;
      break;
    case DIV_n: case MOD_n: result = a == int_type_ && b == int_type_ ? int_type_ : nullptr; break;
    case MINUS_n: case PLUS_n: case SLASH_n: case TIMES_n: case POWER_n:
      result = a == b && is_number(this, a) ? a : nullptr;
      break;
    default: break;
  }
  if (result == nullptr) error("type error: bad '%s' operands", key);
  return result;
}

}  // namespace prandel
