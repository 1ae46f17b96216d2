// Operator items: connectives, comparisons, int and real arithmetic, the
// conditional, the conversions and the predefined functions. Every compute
// evaluates all its operands, in order, before combining them. Strict items
// take the bitwise or of their operands' nil codes when any is nil; and, or,
// implication and the conditional let a defined operand decide.
#ifndef ZORVIK_OPERATOR_ITEMS_H
#define ZORVIK_OPERATOR_ITEMS_H

#include "zorvik/eval_item.h"

// As in the classes below, the constructor only fixes the result type and the number of operand
// slots. Each slot must be filled with set_operand before the first eval, and set_operand checks
// no bounds.
class NOT_bool_EI : public EvalItem {
 public:
  NOT_bool_EI() : EvalItem(EI_BOOL, 1) {}
  void compute(int step) override;
};

// A defined false decides: false and nil is false, but true and nil stays nil.
class AND_bool_EI : public EvalItem {
 public:
  AND_bool_EI() : EvalItem(EI_BOOL, 2) {}
  void compute(int step) override;
};

// The mirror case of and: true or nil is true, false or nil stays nil.
class OR_bool_EI : public EvalItem {
 public:
  OR_bool_EI() : EvalItem(EI_BOOL, 2) {}
  void compute(int step) override;
};

// Decided by a false left side or a true right side, even when the other side is nil.
class IMPL_bool_EI : public EvalItem {
 public:
  IMPL_bool_EI() : EvalItem(EI_BOOL, 2) {}
  void compute(int step) override;
};

class EQ_bool_EI : public EvalItem {
 public:
  EQ_bool_EI() : EvalItem(EI_BOOL, 2) {}
  void compute(int step) override;
};

class NE_bool_EI : public EvalItem {
 public:
  NE_bool_EI() : EvalItem(EI_BOOL, 2) {}
  void compute(int step) override;
};

// Both branches are evaluated at each step, even the one not chosen, so a random function in
// either branch draws its number regardless of the condition.
class COND_bool_EI : public EvalItem {
 public:
  COND_bool_EI() : EvalItem(EI_BOOL, 3) {}
  void compute(int step) override;
};

class COND_int_EI : public EvalItem {
 public:
  COND_int_EI() : EvalItem(EI_INT, 3) {}
  void compute(int step) override;
};

class COND_double_EI : public EvalItem {
 public:
  COND_double_EI() : EvalItem(EI_DOUBLE, 3) {}
  void compute(int step) override;
};

// From here on the result type can differ from that of the operands: the comparison's own cell is
// read with bool_value, its operands' cells with int_value.
class EQ_int_EI : public EvalItem {
 public:
  EQ_int_EI() : EvalItem(EI_BOOL, 2) {}
  void compute(int step) override;
};

class NE_int_EI : public EvalItem {
 public:
  NE_int_EI() : EvalItem(EI_BOOL, 2) {}
  void compute(int step) override;
};

class LT_int_EI : public EvalItem {
 public:
  LT_int_EI() : EvalItem(EI_BOOL, 2) {}
  void compute(int step) override;
};

class LE_int_EI : public EvalItem {
 public:
  LE_int_EI() : EvalItem(EI_BOOL, 2) {}
  void compute(int step) override;
};

class GT_int_EI : public EvalItem {
 public:
  GT_int_EI() : EvalItem(EI_BOOL, 2) {}
  void compute(int step) override;
};

class GE_int_EI : public EvalItem {
 public:
  GE_int_EI() : EvalItem(EI_BOOL, 2) {}
  void compute(int step) override;
};

// Nil codes combine as bits: an operand with EI_NIL (1) and one with EI_DIV_BY_ZERO (4) give the
// sum the code 5, so neither cause is lost.
class PLUS_int_EI : public EvalItem {
 public:
  PLUS_int_EI() : EvalItem(EI_INT, 2) {}
  void compute(int step) override;
};

class MINUS_int_EI : public EvalItem {
 public:
  MINUS_int_EI() : EvalItem(EI_INT, 2) {}
  void compute(int step) override;
};

class TIMES_int_EI : public EvalItem {
 public:
  TIMES_int_EI() : EvalItem(EI_INT, 2) {}
  void compute(int step) override;
};

// Unlike plus and times, quotient and remainder depend on which operand is in which slot, so the
// order of the set_operand calls matters.
class DIV_int_EI : public EvalItem {
 public:
  DIV_int_EI() : EvalItem(EI_INT, 2) {}
  void compute(int step) override;
};

class MOD_int_EI : public EvalItem {
 public:
  MOD_int_EI() : EvalItem(EI_INT, 2) {}
  void compute(int step) override;
};

class UMINUS_int_EI : public EvalItem {
 public:
  UMINUS_int_EI() : EvalItem(EI_INT, 1) {}
  void compute(int step) override;
};

// Operands must be EI_DOUBLE items. The cell is an untagged union, so an int operand read as a
// double would yield unrelated bits, not a converted number.
class EQ_double_EI : public EvalItem {
 public:
  EQ_double_EI() : EvalItem(EI_BOOL, 2) {}
  void compute(int step) override;
};

class NE_double_EI : public EvalItem {
 public:
  NE_double_EI() : EvalItem(EI_BOOL, 2) {}
  void compute(int step) override;
};

