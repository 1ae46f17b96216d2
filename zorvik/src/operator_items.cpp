/*
 * Computes the operator items of the graph. Each compute first evaluates its operands for the
 * given step, then stores either a value or a nil code in the item itself. Most go through strict1
 * or strict2, which pass on nil codes and tell the caller whether to continue. And, or and
 * implication instead let one defined operand decide, and conditionals ignore a nil in the branch
 * not taken. Integer arithmetic is done on unsigned values, so it wraps instead of overflowing.
 */
#include "zorvik/operator_items.h"

#include <climits>
#include <cstdint>

namespace {

// Evaluates both operands; when either is nil the item takes the or of their
// codes and false is returned.
inline bool strict2(EvalItem* self, int step, EvalItem*& a, EvalItem*& b) {
  // Both operands are evaluated before either is tested, so a nil first operand does not leave the
  // second uncomputed for this step.
  a = self->operand(0);
  b = self->operand(1);
  a->eval(step);
  b->eval(step);
  int code = a->is_nil() | b->is_nil();
  if (code) {
    self->set_nil(code);
    return false;
  }
  return true;
}

// One-operand form of strict2: a nil operand hands its code on unchanged, and false tells the
// caller to store nothing more.
inline bool strict1(EvalItem* self, int step, EvalItem*& a) {
  a = self->operand(0);
  a->eval(step);
  if (a->is_nil()) {
    self->set_nil(a->is_nil());
    return false;
  }
  return true;
}

// 32-bit two's complement arithmetic without signed overflow.
inline int wrap(uint32_t u) { return static_cast<int>(u); }
// Going through unsigned makes sums, differences and products exact modulo 2^32. INT_MAX + 1
// becomes 2147483648 unsigned, which wrap turns into INT_MIN.
inline uint32_t bits(int v) { return static_cast<uint32_t>(v); }

// Number of true operands, or -1 after the item took the operands' nil codes.
int count_true(EvalItem* self, int step) {
  // The loop does not stop at a nil operand, so all are evaluated and their codes gathered. A nil
  // operand may still raise count, but count is then dropped. Without operands the result is 0.
  int code = 0;
  int count = 0;
  for (int k = 0; k < self->nb_operands(); ++k) {
    EvalItem* op = self->operand(k);
    op->eval(step);
    code |= op->is_nil();
    if (op->bool_value()) ++count;
  }
  if (code) {
    self->set_nil(code);
    return -1;
  }
  return count;
}

// Evaluates condition, then and else; returns the branch the item takes, or
// null after the item took the condition's nil code. A nil chosen branch
// passes its code alone.
inline EvalItem* chosen_branch(EvalItem* self, int step) {
  // Condition and both branches are evaluated whichever is chosen. With condition true, a defined
  // then branch and a nil else branch, the item is defined.
  EvalItem* c = self->operand(0);
  EvalItem* t = self->operand(1);
  EvalItem* e = self->operand(2);
  c->eval(step);
  t->eval(step);
  e->eval(step);
  if (c->is_nil()) {
    self->set_nil(c->is_nil());
    return nullptr;
  }
  EvalItem* branch = c->bool_value() ? t : e;
  if (branch->is_nil()) {
    self->set_nil(branch->is_nil());
    return nullptr;
  }
  return branch;
}

}  // namespace

void NOT_bool_EI::compute(int step) {
  EvalItem* a;
  if (strict1(this, step, a)) set_bool_value(a->bool_value() == 0);
}

// The three non-strict connectives: a defined operand that decides the
// result wins over a nil one.

void AND_bool_EI::compute(int step) {
  // A defined false decides: false and nil gives false, whereas true and nil gives nil, because
  // the missing operand could still change the result.
  EvalItem* a = operand(0);
  EvalItem* b = operand(1);
  a->eval(step);
  b->eval(step);
  int na = a->is_nil(), nb = b->is_nil();
  if (!na && !nb)
    set_bool_value(a->bool_value() && b->bool_value());
  else if (!nb && !b->bool_value())
    set_bool_value(0);
  else if (!na && !a->bool_value())
    set_bool_value(0);
  else
    set_nil(na | nb);
}

// Mirror image of the and: a defined true decides, so nil or true gives true, and nil or false
// stays nil.
void OR_bool_EI::compute(int step) {
  EvalItem* a = operand(0);
  EvalItem* b = operand(1);
  a->eval(step);
  b->eval(step);
  int na = a->is_nil(), nb = b->is_nil();
  if (!na && !nb)
    set_bool_value(a->bool_value() || b->bool_value());
  else if (!nb && b->bool_value())
    set_bool_value(1);
  else if (!na && a->bool_value())
    set_bool_value(1);
  else
    set_nil(na | nb);
}

