// The calculator: its memory, its evaluator, its printers and the commands
// that the parser performs. The constructor does the whole run.
#ifndef HALVIC_BDD_INTERPRET_H
#define HALVIC_BDD_INTERPRET_H

#include <cstdio>
#include <vector>

#include "bdd/gbdd.h"
#include "calc_exp.h"
#include "ident_info.h"
#include "kettar/errors.h"

namespace halvic {

extern char const* const HALVIC_VERSION;

// Opens a command file for reading; null, with errno set, when it cannot be
// opened or is a directory.
FILE* open_command_file(char const* name);
// Flushes the standard output; a failed write ends the run with status 1.
void check_output();
// The whole run on the input, on a stack of its own: expressions, the
// diagrams' recursions and the printers go as deep as the input nests or as
// a diagram has variables (10^5 and more), far past the usual few megabytes
// of the main stack.
size_t const RUN_STACK_SIZE = size_t(1) << 30;
void run_calculator(FILE* input, size_t stack_size = RUN_STACK_SIZE);

enum PrintMethod { PRINT_DNF = 0, PRINT_CNF = 1, PRINT_REED = 2 };

// A suspended input of "exec".
struct FileList {
  FILE* head;
  FileList* tail;
};

class BddInterpret {
 public:
  enum { TABLE_SIZE = 10000 };
  // Nested "exec" files deeper than this are not read: a file that executes
  // itself would otherwise hold one open file and one parse per level.
  enum { MAX_EXEC_DEPTH = 200 };

  explicit BddInterpret(FILE* input);
  ~BddInterpret();
  BddInterpret(BddInterpret const&) = delete;
  BddInterpret& operator=(BddInterpret const&) = delete;

  int allow_readline() const { return interactive_; }
  FILE* input() const { return input_; }
  void set_noecho(int flag) { noecho_ = flag; }
  void interactive_message(char const* format, ...) KETTAR_PRINTF(2, 3);

  // Memory.
  IdentInfo* lookup(int symbol) const;
  void install(int symbol, IdentInfo* entry);
  void remove(int symbol) { install(symbol, nullptr); }
  int var_count() const { return static_cast<int>(var_names_.size()); }
  char** var_names() { return var_names_.data(); }

  // Evaluation.
  GBdd eval(CalcExp* e);

  // Printers.
  void print_result(GBdd const& f);
  void print_reed(GBdd const& f);
  void print_reed_terms(int first, std::vector<int>& product, GBdd const& g);

  // Commands.
  void exec(int file_symbol);
  void help();
  void syntax();
  void print(int symbol);
  void del(int symbol);
  void list();
  void set_print_method(int method) { print_method_ = method; }
  void size(CalcExp* e);
  void tree_size(CalcExp* e);
  void unsigned_size(CalcExp* e);
  void eval_and_print_as(int method, CalcExp* e);
  void eval_and_print(CalcExp* e);
  void assign(int symbol, CalcExp* e);
  void define_function(int symbol, std::vector<int> formals, CalcExp* body);

 private:
  void set_const(char const* name, GBdd const& value);
  GBdd eval_node(CalcExp* e);
  GBdd eval_call(CalcExp* e);
  GBdd eval_list(CalcExp* e, unsigned kind);
  GBdd eval_chain(CalcExp* e);
  char const* name(int symbol) const;

  std::vector<IdentInfo*> table_;   // by symbol index; grows with the names
  std::vector<char*> var_names_;    // by variable index
  int print_method_ = PRINT_DNF;
  int interactive_ = 0;
  int noecho_ = 0;
  int eval_depth_ = 0;
  // Set once a call went past the nesting limit: every user call then gives
  // null at once until the command's evaluation is over, or a function that
  // calls itself twice would take 2^depth calls to fail.
  bool calls_exhausted_ = false;
  FILE* input_;
  FileList* suspended_ = nullptr;
  int exec_depth_ = 0;
};

// The n-ary builders over x[a] .. x[b].
GBdd exactly_one(GBdd* x, int a, int b);
GBdd none_of(GBdd* x, int a, int b);
GBdd at_most_one(GBdd* x, int a, int b);

struct PredefRow {
  char const* name;
  int arity;
  char const* description;
  PredefFunction function;
};
extern PredefRow const PREDEF_FUNCTIONS[];
extern int const NB_PREDEF_FUNCTIONS;

}  // namespace halvic

#endif
