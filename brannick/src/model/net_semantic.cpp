// Folding of constant comparisons, sums and differences in leaf expressions.
#include "brannick/net_semantic.h"

#include <cstdint>

#include "tarvex/decl.h"
#include "tarvex/net.h"
#include "tarvex/net_ctr.h"

NetSemantic::NetSemantic(NetCtr* maker, int recording)
    : maker_(maker), net_(maker->net()), last_eq_(nullptr), recording_(recording) {}

NetSemantic::~NetSemantic() {}

// An identifier without declaration information counts as not constant, so the folds leave it
// untouched.
int NetSemantic::is_int_const(Exp* e) {
  if (e->kind() != CONST_n) return 0;
  IdentInfo* info = net_->get_ident_info(e->ident());
  return (info != nullptr && info->ident_mode() == INT_CONST) ? 1 : 0;
}

// Call only after is_int_const() has accepted e: the information pointer is used without a test.
// The same holds for real_const() and is_real_const().
int NetSemantic::int_const(Exp* e) { return net_->get_ident_info(e->ident())->get_int_value(); }

int NetSemantic::is_real_const(Exp* e) {
  if (e->kind() != CONST_n) return 0;
  IdentInfo* info = net_->get_ident_info(e->ident());
  return (info != nullptr && info->ident_mode() == REAL_CONST) ? 1 : 0;
}

float NetSemantic::real_const(Exp* e) { return net_->get_ident_info(e->ident())->get_real_value(); }

// 32-bit two's-complement arithmetic, without signed overflow.
static int wrap_add(int a, int b) {
  return static_cast<int>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
// Going through unsigned makes the result wrap: the smallest int minus 1 gives the largest int.
static int wrap_sub(int a, int b) {
  return static_cast<int>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

// Two constants of the same kind are computed first, so 0 - 5 becomes the constant -5. Only then
// do the zero rules apply: 0 - b becomes a unary minus, a - 0 becomes a. Returning e itself means
// that nothing was folded.
Exp* NetSemantic::fold_minus(Exp* e, Exp* a, Exp* b) {
  int ai = is_int_const(a);
  int bi = is_int_const(b);
  int ar = is_real_const(a);
  int br = is_real_const(b);
  if (ai && bi) return (*maker_)(wrap_sub(int_const(a), int_const(b)));
  if (ar && br) {
    float r = real_const(a) - real_const(b);
    return (*maker_)(r);
  }
  if (ai && int_const(a) == 0) return (*maker_)(UMINUS_n, b);
  if (bi && int_const(b) == 0) return a;
  if (ar && real_const(a) == 0.0f) return (*maker_)(UMINUS_n, b);
  if (br && real_const(b) == 0.0f) return a;
  return e;
}

// Same order as fold_minus(), but a zero on either side simply yields the other operand: 0 + b
// gives b.
Exp* NetSemantic::fold_plus(Exp* e, Exp* a, Exp* b) {
  int ai = is_int_const(a);
  int bi = is_int_const(b);
  int ar = is_real_const(a);
  int br = is_real_const(b);
  if (ai && bi) return (*maker_)(wrap_add(int_const(a), int_const(b)));
  if (ar && br) {
    float r = real_const(a) + real_const(b);
    return (*maker_)(r);
  }
  if (ai && int_const(a) == 0) return b;
  if (bi && int_const(b) == 0) return a;
  if (ar && real_const(a) == 0.0f) return b;
  if (br && real_const(b) == 0.0f) return a;
  return e;
}

Exp* NetSemantic::simplify(Exp* e) {
  ExpNature k = e->kind();
  // Relies on the order of the kinds: only those from AND_n to POWER_n go on to have two operands
  // read.
  if (k < AND_n || k > POWER_n) return e;
  Exp* a = e->operand(0);
  Exp* b = e->operand(1);
  switch (k) {
    case GTE_n:
    case GT_n:
    case LTE_n:
    case LT_n: {
      // Only integers are compared; a comparison of real constants is returned as it is.
      if (!is_int_const(a) || !is_int_const(b)) return e;
      int x = int_const(a);
      int y = int_const(b);
      bool holds = k == GTE_n ? x >= y : k == GT_n ? x > y : k == LTE_n ? x <= y : x < y;
      return holds ? maker_->true_exp() : maker_->false_exp();
    }
    case MINUS_n:
      return fold_minus(e, a, b);
    case PLUS_n:
      return fold_plus(e, a, b);
    default:
      return e;
  }
}

Exp* NetSemantic::apply(Exp* e) {
  Exp* r = simplify(e);
  // The pointer comparison tells whether a fold took place. When recording, last_eq_ is set to a
  // new list holding the equality of result and source, so it reflects the latest fold only.
  if (recording_ != 0 && r != e) last_eq_ = new ExpList((*maker_)(EQUAL_n, r, e));
  return r;
}
