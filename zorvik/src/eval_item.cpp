#include "zorvik/eval_item.h"

#include <cstddef>
#include <new>
#include <vector>

#include "kettar/errors.h"

namespace {

struct DeepFrame {
  EvalItem* item;
  int next;  // next operand to visit
};

// Shared by every walk; walks of one process never run concurrently, and a
// deep evaluation nested in another works above the outer one's frames.
std::vector<DeepFrame>& deep_stack() {
  static std::vector<DeepFrame> stack;
  return stack;
}

std::vector<EvalItem*>& walk_stack() {
  static std::vector<EvalItem*> stack;
  return stack;
}

// Bump allocation from blocks chained through their first word, so that
// they stay reachable from a static root.
class ItemArena {
 public:
  void* take(size_t size) {
    size = (size + kAlign - 1) & ~(kAlign - 1);
    if (size > kBlock / 4) return new_block(size + kAlign);  // a block of its own
    if (size > left_) {
      next_ = new_block(kBlock);
      left_ = kBlock - kAlign;
    }
    void* p = next_;
    next_ += size;
    left_ -= size;
    return p;
  }

 private:
  static constexpr size_t kAlign = 8;
  static_assert(alignof(EvalItem) <= kAlign && alignof(double) <= kAlign, "items need no wider alignment");
  static constexpr size_t kBlock = 64 * 1024;

  char* new_block(size_t size) {
    char* block = static_cast<char*>(::operator new(size));
    *reinterpret_cast<char**>(block) = blocks_;
    blocks_ = block;
    return block + kAlign;
  }

  char* blocks_ = nullptr;
  char* next_ = nullptr;
  size_t left_ = 0;
};

ItemArena& item_arena() {
  static ItemArena* arena = new ItemArena;  // never destroyed: items outlive everything
  return *arena;
}

}  // namespace

int EvalItem::eval_depth_ = 0;

void* EvalItem::operator new(size_t size) { return item_arena().take(size); }

EvalItem::EvalItem(EvalItemType type, int nb_operands)
    : nb_operands_(nb_operands),
      operands_(nb_operands > 0 ? static_cast<EvalItem**>(item_arena().take(nb_operands * sizeof(EvalItem*)))
                                : nullptr),
      type_(type),
      state_item_(0),
      state_(&own_state_),
      own_state_() {
  state_->nil = EI_NIL;
  state_->mark = 0;
  for (int k = 0; k < nb_operands; ++k) operands_[k] = nullptr;
  // Cells start defined: false, 0, 0.0 or a null name.
  switch (type) {
    case EI_DOUBLE:
      state_->cell.d = 0.0;
      break;
    case EI_EXTERN:
      state_->cell.s = nullptr;
      break;
    default:
      state_->cell.i = 0;
      break;
  }
}

EvalItem::~EvalItem() {}

void EvalItem::local_reset() {}

void EvalItem::compute(int) { Error("EvalItem::compute is only virtual\n"); }

void EvalItem::compute_next(int) { Error("EvalItem::compute_next only virtual\n"); }

void EvalItem::rewrite() { Error("EvalItem::rewrite only virtual\n"); }

int EvalItem::is_bottom() { return 0; }

int EvalItem::extern_type_name() {
  Warning("EvalItem:extern_type_name: called on non extern type");
  return -1;
}

void* EvalItem::loc_res() {
  switch (type_) {
    case EI_BOOL:
    case EI_INT:
      return &state_->cell.i;
    case EI_DOUBLE:
      return &state_->cell.d;
    case EI_EXTERN:
      return &state_->cell.s;
  }
  return nullptr;
}

void EvalItem::reserve_walks(size_t nb_items, size_t nb_operands) {
  if (deep_stack().capacity() < nb_items + 1) deep_stack().reserve(nb_items + 1);
  // reset and reset_mark stack an item once per operand slot that leads to it.
  if (walk_stack().capacity() < nb_operands + 1) walk_stack().reserve(nb_operands + 1);
}

// Post-order walk with the same marks and the same order of computes as the
// recursive form: an item is marked when it is first met, then its operands
// are visited in order, each fully, then the item is computed. Memories are
// computed without visiting their operands.
void EvalItem::eval_deep(int step) {
  std::vector<DeepFrame>& stack = deep_stack();
  size_t base = stack.size();
  state_->mark = step;
  stack.push_back({this, 0});
  while (stack.size() > base) {
    DeepFrame& top = stack.back();
    EvalItem* it = top.item;
    if (!it->state_item_ && top.next < it->nb_operands_) {
      EvalItem* op = it->operands_[top.next++];
      if (op->state_->mark != step) {
        op->state_->mark = step;
        stack.push_back({op, 0});
      }
      continue;
    }
    stack.pop_back();
    it->compute(step);
  }
}

void EvalItem::reset() {
  std::vector<EvalItem*>& stack = walk_stack();
  size_t base = stack.size();
  stack.push_back(this);
  while (stack.size() > base) {
    EvalItem* it = stack.back();
    stack.pop_back();
    if (it->state_->mark == 0) continue;
    it->state_->nil = EI_NIL;
    it->state_->mark = 0;
    it->local_reset();
    for (int k = it->nb_operands_ - 1; k >= 0; --k) stack.push_back(it->operands_[k]);
  }
}

void EvalItem::reset_mark(int step) {
  std::vector<EvalItem*>& stack = walk_stack();
  size_t base = stack.size();
  stack.push_back(this);
  while (stack.size() > base) {
    EvalItem* it = stack.back();
    stack.pop_back();
    if (it->state_->mark == step) continue;
    it->state_->mark = step;
    for (int k = it->nb_operands_ - 1; k >= 0; --k) stack.push_back(it->operands_[k]);
  }
}
