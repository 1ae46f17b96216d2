// The calculator's run and the commands that the parser performs.
#include "bdd_interpret.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>

#include "calc_lexer.h"
#include "kettar/stack_room.h"
#include "kettar/symbol_table.h"

namespace halvic {

char const* const HALVIC_VERSION = "2.02";

namespace {

// help() passes each line as an argument to a "%s" format, so a percent sign in the text would be
// printed as it is.
char const* const HELP_LINES[] = {
    "quit",
    "help",
    "exec \"file-command\"  -- read commands from file",
    "syntax                 -- display exp syntax",
    "echo                   -- turns echo on",
    "noecho                 -- turns echo off",
    "print <ident>          -- print ident infos",
    "list                   -- list current memory",
    "set {reed | cnf | dnf} -- change print method",
    "<exp> ;                -- evaluate and print according to current method",
    "size <exp> ;           -- internal size of <exp>",
    "tree_size <exp> ;      -- size of the equivalent Shannon tree",
    "unsigned_size <exp> ;  -- size of the equivalent Shannon DAG",
    "reed <exp> ;           -- eval and print in Reed-Muller canonical form)",
    "cnf <exp> ;            -- eval and print in conjunctive normal form",
    "dnf <exp> ;            -- eval and print in disjunctive normal form",
    "<ident> := <exp> ;     -- eval and store",
};

char const* const SYNTAX_LINES[] = {
    "identifiers :",
    "   \"0\" | \"false\"  (always false)",
    "   \"1\" | \"true\"   (always true)",
    "   \"<ident>\"        (argument or variable)",
    "operators :",
    "   \"not <exp>\"     ",
    "   \"-<exp>\"           (negation)",
    "   \"<exp> or  <exp>\"   ",
    "   \"<exp> +   <exp>\"  (logical or)",
    "   \"<exp> and <exp>\"  ",
    "   \"<exp> .   <exp>\"  (logical and)",
    "   \"<exp> xor <exp>\" ",
    "   \"<exp> <>  <exp>\"  (exclusive or)",
    "   \"<exp> =>  <exp>\"  (implies)",
    "   \"<exp> =   <exp>\"  (equivalence)",
    "   \"if <exp> then <exp> else <exp>\" (lazy if then else)",
    "   \"forall <ident-list> <exp>\"      (consensus)",
    "   \"exist  <ident-list> <exp>\"      (smooth)",
    "   \"let <ident> := <exp> in <exp>\"  (local declaration)",
    "n-ary operators :",
    "   \"#(<exp-list>)\"     (at most one)",
    "   \"nor(<exp-list>)\"   (no one)",
    "   \"xor(<exp-list>)\"   (exactly one)",
};

}  // namespace

FILE* open_command_file(char const* name) {
  FILE* file = std::fopen(name, "r");
  if (!file) return nullptr;
  // On Linux fopen can open a directory for reading and only the later reads fail, so the type is
  // checked here. Asking the open descriptor rather than the name makes sure the same file is
  // examined.
  struct stat status;
  if (fstat(fileno(file), &status) == 0 && S_ISDIR(status.st_mode)) {
    std::fclose(file);
    // Set after fclose, which may itself change errno.
    errno = EISDIR;
    return nullptr;
  }
  return file;
}

void check_output() {
  // The error flag is tested as well because an earlier write may have failed already, and
  // flushing an empty buffer then reports success.
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) Error("can't write file '%s'", "stdout");
}

void run_calculator(FILE* input, size_t stack_size) {
  run_on_wide_stack(
      [input] {
        { BddInterpret calculator(input); }
        // The calculator is destroyed before this final flush, so its tear-down also happens on
        // the wide stack.
        check_output();
      },
      stack_size);
}

BddInterpret::BddInterpret(FILE* input) : input_(input) {
  // A file given as input is never interactive, even when the standard input is a terminal.
  interactive_ = input == stdin && isatty(fileno(stdin));
  // A null slot means that the name is undefined.
  table_.assign(TABLE_SIZE, nullptr);
  calc_lex_init(this, TABLE_SIZE);
  set_const("0", GBdd::false_gbdd());
  set_const("false", GBdd::false_gbdd());
  set_const("1", GBdd::true_gbdd());
  set_const("true", GBdd::true_gbdd());
  // Predefined functions share the table with variables and user functions, so assign and
  // define_function find these names taken and refuse them.
  for (int i = 0; i < NB_PREDEF_FUNCTIONS; ++i) {
    PredefRow const& row = PREDEF_FUNCTIONS[i];
    int symbol = calc_symbols()->add("%s", row.name);
    install(symbol, new PredefFuncInfo(symbol, row.arity, row.function));
  }
  interactive_message("version %s\n", HALVIC_VERSION);
  interactive_message("Type \"help\" for informations\n");
  // Each pass parses once; a zero from calc_parse or a failed calc_start_input ends the run.
  // Output is flushed before more input is read, so earlier results are visible and a write
  // failure stops the run early.
  for (;;) {
    check_output();
    std::fflush(stderr);
    if (!calc_start_input(input_)) break;
    if (calc_parse() == 0) break;
  }
}

