#include "zorvik/zorvik.h"

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <typeinfo>
#include <vector>

#include "kettar/errors.h"
#include "tarvex/decl.h"
#include "tarvex/exp.h"
#include "zorvik/leaf_items.h"
#include "zorvik/memory_items.h"
#include "zorvik/operator_items.h"

Zorvik::Zorvik() : NetInterface() {}

Zorvik::Zorvik(char const* file, SymbolTable* symbols) : NetInterface(file, symbols) {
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
  order_cursor_ = 0;
  next_root_ = order_ ? 0 : -1;
}

namespace {

// What an item of the step array computes. The classes named here are
// computed in run_order's switch, exactly as their compute does it; any
// other class (and any class derived from these) through its own compute.
enum StepKind {
  K_VIRTUAL,
  K_CONST,  // nothing to compute
  K_INPUT,  // the value written from outside becomes defined
  K_NOT,
  K_AND,
  K_OR,
  K_EQ_B,
  K_NE_B,
  K_COND_I,  // bool or int: the cell's int
  K_EQ_I,
  K_NE_I,
  K_LT_I,
  K_LE_I,
  K_GT_I,
  K_GE_I,
  K_PLUS_I,
  K_MINUS_I,
  K_TIMES_I,
  K_DIV_I,
  K_MOD_I,
  K_UMINUS_I,
  K_OUTPUT_B,
  K_OUTPUT_I,
  K_BLAST,
  K_INIT,
};

inline int wrap(uint32_t u) { return static_cast<int>(u); }
inline void defined(EvalItem::State& s, int v) {
  s.cell.i = v;
  s.nil = EI_DEFINED;
}
inline uint32_t bits(int v) { return static_cast<uint32_t>(v); }

}  // namespace

int Zorvik::step_kind(EvalItem* item) {
  std::type_info const& t = typeid(*item);
  struct Entry {
    std::type_info const* type;
    int kind;
  };
  static Entry const table[] = {
      {&typeid(CONST_bool_EI), K_CONST},  {&typeid(CONST_int_EI), K_CONST},
      {&typeid(CONST_double_EI), K_CONST}, {&typeid(CONST_extern_EI), K_CONST},
      {&typeid(INPUT_bool_EI), K_INPUT},  {&typeid(INPUT_int_EI), K_INPUT},
      {&typeid(NOT_bool_EI), K_NOT},      {&typeid(AND_bool_EI), K_AND},
      {&typeid(OR_bool_EI), K_OR},        {&typeid(EQ_bool_EI), K_EQ_B},
      {&typeid(NE_bool_EI), K_NE_B},      {&typeid(COND_bool_EI), K_COND_I},
      {&typeid(COND_int_EI), K_COND_I},   {&typeid(EQ_int_EI), K_EQ_I},
      {&typeid(NE_int_EI), K_NE_I},       {&typeid(LT_int_EI), K_LT_I},
      {&typeid(LE_int_EI), K_LE_I},       {&typeid(GT_int_EI), K_GT_I},
      {&typeid(GE_int_EI), K_GE_I},       {&typeid(PLUS_int_EI), K_PLUS_I},
      {&typeid(MINUS_int_EI), K_MINUS_I}, {&typeid(TIMES_int_EI), K_TIMES_I},
      {&typeid(DIV_int_EI), K_DIV_I},     {&typeid(MOD_int_EI), K_MOD_I},
      {&typeid(UMINUS_int_EI), K_UMINUS_I}, {&typeid(OUTPUT_bool_EI), K_OUTPUT_B},
      {&typeid(OUTPUT_int_EI), K_OUTPUT_I}, {&typeid(BLAST_bool_EI), K_BLAST},
      {&typeid(BLAST_int_EI), K_BLAST},   {&typeid(BLAST_double_EI), K_BLAST},
      {&typeid(BLAST_extern_EI), K_BLAST}, {&typeid(INIT_bool_EI), K_INIT},
  };
  for (Entry const& e : table)
    if (t == *e.type) return e.kind;
  return K_VIRTUAL;
}

