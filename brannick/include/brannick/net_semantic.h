// Constant folding of the expressions that become value leaves: integer
// comparisons, sums and differences of constants, and additions of zero. It
// looks at one node and its two operands only.
#ifndef BRANNICK_NET_SEMANTIC_H
#define BRANNICK_NET_SEMANTIC_H

#include "tarvex/exp.h"

class Net;
class NetCtr;

class NetSemantic {
 public:
  NetSemantic(NetCtr* maker, int recording);
  virtual ~NetSemantic();
  // The folded expression, or e itself when no rule applies.
  virtual Exp* simplify(Exp* e);

  // simplify, and with recording on the note "folded = e" of an effective
  // folding.
  Exp* apply(Exp* e);

  int is_int_const(Exp* e);
  int int_const(Exp* e);
  int is_real_const(Exp* e);
  float real_const(Exp* e);

  ExpList* last_equation() const { return last_eq_; }

 private:
  Exp* fold_minus(Exp* e, Exp* a, Exp* b);
  Exp* fold_plus(Exp* e, Exp* a, Exp* b);

  NetCtr* maker_;
  Net* net_;
  ExpList* last_eq_;
  int recording_;
};

#endif
