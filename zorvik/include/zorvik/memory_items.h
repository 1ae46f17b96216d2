// Memory items carry the program's state from one step to the next. During a
// step they answer from the state stored at the end of earlier steps and never
// evaluate their operands; at the end of a committed step compute_next
// evaluates the operands and rewrite stores the new state.
#ifndef ZORVIK_MEMORY_ITEMS_H
#define ZORVIK_MEMORY_ITEMS_H

#include "zorvik/eval_item.h"

// First-instant flag of a clock (operand 0): true until the clock has been
// true at the end of a step.
class INIT_bool_EI : public EvalItem {
 public:
  INIT_bool_EI() : EvalItem(EI_BOOL, 1), first_(1) { set_state_item(); }
  void local_reset() override;
  void compute(int step) override;
  void compute_next(int step) override;
  void rewrite() override;
  int first() const { return first_; }

 private:
  int first_;
};

// Last value of operand 0 at the last completed step at which the clock
// (operand 1) was true, with that step's nil code; nil (1) before any.

class BLAST_bool_EI : public EvalItem {
 public:
  BLAST_bool_EI() : EvalItem(EI_BOOL, 2), saved_nil_(EI_NIL), saved_(0) { set_state_item(); }
  void local_reset() override;
  void compute(int step) override;
  void compute_next(int step) override;
  void rewrite() override;

 private:
  int saved_nil_;
  int saved_;
};

class BLAST_int_EI : public EvalItem {
 public:
  BLAST_int_EI() : EvalItem(EI_INT, 2), saved_nil_(EI_NIL), saved_(0) { set_state_item(); }
  void local_reset() override;
  void compute(int step) override;
  void compute_next(int step) override;
  void rewrite() override;

 private:
  int saved_nil_;
  int saved_;
};

class BLAST_double_EI : public EvalItem {
 public:
  BLAST_double_EI() : EvalItem(EI_DOUBLE, 2), saved_nil_(EI_NIL), saved_(0.0) { set_state_item(); }
  void local_reset() override;
  void compute(int step) override;
  void compute_next(int step) override;
  void rewrite() override;

 private:
  int saved_nil_;
  double saved_;
};

class BLAST_extern_EI : public EvalItem {
 public:
  explicit BLAST_extern_EI(int type_name)
      : EvalItem(EI_EXTERN, 2), saved_nil_(EI_NIL), saved_(nullptr), type_name_(type_name) {
    set_state_item();
  }
  void local_reset() override;
  void compute(int step) override;
  void compute_next(int step) override;
  void rewrite() override;
  int extern_type_name() override { return type_name_; }

 private:
  int saved_nil_;
  char const* saved_;
  int type_name_;
};

#endif