// Decided by a true right side or a false left side. False implies nil is true, but true implies
// nil is nil.
void IMPL_bool_EI::compute(int step) {
  EvalItem* a = operand(0);
  EvalItem* b = operand(1);
  a->eval(step);
  b->eval(step);
  int na = a->is_nil(), nb = b->is_nil();
  if (!na && !nb)
    set_bool_value(!a->bool_value() || b->bool_value());
  else if (!nb && b->bool_value())
    set_bool_value(1);
  else if (!na && !a->bool_value())
    set_bool_value(1);
  else
    set_nil(na | nb);
}

void EQ_bool_EI::compute(int step) {
  EvalItem *a, *b;
  if (strict2(this, step, a, b)) set_bool_value(a->bool_value() == b->bool_value());
}

void NE_bool_EI::compute(int step) {
  EvalItem *a, *b;
  if (strict2(this, step, a, b)) set_bool_value(a->bool_value() != b->bool_value());
}

// True when at most one operand is true: 0, 1, 0 gives true and 1, 0, 1 gives false. A negative
// count means the nil code is already stored, so the item must not be touched again.
void DIESE_bool_EI::compute(int step) {
  int count = count_true(this, step);
  if (count >= 0) set_bool_value(count <= 1);
}

// True when no operand is; as above, a negative count is left alone.
void NOR_bool_EI::compute(int step) {
  int count = count_true(this, step);
  if (count >= 0) set_bool_value(count == 0);
}

// In the four conditionals a null branch means chosen_branch has already stored the nil code.
void COND_bool_EI::compute(int step) {
  if (EvalItem* b = chosen_branch(this, step)) set_bool_value(b->bool_value());
}

void COND_int_EI::compute(int step) {
  if (EvalItem* b = chosen_branch(this, step)) set_int_value(b->int_value());
}

void COND_double_EI::compute(int step) {
  if (EvalItem* b = chosen_branch(this, step)) set_double_value(b->double_value());
}

void COND_extern_EI::compute(int step) {
  if (EvalItem* b = chosen_branch(this, step)) set_extern_value(b->extern_value());
}

// Defines the compute of one strict comparison: GET reads both operands and OP compares them,
// first operand on the left. The result is boolean whatever the operand type.
#define ZORVIK_COMPARISON(CLASS, GET, OP)                                          \
  void CLASS::compute(int step) {                                                 \
    EvalItem *a, *b;                                                              \
    if (strict2(this, step, a, b)) set_bool_value(a->GET() OP b->GET());          \
  }

ZORVIK_COMPARISON(EQ_int_EI, int_value, ==)
ZORVIK_COMPARISON(NE_int_EI, int_value, !=)
ZORVIK_COMPARISON(LT_int_EI, int_value, <)
ZORVIK_COMPARISON(LE_int_EI, int_value, <=)
ZORVIK_COMPARISON(GT_int_EI, int_value, >)
ZORVIK_COMPARISON(GE_int_EI, int_value, >=)
// IEEE: every comparison with a NaN is false, except <> which is true.
ZORVIK_COMPARISON(EQ_double_EI, double_value, ==)
ZORVIK_COMPARISON(NE_double_EI, double_value, !=)
ZORVIK_COMPARISON(LT_double_EI, double_value, <)
ZORVIK_COMPARISON(LE_double_EI, double_value, <=)
ZORVIK_COMPARISON(GT_double_EI, double_value, >)
ZORVIK_COMPARISON(GE_double_EI, double_value, >=)
ZORVIK_COMPARISON(EQ_extern_EI, extern_value, ==)
ZORVIK_COMPARISON(NE_extern_EI, extern_value, !=)

#undef ZORVIK_COMPARISON

void PLUS_int_EI::compute(int step) {
  EvalItem *a, *b;
  if (strict2(this, step, a, b)) set_int_value(wrap(bits(a->int_value()) + bits(b->int_value())));
}

void MINUS_int_EI::compute(int step) {
  EvalItem *a, *b;
  if (strict2(this, step, a, b)) set_int_value(wrap(bits(a->int_value()) - bits(b->int_value())));
}

// The low 32 bits of a product are the same for signed and unsigned factors; 65536 * 65536 gives
// 0.
void TIMES_int_EI::compute(int step) {
  EvalItem *a, *b;
  if (strict2(this, step, a, b)) set_int_value(wrap(bits(a->int_value()) * bits(b->int_value())));
}