// Every entry holds diagrams, which stay roots of the collector as long as
// the entry lives.
BddInterpret::~BddInterpret() {
  for (IdentInfo* entry : table_) {
    if (!entry) continue;
    // The tests find the concrete type, so the matching destructor runs whether or not the base
    // class has a virtual one.
    if (ArgInfo* a = entry->is_arg()) delete a;
    else if (ConstInfo* c = entry->is_const()) delete c;
    else if (VarInfo* v = entry->is_var()) delete v;
    else if (PredefFuncInfo* p = entry->is_predef_func()) delete p;
    else if (UsrFuncInfo* u = entry->is_usr_func()) delete u;
  }
}

void BddInterpret::set_const(char const* text, GBdd const& value) {
  int symbol = calc_symbols()->add("%s", text);
  if (lookup(symbol)) Error("set_const:: %s already defined", text);
  install(symbol, new ConstInfo(symbol, value));
}

void BddInterpret::interactive_message(char const* format, ...) {
  if (!interactive_) return;
  va_list args;
  va_start(args, format);
  std::vfprintf(stderr, format, args);
  va_end(args);
  std::fflush(stdout);
}

IdentInfo* BddInterpret::lookup(int symbol) const {
  // A name added to the symbol table since the last growth can have an index past the end of this
  // table; it counts as undefined.
  if (symbol <= 0 || symbol >= static_cast<int>(table_.size())) return nullptr;
  return table_[symbol];
}

// Takes ownership of the entry but does not free the one it replaces, so callers delete the old
// entry first. The table grows with room to spare: symbol 10000 in a table of 10000 slots makes it
// 20000 long.
void BddInterpret::install(int symbol, IdentInfo* entry) {
  // The table follows the symbol table, which has no fixed bound.
  if (symbol >= static_cast<int>(table_.size())) table_.resize(symbol + TABLE_SIZE, nullptr);
  table_[symbol] = entry;
}

char const* BddInterpret::name(int symbol) const { return (*calc_symbols())[symbol]; }

// Runs another file inside the command being parsed, then puts the outer input back where it was.
// The suspended inputs form a stack, pushed before the nested loop and popped after it, so nested
// files return in reverse order.
void BddInterpret::exec(int file_symbol) {
  char const* file_name = name(file_symbol);
  if (exec_depth_ >= MAX_EXEC_DEPTH) {
    std::printf("can't exec \"%s\": more than %d nested files\n", file_name, MAX_EXEC_DEPTH);
    return;
  }
  FILE* file = open_command_file(file_name);
  if (!file) {
    std::printf("can't open \"%s\"\n", file_name);
    return;
  }
  // Taken before calc_start_input moves the lexer to the new file; calc_resume_input needs it at
  // the end.
  CalcInputPlace outer_place = calc_input_place();
  suspended_ = new FileList{input_, suspended_};
  input_ = file;
  ++exec_depth_;
  std::printf("reading \"%s\"\n", file_name);
  int last = 1;
  // A zero from the parser ends only this loop, and the outer input then continues.
  while (last != 0) {
    check_output();
    std::fflush(stderr);
    if (!calc_start_input(input_)) break;
    last = calc_parse();
  }
  std::fclose(file);
  --exec_depth_;
  FileList* cell = suspended_;
  input_ = cell->head;
  suspended_ = cell->tail;
  delete cell;
  calc_resume_input(input_, outer_place);
}

void BddInterpret::help() {
  interactive_message("version %s\n", HALVIC_VERSION);
  interactive_message("commands are:\n");
  for (char const* line : HELP_LINES) interactive_message("   %s\n", line);
}

void BddInterpret::syntax() {
  interactive_message("syntax :\n");
  for (char const* line : SYNTAX_LINES) interactive_message("%s\n", line);
  interactive_message("functions :\n");
  for (int i = 0; i < NB_PREDEF_FUNCTIONS; ++i) {
    PredefRow const& row = PREDEF_FUNCTIONS[i];
    interactive_message("   \"%s(<exp>", row.name);
    // The first argument is already printed, so the count starts at 1: arity 3 adds two more.
    for (int k = 1; k < row.arity; ++k) interactive_message(",<exp>");
    interactive_message(")\"  (%s)\n", row.description);
  }
}

void BddInterpret::print(int symbol) {
  IdentInfo* entry = lookup(symbol);
  char const* text = name(symbol);
  if (!entry) {
    std::printf("\"%s\" is undefined\n", text);
  } else if (ArgInfo* arg = entry->is_arg()) {
    std::printf("\"%s\" : formal argument number %d\n", text, arg->diagram.index());
  } else if (ConstInfo* c = entry->is_const()) {
    // The constructor installs only true and false as constants, so a constant that is not true is
    // false.
    if (c->diagram == GBdd::true_gbdd()) {
      std::printf("\"%s\" denotes the always true function\n", text);
    } else {
      std::printf("\"%s\" denotes the always false function\n", text);
    }
  } else if (VarInfo* var = entry->is_var()) {
    std::printf("\"%s\" variable holds :\n", text);
    print_result(var->diagram);
  }
}

