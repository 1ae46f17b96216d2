// Helpers for tests on graphs built by hand. Items are never deleted (as in
// the interpreter); the arena keeps them reachable for the leak checker.
#ifndef ZORVIK_TESTS_HAND_GRAPH_H
#define ZORVIK_TESTS_HAND_GRAPH_H

#include <vector>

#include "zorvik/eval_item.h"
#include "zorvik/leaf_items.h"
#include "zorvik/memory_items.h"
#include "zorvik/operator_items.h"

// Never destroyed, so that items stay reachable also in processes that end
// through exit (death tests).
inline std::vector<EvalItem*>& item_arena() {
  static std::vector<EvalItem*>* arena = new std::vector<EvalItem*>;
  return *arena;
}

template <class T, class... Args>
T* make(Args... args) {
  T* item = new T(args...);
  item_arena().push_back(item);
  return item;
}

// An item over operands, set in order.
template <class T, class... Args>
T* over(std::vector<EvalItem*> operands, Args... args) {
  T* item = make<T>(args...);
  for (size_t k = 0; k < operands.size(); ++k) item->set_operand(static_cast<int>(k), operands[k]);
  return item;
}

// An input-like leaf whose value and nil code a test sets directly; counts
// its computes.
class ProbeItem : public EvalItem {
 public:
  explicit ProbeItem(EvalItemType type) : EvalItem(type, 0) {}
  void compute(int) override {
    ++computes;
    if (code)
      set_nil(code);
    else
      switch (type()) {
        case EI_DOUBLE:
          set_double_value(d);
          break;
        case EI_EXTERN:
          set_extern_value(s);
          break;
        default:
          set_int_value(i);
          break;
      }
  }
  int computes = 0;
  int code = 0;
  int i = 0;
  double d = 0.0;
  char const* s = nullptr;
};

inline ProbeItem* int_probe(int v, int code = 0) {
  ProbeItem* p = make<ProbeItem>(EI_INT);
  p->i = v;
  p->code = code;
  return p;
}
inline ProbeItem* bool_probe(int v, int code = 0) {
  ProbeItem* p = make<ProbeItem>(EI_BOOL);
  p->i = v;
  p->code = code;
  return p;
}
inline ProbeItem* double_probe(double v, int code = 0) {
  ProbeItem* p = make<ProbeItem>(EI_DOUBLE);
  p->d = v;
  p->code = code;
  return p;
}
inline ProbeItem* extern_probe(char const* v, int code = 0) {
  ProbeItem* p = make<ProbeItem>(EI_EXTERN);
  p->s = v;
  p->code = code;
  return p;
}

// The end of a committed step, as the interpreter runs it.
inline void commit(std::vector<EvalItem*> memories, int step) {
  for (EvalItem* m : memories) m->compute_next(step);
  for (EvalItem* m : memories) m->rewrite();
}

#endif
