// Executor of ec programs over the interpreter; the only one that allows the
// phased step, so assertions and outputs are checked before the commit.
#ifndef OMBRIN_RP_ZORVIK_H
#define OMBRIN_RP_ZORVIK_H

#include "ombrin/rp_exe.h"

// Adapts the Zorvik interpreter to the RPExe interface. A new object has null pointers for the
// interpreter and the status arrays, so init has to come before the other calls. In a phased step,
// quennic_step calls init_step and eval_outputs, reads the statuses, and calls end_step last.
class SymbolTable;
class Zorvik;

class RPZorvik : public RPExe {
 public:
  RPZorvik() {}
  int init(char const* file, SymbolTable* symbols);

  char const* name() override;
  int nb_inputs() override;
  char const* input_ident(int i) override;
  char const* input_type(int i) override;
  int nb_outputs() override;
  char const* output_ident(int i) override;
  char const* output_type(int i) override;
  void* input_loc(int i) override;
  void* output_loc(int i) override;
  int step() override;
  // There is no bounds check: i has to lie between 0 and nb_outputs() - 1.
  int output_status(int i) override { return output_states[i]; }
  void reset_history() override;
  int nb_assertions() override;
  int assert_status(int i) override { return assert_states[i]; }
  int nb_locals() override;
  char const* local_ident(int i) override;
  char const* local_type(int i) override;
  void* local_loc(int i) override;
  int local_status(int i) override { return local_states[i]; }
  // A nonzero answer makes quennic_step take the phased path instead of calling step().
  int allows_eval_outputs() override { return 1; }
  int eval_outputs() override;
  void init_step() override;
  void end_step() override;

 private:
  char const* text(int symbol);

  Zorvik* exe = nullptr;
  SymbolTable* symbols = nullptr;
  int* output_states = nullptr;
  int* assert_states = nullptr;
  int* local_states = nullptr;
  int status_map[6] = {};
};

#endif
