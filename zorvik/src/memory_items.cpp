#include "zorvik/memory_items.h"

void INIT_bool_EI::local_reset() { first_ = 1; }

void INIT_bool_EI::compute(int) { set_bool_value(first_); }

void BlastItem::compute(int) {
  if (saved_nil_)
    set_nil(saved_nil_);
  else
    set_cell(saved_);
}
