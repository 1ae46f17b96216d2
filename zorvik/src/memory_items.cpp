#include "zorvik/memory_items.h"

#include "zorvik/leaf_items.h"  // clock_takes_on_nil

void INIT_bool_EI::local_reset() { first_ = 1; }

void INIT_bool_EI::compute(int) { set_bool_value(first_); }

void INIT_bool_EI::compute_next(int step) {
  EvalItem* clock = operand(0);
  clock->eval(step);
  if (clock->is_nil()) clock_takes_on_nil();
}

// Tests the value of the last compute: a flag already cleared stays cleared
// as long as the item is computed at every step. A never computed item holds
// false (the cell starts at 0), so its flag stays 1.
void INIT_bool_EI::rewrite() {
  if (bool_value()) first_ = operand(0)->bool_value() == 0;
}

namespace {

// Shared end of step of the BLAST classes: returns true when the value
// operand's state is to be stored (the clock is true), after storing its
// nil code when it is nil.
inline bool store_wanted(EvalItem* self, int& saved_nil) {
  EvalItem* value = self->operand(0);
  EvalItem* clock = self->operand(1);
  if (clock->is_nil()) clock_takes_on_nil();
  if (!clock->bool_value()) return false;
  if (value->is_nil()) {
    saved_nil = value->is_nil();
    return false;
  }
  saved_nil = EI_DEFINED;
  return true;
}

inline void eval_operands(EvalItem* self, int step) {
  self->operand(0)->eval(step);
  self->operand(1)->eval(step);
}

}  // namespace

void BLAST_bool_EI::local_reset() { saved_nil_ = EI_NIL; }
void BLAST_bool_EI::compute(int) {
  if (saved_nil_)
    set_nil(saved_nil_);
  else
    set_bool_value(saved_);
}
void BLAST_bool_EI::compute_next(int step) { eval_operands(this, step); }
void BLAST_bool_EI::rewrite() {
  if (store_wanted(this, saved_nil_)) saved_ = operand(0)->bool_value();
}

void BLAST_int_EI::local_reset() { saved_nil_ = EI_NIL; }
void BLAST_int_EI::compute(int) {
  if (saved_nil_)
    set_nil(saved_nil_);
  else
    set_int_value(saved_);
}
void BLAST_int_EI::compute_next(int step) { eval_operands(this, step); }
void BLAST_int_EI::rewrite() {
  if (store_wanted(this, saved_nil_)) saved_ = operand(0)->int_value();
}

void BLAST_double_EI::local_reset() { saved_nil_ = EI_NIL; }
void BLAST_double_EI::compute(int) {
  if (saved_nil_)
    set_nil(saved_nil_);
  else
    set_double_value(saved_);
}
void BLAST_double_EI::compute_next(int step) { eval_operands(this, step); }
void BLAST_double_EI::rewrite() {
  if (store_wanted(this, saved_nil_)) saved_ = operand(0)->double_value();
}

void BLAST_extern_EI::local_reset() { saved_nil_ = EI_NIL; }
void BLAST_extern_EI::compute(int) {
  if (saved_nil_)
    set_nil(saved_nil_);
  else
    set_extern_value(saved_);
}
void BLAST_extern_EI::compute_next(int step) { eval_operands(this, step); }
void BLAST_extern_EI::rewrite() {
  if (store_wanted(this, saved_nil_)) saved_ = operand(0)->extern_value();
}
