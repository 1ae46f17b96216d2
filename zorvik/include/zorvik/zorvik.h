// The ec interpreter: a loaded program together with the graph of evaluation
// items built from its normal form, run reaction by reaction. The caller
// writes the input cells, opens a step, evaluates assertions and outputs, and
// then commits the step (the memories take their next values) or abandons it.
#ifndef ZORVIK_ZORVIK_H
#define ZORVIK_ZORVIK_H

#include "tarvex/net_interface.h"
#include "zorvik/eval_item.h"
#include "zorvik/memory_items.h"

class Exp;
class SymbolTable;

// Codes of eval_assert, eval_output and get_local_value.
enum ZorvikCode {
  ZORVIK_ABSENT = 0,
  ZORVIK_NIL = 1,
  ZORVIK_DIV_BY_ZERO = 2,
  ZORVIK_ASSERT_HOLDS = 3,
  ZORVIK_ASSERT_VIOLATED = 4,
  ZORVIK_DEFINED = 5,
};

class Zorvik : public NetInterface {
 public:
  // Empty: init must follow.
  Zorvik();
  // Loads the file and builds the graph; any failure ends the process with
  // status 1.
  Zorvik(char const* file, SymbolTable* symbols);

  // 0 on success; 1 when the file cannot be read or parsed, or the graph
  // cannot be built.
  int init(char const* file, SymbolTable* symbols);

  // Symbol of the type name of input, output or local i.
  int input_type(int i);
  int output_type(int i);
  int local_type(int i);

  // Value cells; local_loc is null for a local without item.
  void* input_loc(int i);
  void* output_loc(int i);
  void* local_loc(int i);
  int* input_bool_loc(int i);
  int* input_int_loc(int i);
  double* input_double_loc(int i);
  char const** input_extern_loc(int i);

  // Reaction protocol.
  void init_step();
  int eval_assert(int i);
  int eval_output(int i);
  int get_local_value(int i);
  void end_step();
  // 1 when no step is open (nothing changes), else 0.
  int abort_step();
  // Restarts from the trees of the assertions and outputs; it reaches every
  // memory when each committed step evaluated all of them, as the drivers do.
  void reset_history();

  int step() const { return current_step; }
  int stepping() const { return in_step; }
  EvalItemList* memory_list() const { return memories; }
  EvalItem* input_item(int i) const { return input_items[i]; }
  EvalItem* output_item(int i) const { return output_items[i]; }
  EvalItem* assert_item(int i) const { return assert_items[i]; }
  EvalItem* local_item(int i) const { return local_items[i]; }

 protected:
  // Graph building.
  int init_exe();
  EvalItem* exp_to_eval_item(Exp* e);
  int marked(Exp* e);
  EvalItem* get_eval_item(Exp* e);
  void set_eval_item(Exp* e, EvalItem* item);

  int item_key = 0;
  EvalItem** local_items = nullptr;
  EvalItem** output_items = nullptr;
  EvalItem** assert_items = nullptr;
  EvalItem** input_items = nullptr;
  EvalItemList* memories = nullptr;
  int current_step = 0;
  int in_step = 0;
  // Lengths of the four arrays: those of the program's lists once the graph
  // is built (a graph set up by hand gives its own).
  int nb_input_items = 0;
  int nb_output_items = 0;
  int nb_assert_items = 0;
  int nb_local_items = 0;

 private:
  void restart_marks();
  struct Split {
    Exp* value;
    Exp* clock;
  };
  Split root_split(Exp* r);
  EvalItem* new_item(Exp* e, Exp** ops, int* nb_ops, int* is_last);
  EvalItem* call_item(Exp* e, Exp** ops, int* nb_ops);
  EvalItem* const_item(Exp* e);
  void associate_locals(Exp* e, EvalItem* item);

  size_t nb_items_ = 0;
  size_t nb_operand_slots_ = 0;

  // The memory list as one array, each entry with its class, so that
  // end_step walks it in order without virtual calls for the memory classes
  // that the graph builder creates. Rebuilt when the list changes.
  struct MemorySlot {
    EvalItem* item;
    int kind;
    // A BLAST_ memory's operands' indices in states_ (-1 before the states
    // are laid out) and its saved state.
    int value;
    int clock;
    BlastItem::Saved* saved;
  };
  void collect_memories();
  MemorySlot* memory_slots_ = nullptr;
  int nb_memory_slots_ = 0;
  EvalItemList* slots_of_ = nullptr;

  // Every item of a loaded program in the order of its compute in a step
  // whose assertions and then outputs are evaluated in order, followed by
  // the operands that only the memories evaluate, and then the constants,
  // which compute nothing: the segment before root r's end holds exactly
  // what its eval would compute after the roots before it, constants
  // aside. A step that keeps to that order runs down the array instead of
  // recursing; any other order falls back to eval.
  void build_order();
  void eval_root(int r, EvalItem* root);
  void run_order(int to);
  // The items' states are moved into one array in that order, and each
  // item has a code beside it: what its class computes and where its
  // operands' states are, so that the common classes run in one switch over
  // the two arrays, without a virtual call and without reading the items.
  struct StepCode {
    int kind;
    int a, b, c;  // operands' indices in states_, -1 for none
  };
  static int step_kind(EvalItem* item);
  void build_codes();
  // The item's index in states_, or -1 when its state is elsewhere.
  int state_index(EvalItem* item) const;
  EvalItem** order_ = nullptr;
  EvalItem::State* states_ = nullptr;
  BlastItem::Saved* saved_states_ = nullptr;
  StepCode* codes_ = nullptr;  // a BLAST_ memory's c: its index in saved_states_
  int nb_order_ = 0;
  int nb_computed_ = 0;  // the items before the constants
  int* root_ends_ = nullptr;
  // Root r's index in states_ when its item is the last of its segment and
  // an output class of the switch, else -1. step_root runs the segment of
  // the next root in order and returns that root's state if the segment
  // computed it; the c of its code then tells whether the flow is absent,
  // so that the codes of eval_assert and eval_output never read the item.
  int* root_states_ = nullptr;
  EvalItem::State const* step_root(int r);
  int order_cursor_ = 0;
  int next_root_ = -1;
};


#endif