// The strict operators take the or of their operands' nil codes when any is
// nil; and and or let a defined operand that decides win over a nil one.
void Zorvik::run_order(int to) {
  int step = current_step;
  EvalItem::State* const st = states_;
  for (int k = order_cursor_; k < to; ++k) {
    StepCode const& code = codes_[k];
    int kind = code.kind;
    if (kind == K_CONST) continue;
    EvalItem::State& self = st[k];
    if (self.mark == step) continue;
    self.mark = step;
    // Its operands come before it, all computed by now.
    EvalItem::State const& a = st[code.a < 0 ? k : code.a];
    EvalItem::State const& b = st[code.b < 0 ? k : code.b];
    if (kind >= K_EQ_B && kind <= K_MOD_I && kind != K_COND_I) {
      int nil = a.nil | b.nil;
      if (nil) {
        self.nil = nil;
        continue;
      }
    }
    int x = a.cell.i;
    int y = b.cell.i;
    switch (kind) {
      case K_INPUT:
        self.nil = EI_DEFINED;
        break;
      case K_NOT:
        if (a.nil)
          self.nil = a.nil;
        else
          defined(self, x == 0);
        break;
      case K_AND:
        if (!a.nil && !b.nil)
          defined(self, x && y);
        else if ((!b.nil && !y) || (!a.nil && !x))
          defined(self, 0);
        else
          self.nil = a.nil | b.nil;
        break;
      case K_OR:
        if (!a.nil && !b.nil)
          defined(self, x || y);
        else if ((!b.nil && y) || (!a.nil && x))
          defined(self, 1);
        else
          self.nil = a.nil | b.nil;
        break;
      case K_EQ_B:
      case K_EQ_I:
        defined(self, x == y);
        break;
      case K_NE_B:
      case K_NE_I:
        defined(self, x != y);
        break;
      case K_COND_I: {
        if (a.nil) {
          self.nil = a.nil;
          break;
        }
        EvalItem::State const& branch = x ? b : st[code.c];
        if (branch.nil)
          self.nil = branch.nil;
        else
          defined(self, branch.cell.i);
        break;
      }
      case K_LT_I:
        defined(self, x < y);
        break;
      case K_LE_I:
        defined(self, x <= y);
        break;
      case K_GT_I:
        defined(self, x > y);
        break;
      case K_GE_I:
        defined(self, x >= y);
        break;
      case K_PLUS_I:
        defined(self, wrap(bits(x) + bits(y)));
        break;
      case K_MINUS_I:
        defined(self, wrap(bits(x) - bits(y)));
        break;
      case K_TIMES_I:
        defined(self, wrap(bits(x) * bits(y)));
        break;
      // Truncated toward zero, the remainder with the dividend's sign;
      // INT_MIN div -1 wraps to INT_MIN, INT_MIN mod -1 is 0.
      case K_DIV_I:
        if (y == 0)
          self.nil = EI_DIV_BY_ZERO;
        else if (y == -1)
          defined(self, wrap(0u - bits(x)));
        else
          defined(self, x / y);
        break;
      case K_MOD_I:
        if (y == 0)
          self.nil = EI_DIV_BY_ZERO;
        else if (y == -1)
          defined(self, 0);
        else
          defined(self, x % y);
        break;
      case K_UMINUS_I:
        if (a.nil)
          self.nil = a.nil;
        else
          defined(self, wrap(0u - bits(x)));
        break;
      // a the value, b the clock: an absent flow keeps its value and code.
      case K_OUTPUT_B:
      case K_OUTPUT_I: {
        if (b.nil) clock_takes_on_nil();
        int bottom = y == 0;
        if (!bottom) {
          if (a.nil)
            self.nil = a.nil;
          else
            defined(self, x);
        }
        if (kind == K_OUTPUT_B)
          static_cast<OUTPUT_bool_EI*>(order_[k])->bottom_ = bottom;
        else
          static_cast<OUTPUT_int_EI*>(order_[k])->bottom_ = bottom;
        codes_[k].c = bottom;  // for step_root, which need not read the item
        break;
      }
      case K_BLAST:
        if (code.c < 0) {
          static_cast<BlastItem*>(order_[k])->BlastItem::compute(step);
        } else {
          BlastItem::Saved const& saved = saved_states_[code.c];
          if (saved.nil) {
            self.nil = saved.nil;
          } else {
            self.cell = saved.cell;
            self.nil = EI_DEFINED;
          }
        }
        break;
      case K_INIT:
        static_cast<INIT_bool_EI*>(order_[k])->INIT_bool_EI::compute(step);
        break;
      default:
        order_[k]->compute(step);
        break;
    }
  }
  order_cursor_ = to;
}

