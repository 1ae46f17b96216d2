/*
 * Presents a Zorvik program through the interface that Quennic uses, turning symbol numbers into
 * text and evaluation codes into states. init() must succeed before the other methods are called,
 * since it creates the program object and the state arrays that eval_outputs() fills.
 */
#include "ombrin/rp_zorvik.h"

#include "kettar/symbol_table.h"
#include "zorvik/zorvik.h"

int RPZorvik::init(char const* file, SymbolTable* table) {
  // Indexed by an evaluation code, which must lie within 0 to 5: code 2 becomes state 3, while
  // codes 3 and 5 both become 0.
  static int const MAP[6] = {1, 2, 3, 0, 4, 0};
  for (int c = 0; c < 6; c++) status_map[c] = MAP[c];
  symbols = table;
  exe = new Zorvik();
  if (exe->init(file, symbols) != 0) return 1;
  // The empty parentheses set the states to 0 until the first evaluation.
  output_states = new int[exe->nb_outputs() + 1]();
  assert_states = new int[exe->nb_assertions() + 1]();
  local_states = new int[exe->nb_locals() + 1]();
  return 0;
}

char const* RPZorvik::text(int symbol) { return (*static_cast<SymbolTable const*>(symbols))[symbol]; }

char const* RPZorvik::name() { return text(exe->name()); }
int RPZorvik::nb_inputs() { return exe->nb_inputs(); }
int RPZorvik::nb_outputs() { return exe->nb_outputs(); }
int RPZorvik::nb_assertions() { return exe->nb_assertions(); }
int RPZorvik::nb_locals() { return exe->nb_locals(); }
char const* RPZorvik::input_ident(int i) { return text(exe->input_ident(i)); }
char const* RPZorvik::output_ident(int i) { return text(exe->output_ident(i)); }
char const* RPZorvik::local_ident(int i) { return text(exe->local_ident(i)); }
char const* RPZorvik::input_type(int i) { return text(exe->input_type(i)); }
char const* RPZorvik::output_type(int i) { return text(exe->output_type(i)); }
char const* RPZorvik::local_type(int i) { return text(exe->local_type(i)); }
void* RPZorvik::input_loc(int i) { return exe->input_loc(i); }
void* RPZorvik::output_loc(int i) { return exe->output_loc(i); }
void* RPZorvik::local_loc(int i) { return exe->local_loc(i); }
void RPZorvik::reset_history() { exe->reset_history(); }
void RPZorvik::init_step() { exe->init_step(); }
void RPZorvik::end_step() { exe->end_step(); }

int RPZorvik::step() {
  init_step();
  int n = eval_outputs();
  // A failed step stays open; the next init_step supersedes it.
  if (n == 0) end_step();
  return n;
}

// A failure is counted but does not stop the loops, so the states are all refreshed. Assertions
// accept codes 0 and 3, outputs 0 and 5. Assertion codes 0, 3, 1 give states 1, 0, 2 and one
// failure.
int RPZorvik::eval_outputs() {
  int failures = 0;
  for (int i = 0; i < exe->nb_assertions(); i++) {
    int c = exe->eval_assert(i);
    if (c != 0 && c != 3) failures++;
    assert_states[i] = status_map[c];
  }
  for (int i = 0; i < exe->nb_outputs(); i++) {
    int c = exe->eval_output(i);
    if (c != 0 && c != 5) failures++;
    output_states[i] = status_map[c];
  }
  // Read last: the assertions and outputs computed them.
  for (int i = 0; i < exe->nb_locals(); i++) local_states[i] = status_map[exe->get_local_value(i)];
  return failures;
}
