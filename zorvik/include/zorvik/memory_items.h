// Memory items carry the program's state from one step to the next. During a
// step they answer from the state stored at the end of earlier steps and never
// evaluate their operands; at the end of a committed step compute_next
// evaluates the operands and rewrite stores the new state.
#ifndef ZORVIK_MEMORY_ITEMS_H
#define ZORVIK_MEMORY_ITEMS_H

#include "zorvik/eval_item.h"
#include "zorvik/leaf_items.h"  // clock_takes_on_nil

// First-instant flag of a clock (operand 0): true until the clock has been
// true at the end of a step.
class INIT_bool_EI : public EvalItem {
 public:
  INIT_bool_EI() : EvalItem(EI_BOOL, 1), first_(1) { set_state_item(); }
  void local_reset() override;
  void compute(int step) override;
  void compute_next(int step) override { next(step); }
  void rewrite() override { store(); }
  int first() const { return first_; }

  // compute_next and rewrite without a virtual call, for the interpreter's
  // end of step.
  void next(int step) {
    EvalItem* clock = operand(0);
    clock->eval(step);
    if (clock->is_nil()) clock_takes_on_nil();
  }
  // Tests the value of the last compute: a flag already cleared stays
  // cleared as long as the item is computed at every step. A never computed
  // item holds false (the cell starts at 0), so its flag stays 1.
  void store() {
    if (bool_value()) first_ = operand(0)->bool_value() == 0;
  }

 private:
  int first_;
};

// Last value of operand 0 at the last completed step at which the clock
// (operand 1) was true, with that step's nil code; nil (1) before any. The
// four classes share one state, a saved cell of their type.
class BlastItem : public EvalItem {
 public:
  void local_reset() override { saved_->nil = EI_NIL; }
  void compute(int step) override;
  void compute_next(int step) override { next(step); }
  void rewrite() override { store(); }

  // compute_next and rewrite without a virtual call.
  void next(int step) {
    operand(0)->eval(step);
    operand(1)->eval(step);
  }
  void store() {
    EvalItem* value = operand(0);
    EvalItem* clock = operand(1);
    if (clock->is_nil()) clock_takes_on_nil();
    if (!clock->bool_value()) return;
    saved_->nil = value->is_nil();
    if (!saved_->nil) saved_->cell = value->cell();
  }

  // The saved cell and its nil code; the interpreter moves those of a
  // loaded program into one array, in the order it updates them.
  struct Saved {
    Cell cell;
    int nil;
  };

 protected:
  explicit BlastItem(EvalItemType type) : EvalItem(type, 2), saved_(&own_saved_), own_saved_() {
    set_state_item();
    own_saved_.nil = EI_NIL;
    own_saved_.cell.d = 0.0;
  }

 private:
  friend class Zorvik;
  Saved* saved_;
  Saved own_saved_;
};

class BLAST_bool_EI : public BlastItem {
 public:
  BLAST_bool_EI() : BlastItem(EI_BOOL) {}
};

class BLAST_int_EI : public BlastItem {
 public:
  BLAST_int_EI() : BlastItem(EI_INT) {}
};

class BLAST_double_EI : public BlastItem {
 public:
  BLAST_double_EI() : BlastItem(EI_DOUBLE) {}
};

class BLAST_extern_EI : public BlastItem {
 public:
  explicit BLAST_extern_EI(int type_name) : BlastItem(EI_EXTERN), type_name_(type_name) {}
  int extern_type_name() override { return type_name_; }

 private:
  int type_name_;
};

#endif
