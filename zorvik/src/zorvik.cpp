#include "zorvik/zorvik.h"

#include <climits>
#include <cstdlib>

#include "tarvex/decl.h"
#include "tarvex/exp.h"
#include "zorvik/memory_items.h"

Zorvik::Zorvik()
    : NetInterface(),
      item_key(0),
      local_items(nullptr),
      output_items(nullptr),
      assert_items(nullptr),
      input_items(nullptr),
      memories(nullptr),
      current_step(0),
      in_step(0),
      nb_input_items(0),
      nb_output_items(0),
      nb_assert_items(0),
      nb_local_items(0),
      nb_items_(0),
      nb_operand_slots_(0),
      memory_slots_(nullptr),
      nb_memory_slots_(0),
      slots_of_(nullptr) {}

Zorvik::Zorvik(char const* file, SymbolTable* symbols)
    : NetInterface(file, symbols),
      item_key(0),
      local_items(nullptr),
      output_items(nullptr),
      assert_items(nullptr),
      input_items(nullptr),
      memories(nullptr),
      current_step(0),
      in_step(0),
      nb_input_items(0),
      nb_output_items(0),
      nb_assert_items(0),
      nb_local_items(0),
      nb_items_(0),
      nb_operand_slots_(0),
      memory_slots_(nullptr),
      nb_memory_slots_(0),
      slots_of_(nullptr) {
  if (init_exe()) exit(1);
}

int Zorvik::init(char const* file, SymbolTable* symbols) {
  if (NetInterface::init(file, symbols, 0, 0)) return 1;
  return init_exe();
}

int Zorvik::input_type(int i) { return type(input(i))->name(); }
int Zorvik::output_type(int i) { return type(output(i))->name(); }
int Zorvik::local_type(int i) { return type(local(i))->name(); }

void* Zorvik::input_loc(int i) { return input_items[i]->loc_res(); }
void* Zorvik::output_loc(int i) { return output_items[i]->loc_res(); }
void* Zorvik::local_loc(int i) { return local_items[i] ? local_items[i]->loc_res() : nullptr; }
int* Zorvik::input_bool_loc(int i) { return input_items[i]->bool_res(); }
int* Zorvik::input_int_loc(int i) { return input_items[i]->int_res(); }
double* Zorvik::input_double_loc(int i) { return input_items[i]->double_res(); }
char const** Zorvik::input_extern_loc(int i) { return input_items[i]->extern_res(); }

void Zorvik::init_step() {
  in_step = 1;
  if (current_step == INT_MAX) restart_marks();
  ++current_step;
}

// Marks are step numbers: before the counter would overflow, every item
// reachable from a root gets the mark of earlier steps and counting starts
// over, so no stale mark can equal a new step. That mark is not 0, which
// would tell reset that the item (and its memories) had nothing to forget.
void Zorvik::restart_marks() {
  for (int i = 0; i < nb_assert_items; ++i) assert_items[i]->reset_mark(EI_EARLIER_STEPS);
  for (int i = 0; i < nb_output_items; ++i) output_items[i]->reset_mark(EI_EARLIER_STEPS);
  for (EvalItemList* l = memories; l; l = l->tail()) l->head()->reset_mark(EI_EARLIER_STEPS);
  current_step = 0;
}

int Zorvik::eval_assert(int i) {
  EvalItem* item = assert_items[i];
  item->eval(current_step);
  if (item->is_bottom()) return ZORVIK_ABSENT;
  if (item->is_nil()) return ZORVIK_NIL;
  return item->bool_value() ? ZORVIK_ASSERT_HOLDS : ZORVIK_ASSERT_VIOLATED;
}

namespace {

int value_code(EvalItem* item) {
  if (item->is_bottom()) return ZORVIK_ABSENT;
  int nil = item->is_nil();
  if (nil & EI_DIV_BY_ZERO) return ZORVIK_DIV_BY_ZERO;
  if (nil) return ZORVIK_NIL;
  return ZORVIK_DEFINED;
}

}  // namespace

int Zorvik::eval_output(int i) {
  EvalItem* item = output_items[i];
  item->eval(current_step);
  return value_code(item);
}

int Zorvik::get_local_value(int i) {
  EvalItem* item = local_items[i];
  if (!item) return ZORVIK_ABSENT;
  return value_code(item);
}

namespace {

enum MemoryKind { OTHER_MEMORY, BLAST_MEMORY, INIT_MEMORY };

}  // namespace

void Zorvik::collect_memories() {
  int n = memories ? memories->length() : 0;
  delete[] memory_slots_;
  memory_slots_ = n ? new MemorySlot[n] : nullptr;
  nb_memory_slots_ = n;
  int k = 0;
  for (EvalItemList* l = memories; l; l = l->tail()) {
    EvalItem* item = l->head();
    int kind = OTHER_MEMORY;
    if (dynamic_cast<BlastItem*>(item))
      kind = BLAST_MEMORY;
    else if (dynamic_cast<INIT_bool_EI*>(item))
      kind = INIT_MEMORY;
    memory_slots_[k++] = {item, kind};
  }
  slots_of_ = memories;
}

// Every memory computes its next state from this step's values before any
// of them changes, so the order of the list does not matter.
void Zorvik::end_step() {
  if (slots_of_ != memories) collect_memories();
  int step = current_step;
  MemorySlot const* end = memory_slots_ + nb_memory_slots_;
  for (MemorySlot const* m = memory_slots_; m != end; ++m) {
    switch (m->kind) {
      case BLAST_MEMORY:
        static_cast<BlastItem*>(m->item)->next(step);
        break;
      case INIT_MEMORY:
        static_cast<INIT_bool_EI*>(m->item)->next(step);
        break;
      default:
        m->item->compute_next(step);
        break;
    }
  }
  for (MemorySlot const* m = memory_slots_; m != end; ++m) {
    switch (m->kind) {
      case BLAST_MEMORY:
        static_cast<BlastItem*>(m->item)->store();
        break;
      case INIT_MEMORY:
        static_cast<INIT_bool_EI*>(m->item)->store();
        break;
      default:
        m->item->rewrite();
        break;
    }
  }
  in_step = 0;
}

int Zorvik::abort_step() {
  if (!in_step) return 1;
  --current_step;
  // Abandoning a first step must not give its items mark 0 either: after the
  // counter started over, they still hold state that a reset must clear.
  int mark = current_step > 0 ? current_step : EI_EARLIER_STEPS;
  for (int i = 0; i < nb_assert_items; ++i) assert_items[i]->reset_mark(mark);
  for (int i = 0; i < nb_output_items; ++i) output_items[i]->reset_mark(mark);
  in_step = 0;
  return 0;
}

void Zorvik::reset_history() {
  for (int i = 0; i < nb_assert_items; ++i) assert_items[i]->reset();
  for (int i = 0; i < nb_output_items; ++i) output_items[i]->reset();
  in_step = 0;
  current_step = 0;
}
