/*
 * Implements the items at the border of the graph: inputs and constants, which read no other item,
 * and outputs, which copy a value when their clock is true. Constants are filled when constructed
 * and again on reset, so computing them does nothing. The outputs share one template that
 * evaluates value and clock and reports whether the flow is absent.
 */
#include "zorvik/leaf_items.h"

#include <cstdio>
#include <cstdlib>

// Ends the process, since a nil clock cannot say whether the flow is present.
void clock_takes_on_nil() {
  fputs("clock takes on nil\n", stderr);
  exit(1);
}

void INPUT_bool_EI::compute(int) { set_bool_value(bool_value()); }
void INPUT_int_EI::compute(int) { set_int_value(int_value()); }
void INPUT_double_EI::compute(int) { set_double_value(double_value()); }
void INPUT_extern_EI::compute(int) { set_extern_value(extern_value()); }

// The value is kept beside the cell because a reset turns the cell nil; local_reset then puts it
// back.
CONST_bool_EI::CONST_bool_EI(int value) : EvalItem(EI_BOOL, 0), has_value_(1), value_(value) {
  set_bool_value(value);
}
// A constant known only by name has no value here, so a reset leaves it nil.
CONST_bool_EI::CONST_bool_EI(char const*) : EvalItem(EI_BOOL, 0), has_value_(0), value_(0) {}
void CONST_bool_EI::compute(int) {}
void CONST_bool_EI::local_reset() {
  if (has_value_) set_bool_value(value_);
}

CONST_int_EI::CONST_int_EI(int value) : EvalItem(EI_INT, 0), has_value_(1), value_(value) {
  set_int_value(value);
}
CONST_int_EI::CONST_int_EI(char const*) : EvalItem(EI_INT, 0), has_value_(0), value_(0) {}
void CONST_int_EI::compute(int) {}
void CONST_int_EI::local_reset() {
  if (has_value_) set_int_value(value_);
}

CONST_double_EI::CONST_double_EI(double value)
    : EvalItem(EI_DOUBLE, 0), has_value_(1), value_(value) {
  set_double_value(value);
}
CONST_double_EI::CONST_double_EI(char const*) : EvalItem(EI_DOUBLE, 0), has_value_(0), value_(0.0) {}
void CONST_double_EI::compute(int) {}
void CONST_double_EI::local_reset() {
  if (has_value_) set_double_value(value_);
}

CONST_extern_EI::CONST_extern_EI(char const* name, int type_name)
    : EvalItem(EI_EXTERN, 0), type_name_(type_name), name_(name) {
  set_extern_value(name);
}
void CONST_extern_EI::compute(int) {}
// The value of an extern constant is its own name, so it can be restored in every case.
void CONST_extern_EI::local_reset() { set_extern_value(name_); }

// The clocked copy shared by the four output classes: returns 1 when the
// flow is absent (the item keeps its value and nil code), else 0 after the
// nil code or the value has been taken over by copy_value.
namespace {

template <class CopyValue>
int clocked_copy(EvalItem* self, int step, CopyValue copy_value) {
  // The value is evaluated even when the clock turns out false. With clock 1 and value 7 the item
  // takes 7 and 0 is returned; with clock 0 it keeps what it had and 1 is returned.
  EvalItem* value = self->operand(0);
  EvalItem* clock = self->operand(1);
  value->eval(step);
  clock->eval(step);
  if (clock->is_nil()) clock_takes_on_nil();
  if (!clock->bool_value()) return 1;
  if (value->is_nil())
    self->set_nil(value->is_nil());
  else
    copy_value(value);
  return 0;
}

}  // namespace

void OUTPUT_bool_EI::compute(int step) {
  bottom_ = clocked_copy(this, step, [this](EvalItem* v) { set_bool_value(v->bool_value()); });
}

void OUTPUT_int_EI::compute(int step) {
  bottom_ = clocked_copy(this, step, [this](EvalItem* v) { set_int_value(v->int_value()); });
}

void OUTPUT_double_EI::compute(int step) {
  bottom_ = clocked_copy(this, step, [this](EvalItem* v) { set_double_value(v->double_value()); });
}

void OUTPUT_extern_EI::compute(int step) {
  bottom_ = clocked_copy(this, step, [this](EvalItem* v) { set_extern_value(v->extern_value()); });
}