// Root r counts the assertions first, then the outputs.
void Zorvik::eval_root(int r, EvalItem* root) {
  if (root->marked(current_step)) return;
  if (r == next_root_) {
    run_order(root_ends_[r]);
    ++next_root_;
    return;
  }
  next_root_ = -1;
  root->eval(current_step);
}

// A post-order walk from the roots, then from the memories' operands, each
// operand list in order and memories as leaves: the order of the computes
// of eval and compute_next. Marks serve as the visited flags and are all 0
// again at the end, as on a graph never evaluated.
void Zorvik::build_order() {
  int nb_roots = nb_assert_items + nb_output_items;
  size_t room = nb_items_ + nb_roots;
  order_ = new EvalItem*[room + 1];
  root_ends_ = new int[nb_roots + 1];
  nb_order_ = 0;
  struct Frame {
    EvalItem* item;
    int next;
  };
  std::vector<Frame> stack;
  std::vector<EvalItem*> constants;
  int const seen = -2;
  auto walk = [&](EvalItem* start) {
    if (start->get_mark() == seen) return;
    start->mark(seen);
    stack.push_back({start, 0});
    while (!stack.empty()) {
      Frame& top = stack.back();
      EvalItem* it = top.item;
      if (!it->is_state_item() && top.next < it->nb_operands()) {
        EvalItem* op = it->operand(top.next++);
        if (op->get_mark() != seen) {
          op->mark(seen);
          stack.push_back({op, 0});
        }
        continue;
      }
      stack.pop_back();
      if (static_cast<size_t>(nb_order_) + constants.size() == room)
        IError("Zorvik::build_order: more items than were built");
      if (step_kind(it) == K_CONST)
        constants.push_back(it);
      else
        order_[nb_order_++] = it;
    }
  };
  for (int r = 0; r < nb_roots; ++r) {
    walk(r < nb_assert_items ? assert_items[r] : output_items[r - nb_assert_items]);
    root_ends_[r] = nb_order_;
  }
  for (int k = 0; k < nb_memory_slots_; ++k) {
    EvalItem* m = memory_slots_[k].item;
    for (int i = 0; i < m->nb_operands(); ++i) walk(m->operand(i));
  }
  // The constants' states go last, out of the way of the steps.
  nb_computed_ = nb_order_;
  for (EvalItem* c : constants) order_[nb_order_++] = c;
  for (int k = 0; k < nb_order_; ++k) order_[k]->mark(0);
  build_codes();
}

int Zorvik::state_index(EvalItem* item) const {
  std::less_equal<EvalItem::State const*> at_or_before;
  if (!states_ || nb_order_ == 0 || !at_or_before(states_, item->state_) ||
      !at_or_before(item->state_, states_ + (nb_order_ - 1)))
    return -1;
  return static_cast<int>(item->state_ - states_);
}

