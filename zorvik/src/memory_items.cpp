/*
 * Computes memory items from state kept between steps, never evaluating an operand.
 */
#include "zorvik/memory_items.h"

void INIT_bool_EI::local_reset() { first_ = 1; }

void INIT_bool_EI::compute(int) { set_bool_value(first_); }

void BlastItem::compute(int) {
  if (saved_->nil)
    set_nil(saved_->nil);
  else
    set_cell(saved_->cell);
}