void BddInterpret::del(int symbol) {
  IdentInfo* entry = lookup(symbol);
  char const* text = name(symbol);
  if (!entry) {
    std::printf("\"%s\" is undefined\n", text);
  } else if (entry->is_arg()) {
    std::printf("can't delete formal argument \"%s\"\n", text);
  } else if (entry->is_const()) {
    std::printf("can't delete constant \"%s\"\n", text);
  } else if (entry->is_predef_func()) {
    std::printf("can't delete predef function \"%s\"\n", text);
  } else if (UsrFuncInfo* f = entry->is_usr_func()) {
    // The entry is freed first and its slot emptied right after, so no lookup can meet a dangling
    // pointer. Variables below follow the same order.
    delete f;
    remove(symbol);
  } else if (VarInfo* var = entry->is_var()) {
    delete var;
    remove(symbol);
  }
}

void BddInterpret::list() {
  std::printf("arguments are:\n");
  // Argument names come from their own list, in order of variable index; variables and functions
  // are picked from the table in symbol order.
  for (char* n : var_names_) std::printf("   %s\n", n);
  std::printf("variables are:\n");
  for (IdentInfo* entry : table_) {
    if (entry && entry->is_var()) std::printf("   %s\n", name(entry->symbol()));
  }
  std::printf("functions are:\n");
  for (IdentInfo* entry : table_) {
    if (!entry) continue;
    if (UsrFuncInfo* f = entry->is_usr_func()) std::printf("   %s (%d-ary)\n", name(f->symbol()), f->arity);
  }
}

// Like the other commands that take an expression, this one owns it and frees it once evaluated. A
// null diagram means that the evaluation gave no result, so it is reported before any size is
// asked for.
void BddInterpret::size(CalcExp* e) {
  GBdd f = eval(e);
  delete e;
  if (f.is_null()) {
    std::printf("null\n");
  } else {
    std::printf("(%d bdd nodes)\n", f.size());
  }
}

void BddInterpret::tree_size(CalcExp* e) {
  GBdd f = eval(e);
  delete e;
  if (f.is_null()) {
    std::printf("null\n");
  } else {
    // The count needs a 64-bit type because a tree repeats shared parts: the exclusive or of n
    // variables has a small diagram, but its tree doubles at each level.
    std::printf("(%llu Shannon tree nodes)\n", f.tree_size());
  }
}

void BddInterpret::unsigned_size(CalcExp* e) {
  GBdd f = eval(e);
  delete e;
  if (f.is_null()) {
    std::printf("null\n");
  } else {
    std::printf("(%d Shannon DAG nodes)\n", f.unsigned_size());
  }
}

void BddInterpret::eval_and_print_as(int method, CalcExp* e) {
  // The method is changed for this one result only: after "set dnf", a "cnf" command prints one
  // conjunctive form and the next plain expression is disjunctive again.
  int previous = print_method_;
  print_method_ = method;
  GBdd f = eval(e);
  delete e;
  print_result(f);
  print_method_ = previous;
}

void BddInterpret::eval_and_print(CalcExp* e) {
  GBdd f = eval(e);
  delete e;
  if (f.is_null()) {
    std::printf("null\n");
  } else {
    print_result(f);
  }
}

void BddInterpret::assign(int symbol, CalcExp* e) {
  IdentInfo* entry = lookup(symbol);
  char const* text = name(symbol);
  if (entry && !entry->is_var()) {
    std::printf("can't assign \"%s\", not a variable\n", text);
    delete e;
    return;
  }
  // A new name becomes a variable holding null before its right side is evaluated, so "x := x"
  // meets a variable and not an undefined name.
  if (!entry) install(symbol, new VarInfo(symbol, GBdd::null()));
  GBdd f = eval(e);
  delete e;
  // Read from the table again rather than kept across the evaluation.
  VarInfo* var = lookup(symbol)->is_var();
  // Stored only after the evaluation, so "x := x or a" reads the old value of x.
  var->diagram = f;
  // With echo off the value is stored all the same; just the printing is skipped.
  if (noecho_) return;
  std::printf("%s := ", text);
  if (f.is_null()) {
    std::printf("null\n");
  } else {
    print_result(f);
  }
}

// Takes over the body, which is stored unevaluated, or deletes it when the name is refused. Only a
// user function may be replaced, and the new one may have another arity.
void BddInterpret::define_function(int symbol, std::vector<int> formals, CalcExp* body) {
  IdentInfo* entry = lookup(symbol);
  char const* text = name(symbol);
  if (entry) {
    if (UsrFuncInfo* old = entry->is_usr_func()) {
      delete old;
      remove(symbol);
    } else {
      std::printf("can't add function \"%s\", ident already used\n", text);
      delete body;
      return;
    }
  }
  UsrFuncInfo* f = new UsrFuncInfo(symbol, std::move(formals), body);
  install(symbol, f);
  // The arity is read from the new entry because formals has been moved from.
  std::printf("--new function: %s, arity: %d\n", text, f->arity);
}

}  // namespace halvic
