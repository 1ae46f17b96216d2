// Items at the edges of the graph: inputs (written from outside before each
// step), constants, and the output items on top of every output and
// assertion, which decide from the flow's clock whether it is present.
#ifndef ZORVIK_LEAF_ITEMS_H
#define ZORVIK_LEAF_ITEMS_H

#include "zorvik/eval_item.h"

// Inputs: compute keeps the value written from outside and makes it defined.

class INPUT_bool_EI : public EvalItem {
 public:
  explicit INPUT_bool_EI(int ident) : EvalItem(EI_BOOL, 0), ident_(ident) {}
  void compute(int step) override;
  int ident() const { return ident_; }

 private:
  int ident_;
};

class INPUT_int_EI : public EvalItem {
 public:
  explicit INPUT_int_EI(int ident) : EvalItem(EI_INT, 0), ident_(ident) {}
  void compute(int step) override;
  int ident() const { return ident_; }

 private:
  int ident_;
};

class INPUT_double_EI : public EvalItem {
 public:
  explicit INPUT_double_EI(int ident) : EvalItem(EI_DOUBLE, 0), ident_(ident) {}
  void compute(int step) override;
  int ident() const { return ident_; }

 private:
  int ident_;
};

class INPUT_extern_EI : public EvalItem {
 public:
  INPUT_extern_EI(int ident, int type_name)
      : EvalItem(EI_EXTERN, 0), ident_(ident), type_name_(type_name) {}
  void compute(int step) override;
  int extern_type_name() override { return type_name_; }
  int ident() const { return ident_; }

 private:
  int ident_;
  int type_name_;
};

// Constants: built with a value they are defined for good; built from a name
// alone (declared without a value) they are nil for good.

class CONST_bool_EI : public EvalItem {
 public:
  explicit CONST_bool_EI(int value);
  explicit CONST_bool_EI(char const* name);
  void compute(int step) override;
  void local_reset() override;

 private:
  int has_value_;
  int value_;
};

class CONST_int_EI : public EvalItem {
 public:
  explicit CONST_int_EI(int value);
  explicit CONST_int_EI(char const* name);
  void compute(int step) override;
  void local_reset() override;

 private:
  int has_value_;
  int value_;
};

class CONST_double_EI : public EvalItem {
 public:
  explicit CONST_double_EI(double value);
  explicit CONST_double_EI(char const* name);
  void compute(int step) override;
  void local_reset() override;

 private:
  int has_value_;
  double value_;
};

// Its value is its own name, so it equals every extern value of that name.
class CONST_extern_EI : public EvalItem {
 public:
  CONST_extern_EI(char const* name, int type_name);
  void compute(int step) override;
  void local_reset() override;
  int extern_type_name() override { return type_name_; }

 private:
  int type_name_;
  char const* name_;
};

// Outputs: operand 0 the value, operand 1 the clock. A nil clock ends the
// process with "clock takes on nil".

class OUTPUT_bool_EI : public EvalItem {
 public:
  OUTPUT_bool_EI() : EvalItem(EI_BOOL, 2), bottom_(0) {}
  void compute(int step) override;
  int is_bottom() override { return bottom_; }

 private:
  friend class Zorvik;  // its step computes the common outputs itself
  int bottom_;
};

class OUTPUT_int_EI : public EvalItem {
 public:
  OUTPUT_int_EI() : EvalItem(EI_INT, 2), bottom_(0) {}
  void compute(int step) override;
  int is_bottom() override { return bottom_; }

 private:
  friend class Zorvik;  // its step computes the common outputs itself
  int bottom_;
};

class OUTPUT_double_EI : public EvalItem {
 public:
  OUTPUT_double_EI() : EvalItem(EI_DOUBLE, 2), bottom_(0) {}
  void compute(int step) override;
  int is_bottom() override { return bottom_; }

 private:
  int bottom_;
};

class OUTPUT_extern_EI : public EvalItem {
 public:
  explicit OUTPUT_extern_EI(int type_name)
      : EvalItem(EI_EXTERN, 2), bottom_(0), type_name_(type_name) {}
  void compute(int step) override;
  int is_bottom() override { return bottom_; }
  int extern_type_name() override { return type_name_; }

 private:
  int bottom_;
  int type_name_;
};

// Ends the process: "clock takes on nil\n" on the standard error stream,
// status 1. Shared by the outputs and the memories.
[[noreturn]] void clock_takes_on_nil();

#endif