class LT_double_EI : public EvalItem {
 public:
  LT_double_EI() : EvalItem(EI_BOOL, 2) {}
  void compute(int step) override;
};

class LE_double_EI : public EvalItem {
 public:
  LE_double_EI() : EvalItem(EI_BOOL, 2) {}
  void compute(int step) override;
};

class GT_double_EI : public EvalItem {
 public:
  GT_double_EI() : EvalItem(EI_BOOL, 2) {}
  void compute(int step) override;
};

class GE_double_EI : public EvalItem {
 public:
  GE_double_EI() : EvalItem(EI_BOOL, 2) {}
  void compute(int step) override;
};

class PLUS_double_EI : public EvalItem {
 public:
  PLUS_double_EI() : EvalItem(EI_DOUBLE, 2) {}
  void compute(int step) override;
};

class MINUS_double_EI : public EvalItem {
 public:
  MINUS_double_EI() : EvalItem(EI_DOUBLE, 2) {}
  void compute(int step) override;
};

class TIMES_double_EI : public EvalItem {
 public:
  TIMES_double_EI() : EvalItem(EI_DOUBLE, 2) {}
  void compute(int step) override;
};

class DIV_double_EI : public EvalItem {
 public:
  DIV_double_EI() : EvalItem(EI_DOUBLE, 2) {}
  void compute(int step) override;
};

class UMINUS_double_EI : public EvalItem {
 public:
  UMINUS_double_EI() : EvalItem(EI_DOUBLE, 1) {}
  void compute(int step) override;
};

// Changes the cell's form between an int operand and a real result; real operators cannot take an
// int item directly.
class INT2REAL_double_EI : public EvalItem {
 public:
  INT2REAL_double_EI() : EvalItem(EI_DOUBLE, 1) {}
  void compute(int step) override;
};

class REAL2INT_int_EI : public EvalItem {
 public:
  REAL2INT_int_EI() : EvalItem(EI_INT, 1) {}
  void compute(int step) override;
};

// At most one operand true (DIESE) and no operand true (NOR), over n operands.
class DIESE_bool_EI : public EvalItem {
 public:
  // The operand count comes from the expression and is fixed for the item's life. With operands
  // 0,1,0 DIESE is true and NOR false; with 0,0,0 both are true; with 1,1,0 both are false.
  explicit DIESE_bool_EI(int n) : EvalItem(EI_BOOL, n) {}
  void compute(int step) override;
};

// Strict, so it is not simply the negation of a chain of or items: for operands true and nil, or
// gives true, while this gives nil.
class NOR_bool_EI : public EvalItem {
 public:
  explicit NOR_bool_EI(int n) : EvalItem(EI_BOOL, n) {}
  void compute(int step) override;
};

class COND_extern_EI : public EvalItem {
 public:
  explicit COND_extern_EI(int type_name) : EvalItem(EI_EXTERN, 3), type_name_(type_name) {}
  void compute(int step) override;
  int extern_type_name() override { return type_name_; }

 private:
  // Symbol of the type's name, answered through extern_type_name; the value itself is the string
  // pointer in the cell.
  int type_name_;
};

// Extern values are the SymbolTable's own strings, compared by identity.
class EQ_extern_EI : public EvalItem {
 public:
  // The item's value is a bool although it also answers extern_type_name, so type() is what tells
  // how to read its cell.
  explicit EQ_extern_EI(int type_name) : EvalItem(EI_BOOL, 2), type_name_(type_name) {}
  void compute(int step) override;
  int extern_type_name() override { return type_name_; }

 private:
  int type_name_;
};

class NE_extern_EI : public EvalItem {
 public:
  explicit NE_extern_EI(int type_name) : EvalItem(EI_BOOL, 2), type_name_(type_name) {}
  void compute(int step) override;
  int extern_type_name() override { return type_name_; }

 private:
  int type_name_;
};

// Predefined functions. A function never makes the item nil.
class UFUNC_double_EI : public EvalItem {
 public:
  // The function pointer is stored as given and must match the cell type: double in, double out.
  explicit UFUNC_double_EI(double (*func)(double)) : EvalItem(EI_DOUBLE, 1), func_(func) {}
  void compute(int step) override;

 private:
  double (*func_)(double);
};

// Fits random_bool. Such an item must be reached through eval, whose mark lets every reader in a
// step see the same draw; calling compute directly would draw again.
class UFUNC_bool_EI : public EvalItem {
 public:
  explicit UFUNC_bool_EI(int (*func)(int)) : EvalItem(EI_BOOL, 1), func_(func) {}
  void compute(int step) override;

 private:
  int (*func_)(int);
};

// Both operands widened to 64 bits; the low 32 bits of the result are kept.
class BFUNC_int_EI : public EvalItem {
 public:
  // Fits random_int. Where long has 64 bits, a function result of 4294967301 (2^32 + 5) is stored
  // as 5.
  explicit BFUNC_int_EI(long (*func)(long, long)) : EvalItem(EI_INT, 2), func_(func) {}
  void compute(int step) override;

 private:
  long (*func_)(long, long);
};

// No expression is given one; the graph builder never creates it.
class BFUNC_double_EI : public EvalItem {
 public:
  explicit BFUNC_double_EI(double (*func)(double, double)) : EvalItem(EI_DOUBLE, 2), func_(func) {}
  void compute(int step) override;

 private:
  double (*func_)(double, double);
};

#endif