// Nothing has taken the address of a cell yet: the graph was just built.
void Zorvik::build_codes() {
  states_ = new EvalItem::State[nb_order_ + 1];
  codes_ = new StepCode[nb_order_ + 1];
  for (int k = 0; k < nb_order_; ++k) {
    EvalItem* it = order_[k];
    states_[k] = *it->state_;
    it->state_ = &states_[k];
  }
  auto index = [&](EvalItem* it, int i) {
    if (i >= it->nb_operands()) return -1;
    int at = state_index(it->operand(i));
    return at >= 0 ? at : -2;
  };
  for (int k = 0; k < nb_order_; ++k) {
    EvalItem* it = order_[k];
    StepCode& code = codes_[k];
    code = {step_kind(it), index(it, 0), index(it, 1), index(it, 2)};
    // The switch reads operands from the array alone.
    if (code.a == -2 || code.b == -2 || code.c == -2) code.kind = K_VIRTUAL;
    if (code.kind == K_BLAST) code.c = -1;
  }
  // Roots whose output item ends their segment and is computed by the
  // switch: their codes can be read after a step in order.
  int nb_roots = nb_assert_items + nb_output_items;
  root_states_ = new int[nb_roots + 1];
  for (int r = 0; r < nb_roots; ++r) {
    EvalItem* root = r < nb_assert_items ? assert_items[r] : output_items[r - nb_assert_items];
    int at = state_index(root);
    int begin = r ? root_ends_[r - 1] : 0;
    bool fits = at >= begin && at == root_ends_[r] - 1 &&
                (codes_[at].kind == K_OUTPUT_B || codes_[at].kind == K_OUTPUT_I);
    root_states_[r] = fits ? at : -1;
  }
  // The memories' saved states, in the order end_step updates them.
  saved_states_ = new BlastItem::Saved[nb_memory_slots_ + 1];
  int nb_saved = 0;
  for (int k = 0; k < nb_memory_slots_; ++k) {
    BlastItem* m = dynamic_cast<BlastItem*>(memory_slots_[k].item);
    if (!m) continue;
    saved_states_[nb_saved] = *m->saved_;
    m->saved_ = &saved_states_[nb_saved];
    int at = state_index(m);
    if (at >= 0 && codes_[at].kind == K_BLAST) codes_[at].c = nb_saved;
    ++nb_saved;
  }
  collect_memories();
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

EvalItem::State const* Zorvik::step_root(int r) {
  if (r != next_root_ || !root_states_) return nullptr;
  int at = root_states_[r];
  if (at < 0 || states_[at].mark == current_step) return nullptr;
  run_order(root_ends_[r]);
  ++next_root_;
  return &states_[at];
}

int Zorvik::eval_assert(int i) {
  if (EvalItem::State const* s = step_root(i)) {
    if (codes_[s - states_].c) return ZORVIK_ABSENT;
    if (s->nil) return ZORVIK_NIL;
    return s->cell.i ? ZORVIK_ASSERT_HOLDS : ZORVIK_ASSERT_VIOLATED;
  }
  EvalItem* item = assert_items[i];
  eval_root(i, item);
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
  if (EvalItem::State const* s = step_root(nb_assert_items + i)) {
    if (codes_[s - states_].c) return ZORVIK_ABSENT;
    if (s->nil & EI_DIV_BY_ZERO) return ZORVIK_DIV_BY_ZERO;
    if (s->nil) return ZORVIK_NIL;
    return ZORVIK_DEFINED;
  }
  EvalItem* item = output_items[i];
  eval_root(nb_assert_items + i, item);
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
    MemorySlot& slot = memory_slots_[k++];
    slot = {item, kind, -1, -1, nullptr};
    if (kind != BLAST_MEMORY) continue;
    BlastItem* m = static_cast<BlastItem*>(item);
    slot.saved = m->saved_;
    int value = state_index(m->operand(0)), clock = state_index(m->operand(1));
    if (value >= 0 && clock >= 0) {
      slot.value = value;
      slot.clock = clock;
    }
  }
  slots_of_ = memories;
}

// Every memory computes its next state from this step's values before any
// of them changes, so the order of the list does not matter.
void Zorvik::end_step() {
  if (slots_of_ != memories) collect_memories();
  // After a step in order, the array's tail has computed every operand of
  // the memories already, and only the checks of their clocks are left.
  bool ordered = next_root_ == nb_assert_items + nb_output_items;
  if (ordered) run_order(nb_computed_);
  int step = current_step;
  MemorySlot const* end = memory_slots_ + nb_memory_slots_;
  for (MemorySlot const* m = memory_slots_; m != end; ++m) {
    switch (m->kind) {
      case BLAST_MEMORY:
        if (!ordered) static_cast<BlastItem*>(m->item)->next(step);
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
        if (m->value < 0) {
          static_cast<BlastItem*>(m->item)->store();
          break;
        }
        // store, from the states' array
        {
          EvalItem::State const& clock = states_[m->clock];
          if (clock.nil) clock_takes_on_nil();
          if (!clock.cell.i) break;
          EvalItem::State const& value = states_[m->value];
          m->saved->nil = value.nil;
          if (!value.nil) m->saved->cell = value.cell;
        }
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
