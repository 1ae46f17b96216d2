// Evaluation items: one object per expression node of a normalised program,
// holding the node's value at the current reaction (the step) and a nil code.
// Evaluation is lazy and memoised: eval(step) computes an item at most once
// per step number, the mark recording the last step it was computed at.
#ifndef ZORVIK_EVAL_ITEM_H
#define ZORVIK_EVAL_ITEM_H

#include <cstddef>

// Value type of an item; the numbers are fixed.
enum EvalItemType {
  EI_BOOL = 1,    // 32-bit int, 0 or 1
  EI_INT = 2,     // 32-bit int
  EI_DOUBLE = 3,  // the ec type real
  EI_EXTERN = 4,  // char const*: a constant's name, the SymbolTable's own string
};

// Bits of a nil code; 0 means defined.
enum EvalNilCode {
  EI_DEFINED = 0,
  EI_NIL = 1,
  EI_DIV_BY_ZERO = 4,
};

// Mark of items evaluated before the current count of steps began: no
// step's number, and not 0, the mark of items with nothing to reset.
enum { EI_EARLIER_STEPS = -1 };

class EvalItem {
 public:
  EvalItem(EvalItemType type, int nb_operands);
  // Items live until the process ends; the destructor releases nothing.
  virtual ~EvalItem();

  // Items and their operand arrays are cut in turn from large blocks that
  // are never freed: the graph builder creates a node's item just before
  // those of its operands, so a step walks the graph in memory order.
  static void* operator new(size_t size);
  static void operator delete(void*) {}
  static void operator delete(void*, size_t) {}

  virtual void local_reset();
  virtual void compute(int step);
  virtual void compute_next(int step);
  virtual void rewrite();
  virtual int is_bottom();
  virtual int extern_type_name();

  void set_operand(int i, EvalItem* item) { operands_[i] = item; }
  EvalItem* operand(int i) const { return operands_[i]; }
  int nb_operands() const { return nb_operands_; }

  // Computes the item for the step unless it already carries that mark.
  // The mark is set before compute runs. Deep chains are evaluated with an
  // explicit stack, so the C stack stays bounded whatever the graph's depth.
  void eval(int step) {
    if (state_->mark == step) return;
    if (eval_depth_ < kMaxEvalDepth) {
      ++eval_depth_;
      state_->mark = step;
      compute(step);
      --eval_depth_;
    } else {
      eval_deep(step);
    }
  }

  int marked(int step) const { return state_->mark == step; }
  void mark(int step) { state_->mark = step; }
  int get_mark() const { return state_->mark; }
  // A memory: its compute reads stored state, not its operands.
  int is_state_item() const { return state_item_; }

  // The value cell, whatever the type.
  union Cell {
    int i;
    double d;
    char const* s;
  };
  Cell const& cell() const { return state_->cell; }

  // What a step reads and writes of an item: its cell, nil code and mark.
  // It starts inside the item; the interpreter moves the states of a loaded
  // program into one array in the order a step computes them.
  struct State {
    Cell cell;
    int nil;
    int mark;
  };

  // Items are never copied: the state would be shared.
  EvalItem(EvalItem const&) = delete;
  EvalItem& operator=(EvalItem const&) = delete;

  EvalItemType type() const { return type_; }
  int is_nil() const { return state_->nil; }

  int bool_value() const { return state_->cell.i; }
  int int_value() const { return state_->cell.i; }
  double double_value() const { return state_->cell.d; }
  char const* extern_value() const { return state_->cell.s; }

  void set_bool_value(int v) { state_->cell.i = v; state_->nil = EI_DEFINED; }
  void set_int_value(int v) { state_->cell.i = v; state_->nil = EI_DEFINED; }
  void set_double_value(double v) { state_->cell.d = v; state_->nil = EI_DEFINED; }
  void set_extern_value(char const* v) { state_->cell.s = v; state_->nil = EI_DEFINED; }
  void set_nil(int code) { state_->nil = code; }

  // Address of the value cell in the form the type gives; null for a type
  // outside 1..4.
  void* loc_res();
  int* bool_res() { return &state_->cell.i; }
  int* int_res() { return &state_->cell.i; }
  double* double_res() { return &state_->cell.d; }
  char const** extern_res() { return &state_->cell.s; }

  // Back to nil and mark 0, with local_reset, over every item reached
  // through items evaluated since the last reset.
  void reset();
  // Gives every item of the tree the mark step, stopping at items that
  // already carry it.
  void reset_mark(int step);

  // Makes room for walks over a graph of nb_items items with nb_operands
  // operand slots in all, so that neither a step nor an abandoned step
  // needs to allocate.
  static void reserve_walks(size_t nb_items, size_t nb_operands);

 protected:
  // Set by memories: their compute reads stored state and never evaluates
  // the operands, which is where the cycles of a graph are cut.
  void set_state_item() { state_item_ = 1; }

  // Writes the whole cell and makes the item defined, whatever its type.
  void set_cell(Cell const& value) {
    state_->cell = value;
    state_->nil = EI_DEFINED;
  }

 private:
  friend class Zorvik;
  void eval_deep(int step);

  static constexpr int kMaxEvalDepth = 4000;
  static int eval_depth_;

  int nb_operands_;
  EvalItem** operands_;
  EvalItemType type_;
  int state_item_;
  State* state_;
  State own_state_;
};

// Singly linked list of items built by prepending.
class EvalItemList {
 public:
  EvalItemList(EvalItem* head, EvalItemList* tail)
      : head_(head), tail_(tail), length_(tail ? tail->length() + 1 : 1) {}
  EvalItem* head() const { return head_; }
  EvalItemList* tail() const { return tail_; }
  int length() const { return length_; }

 private:
  EvalItem* head_;
  EvalItemList* tail_;
  int length_;
};

#endif