// Truncated toward zero; INT_MIN div -1 wraps to INT_MIN.
void DIV_int_EI::compute(int step) {
  EvalItem *a, *b;
  if (!strict2(this, step, a, b)) return;
  // The divisor -1 has its own branch because INT_MIN / -1 does not fit in an int, which is
  // undefined behaviour in C++. Elsewhere the language's own division truncates: -7 / 2 is -3.
  int x = a->int_value(), y = b->int_value();
  if (y == 0)
    set_nil(EI_DIV_BY_ZERO);
  else if (y == -1)
    set_int_value(wrap(0u - bits(x)));
  else
    set_int_value(x / y);
}

// The remainder has the sign of the dividend; INT_MIN mod -1 is 0.
void MOD_int_EI::compute(int step) {
  EvalItem *a, *b;
  if (!strict2(this, step, a, b)) return;
  // The -1 case is split off for the same reason as in the division, since INT_MIN % -1 is
  // undefined too. Otherwise -7 % 2 is -1.
  int x = a->int_value(), y = b->int_value();
  if (y == 0)
    set_nil(EI_DIV_BY_ZERO);
  else if (y == -1)
    set_int_value(0);
  else
    set_int_value(x % y);
}

void UMINUS_int_EI::compute(int step) {
  EvalItem* a;
  // Subtracting from unsigned zero keeps INT_MIN defined: its negation wraps back to INT_MIN.
  if (strict1(this, step, a)) set_int_value(wrap(0u - bits(a->int_value())));
}

void PLUS_double_EI::compute(int step) {
  EvalItem *a, *b;
  if (strict2(this, step, a, b)) set_double_value(a->double_value() + b->double_value());
}

void MINUS_double_EI::compute(int step) {
  EvalItem *a, *b;
  if (strict2(this, step, a, b)) set_double_value(a->double_value() - b->double_value());
}

void TIMES_double_EI::compute(int step) {
  EvalItem *a, *b;
  if (strict2(this, step, a, b)) set_double_value(a->double_value() * b->double_value());
}

// Either zero is a division by zero; every other divisor gives the IEEE
// quotient.
void DIV_double_EI::compute(int step) {
  EvalItem *a, *b;
  if (!strict2(this, step, a, b)) return;
  if (b->double_value() == 0.0)
    set_nil(EI_DIV_BY_ZERO);
  else
    set_double_value(a->double_value() / b->double_value());
}

void UMINUS_double_EI::compute(int step) {
  EvalItem* a;
  // Negation rather than 0 - x, so that 0.0 becomes -0.0.
  if (strict1(this, step, a)) set_double_value(-a->double_value());
}

void INT2REAL_double_EI::compute(int step) {
  EvalItem* a;
  // Exact for every 32-bit integer, as a double has 53 bits of precision.
  if (strict1(this, step, a)) set_double_value(static_cast<double>(a->int_value()));
}

// Truncation toward zero; NaN and values whose truncation does not fit in
// 32 bits give INT_MIN.
void REAL2INT_int_EI::compute(int step) {
  EvalItem* a;
  if (!strict1(this, step, a)) return;
  double d = a->double_value();
  // Both bounds are exclusive and lie one beyond the last integer that fits, because the fraction
  // is dropped first: -2147483648.9 still gives -2147483648, and 2147483647.9 gives 2147483647. A
  // NaN fails both comparisons and takes the other branch.
  if (d > -2147483649.0 && d < 2147483648.0)
    set_int_value(static_cast<int>(d));
  else
    set_int_value(INT_MIN);
}

void UFUNC_double_EI::compute(int step) {
  EvalItem* a;
  // The function is not called for a nil argument. A result such as the NaN from sqrt(-1.0) is
  // stored as an ordinary value, not as nil.
  if (strict1(this, step, a)) set_double_value(func_(a->double_value()));
}

void UFUNC_bool_EI::compute(int step) {
  EvalItem* a;
  // Any nonzero result is stored as 1.
  if (strict1(this, step, a)) set_bool_value(func_(a->bool_value()) != 0);
}

void BFUNC_int_EI::compute(int step) {
  EvalItem *a, *b;
  if (!strict2(this, step, a, b)) return;
  // The function works on long, which may be wider than int. Only the low 32 bits of its result
  // are kept, so 4294967301 would become 5.
  long r = func_(static_cast<long>(a->int_value()), static_cast<long>(b->int_value()));
  set_int_value(wrap(static_cast<uint32_t>(static_cast<unsigned long>(r))));
}

void BFUNC_double_EI::compute(int step) {
  EvalItem *a, *b;
  if (strict2(this, step, a, b)) set_double_value(func_(a->double_value(), b->double_value()));
}
