// A program manager: one Tcl command holding one editable ec program.
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "kettar/errors.h"
#include "kettar/output_file.h"
#include "kettar/pty_stream.h"
#include "prandel/prandel.h"

namespace prandel {

// Turns the words of a Tcl command into queries and edits on a program held in memory. ECPRG_call
// picks a method by operation word, and the method leaves its answer or an error message in the
// interpreter. init or load must come first, since the other operations refuse to run while prg is
// null. Both hand a fresh program and its symbol table to install, which drops the old pair along
// with its expression handles. Expressions travel through scripts as handle texts, which
// exp2string gives out and string2exp maps back. ECPRG_delete unlinks the manager and frees it.
EcPrgVar::EcPrgVar(Prandel* o, EcPrgVar* n)
    : handles(new SymbolTable()), next(n), prg(nullptr), symbols(nullptr), command(nullptr),
      owner(o), ident_counter(0) {}

// The manager owns the program and both tables, so the program goes before the symbol table it was
// built on. next and owner are only links and are left alone.
EcPrgVar::~EcPrgVar() {
  delete prg;
  delete symbols;
  delete handles;
}

// Back to the state of a new manager: no program, but an empty handle table, so handles can be
// searched at any time while symbols is null until install. Both maps must be emptied here because
// they hold bare pointers to expressions of the program just deleted.
void EcPrgVar::reset() {
  delete prg;
  delete symbols;
  delete handles;
  prg = nullptr;
  symbols = nullptr;
  handles = new SymbolTable();
  handle_numbers.clear();
  handled_exps.clear();
  ident_counter = 0;
}

// Called on the head of the list, it returns the head to use from then on, which the caller must
// store. In A, B, C, removing A returns B, while removing B links A to C and returns A. A manager
// that is not in the list changes nothing. The unlinked manager is not deleted and its next still
// points into the list.
EcPrgVar* EcPrgVar::remove(EcPrgVar* manager) {
  if (this == manager) return next;
  for (EcPrgVar* m = this; m->next != nullptr; m = m->next)
    if (m->next == manager) {
      m->next = manager->next;
      break;
    }
  return this;
}

// Asks Tcl each time instead of keeping a copy, so messages follow a command that was renamed. The
// empty text covers a manager whose command or interpreter is not set.
const char* EcPrgVar::command_name() const {
  if (command == nullptr || owner->interp == nullptr) return "";
  return Tcl_GetCommandName(owner->interp, command);
}

// Counts up until the name is free in the symbol table. With prefix _XX and a loaded program that
// already uses _XX1, the first result is _XX2. The counter restarts with each program, so it is
// the search, not the counter, that keeps names distinct. symbols must be set.
int EcPrgVar::built_new_ident(const char* prefix) {
  std::string name;
  do {
    name = prefix + std::to_string(++ident_counter);
  } while (symbols->find("%s", name.c_str()) > 0);
  return symbols->add("%s", name.c_str());
}

int EcPrgVar::no_program(const char* op) { return call_error("%s %s: no file loaded", command_name(), op); }

// Reads prg without a check, so call it only after install.
void EcPrgVar::trace_counts() {
  Verbose(2, "=> node %s\n", prg->name() > 0 ? prg->symbol(prg->name()) : "");
  Verbose(2, "=> %d inputs\n", prg->nb_inputs());
  Verbose(2, "=> %d outputs\n", prg->nb_outputs());
  Verbose(2, "=> %d locals\n", prg->nb_locals());
  Verbose(2, "=> %d assertions\n", prg->nb_asserts());
}

// Takes ownership of both arguments. They must belong together, the program having been built on
// this very table, because the other methods look names up in symbols and pass the numbers to prg.
void EcPrgVar::install(EcPrg* program, SymbolTable* table) {
  reset();
  prg = program;
  symbols = table;
}

int EcPrgVar::init(const char* op, int n, const char** params) {
  if (n > 1) return call_error("usage: %s %s [<node-name>]", command_name(), op);
  // Without a parameter the node takes the name of the Tcl command itself.
  std::string node = n == 1 ? params[0] : command_name();
  SymbolTable* table = new SymbolTable();
  install(new EcPrg(table), table);
  prg->def_name(symbols->add("%s", node.c_str()));
  Verbose(2, "%s initialized\n", command_name());
  trace_counts();
  Tcl_ResetResult(owner->interp);
  return TCL_OK;
}

int EcPrgVar::load(const char* op, int n, const char** params) {
  if (n != 1) return call_error("usage: %s %s <ec-file-name>", command_name(), op);
  const char* name = params[0];
  FILE* f = nullptr;
  std::string text;  // what was read from a channel
  // load and loadch share this method and differ only in where the text comes from: a file opened
  // by name, or a Tcl channel read to its end into memory. Either way the parser gets a FILE. The
  // channel stays open for the script.
  if (strcmp(op, "load") == 0) {
    f = fopen(name, "r");
    if (f == nullptr) return call_error("%s: can't open file '%s'", op, name);
  } else {
    int mode = 0;
    Tcl_Channel channel = Tcl_GetChannel(owner->interp, name, &mode);
    if (channel == nullptr) return call_error("%s: invalid channel '%s'", op, name);
    if ((mode & TCL_READABLE) == 0) return call_error("%s: channel '%s' is unreadable", op, name);
    // Read through Tcl, from where the script left the channel: what Tcl
    // has buffered is not on the descriptor any more, and a channel made
    // by a script has no descriptor at all.
    char buffer[8192];
    int got;
    while ((got = Tcl_Read(channel, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(got));
    if (got < 0) return call_error("%s: can't open file des. of channel '%s'", op, name);
    // fmemopen may refuse a size of zero, so an empty channel gets a one-byte buffer whose byte is
    // then read away. The parser meets the end of input at once, as with an empty file. For other
    // input the stream reads straight from the storage of text, which must stay unchanged until
    // fclose.
    static char empty[1];
    f = text.empty() ? fmemopen(empty, 1, "r") : fmemopen(&text[0], text.size(), "r");
    if (f != nullptr && text.empty()) fgetc(f);  // at its end at once
    if (f == nullptr) return call_error("%s: can't open file des. of channel '%s'", op, name);
  }
  Verbose(1, "loading %s ....\n", name);
  // Parsing fills a fresh pair that is installed only on success. After a syntax error or an empty
  // file the manager still has its former program, and the handles to it still work.
  SymbolTable* table = new SymbolTable();
  EcPrg* program = new EcPrg(table);
  int status = EcParseFile(program, table, f);
  fclose(f);
  // A parse can succeed without finding a node, which leaves the program name at 0. That is
  // refused too, with its own message.
  if (status != 0 || program->name() == 0) {
    delete program;
    delete table;
    if (status != 0) return call_error("%s: syntax errors while parsing '%s'", op, name);
    return call_error("%s: can't load node ('%s' is empty)", op, name);
  }
  install(program, table);
  Verbose(2, "%s loaded\n", name);
  trace_counts();
  Tcl_ResetResult(owner->interp);
  return TCL_OK;
}

namespace {
// Takes the opened output, put in place when the stream is destroyed.
class DumpStream : public PtyStream {
 public:
  explicit DumpStream(OutputFile* output) : PtyStream(output, 80, false) {}
};
}  // namespace

int EcPrgVar::dump(const char* op, int n, const char** params) {
  if (n > 1) return call_error("usage: %s %s [<ec-file-name>]", command_name(), op);
  if (prg == nullptr) return no_program(op);
  // A named file is written whole or not at all.
  OutputFile* output = nullptr;
  if (n == 1) {
    output = new OutputFile;
    if (!output->open(params[0])) {
      // No stream has taken the output yet, so it is freed here. Once DumpStream has it, this
      // method must not delete it.
      delete output;
      return call_error("%s: can't open file '%s'", op, params[0]);
    }
  }
  Verbose(1, "--dumping in %s ....\n", n == 1 ? params[0] : "stdout");
  // The inner blocks matter: the stream is destroyed at the closing brace, so the output is
  // finished before the result is reset and the script goes on. After that, output is only
  // compared with null and not followed.
  if (output != nullptr) {
    DumpStream s(output);
    prg->print_orl(&s);
  } else {
    PtyStream s(stdout, 80);
    prg->print_orl(&s);
  }  // the stream puts a named file in place, flushes the standard output
  if (output == nullptr) fflush(stdout);
  Tcl_ResetResult(owner->interp);
  return TCL_OK;
}

namespace {

void set_result(Tcl_Interp* interp, const char* text) { Tcl_SetObjResult(interp, Tcl_NewStringObj(text, -1)); }

// Null stands for a missing or unnamed type, and each caller puts its own text in its place: a
// question mark in profile, a longer marker in vartype and type_text.
const char* type_name(EcPrg* prg, EcType* t) {
  return t != nullptr && t->is_named() ? prg->symbol(t->name()) : nullptr;
}

}  // namespace

// Builds one line from the node name, the input types, a colon and the output types. A node f with
// inputs int and an unnamed type and output bool gives "f int ? : bool".
int EcPrgVar::profile(const char* op, int n, const char**) {
  if (n != 0) return call_error("%s %s: no parameter expected", command_name(), op);
  if (prg == nullptr) return no_program(op);
  std::string text = prg->name() > 0 ? prg->symbol(prg->name()) : "";
  for (const IntList* l = prg->input_list(); l != nullptr; l = l->tail()) {
    const char* t = type_name(prg, prg->type(l->head()));
    text += std::string(" ") + (t != nullptr ? t : "?");
  }
  text += " :";
  for (const IntList* l = prg->output_list(); l != nullptr; l = l->tail()) {
    const char* t = type_name(prg, prg->type(l->head()));
    text += std::string(" ") + (t != nullptr ? t : "?");
  }
  int symbol = symbols->add("%s", text.c_str());
  Verbose(2, "=> %s %s: %s\n", op, "", (*symbols)[symbol]);
  set_result(owner->interp, (*symbols)[symbol]);
  return TCL_OK;
}

int EcPrgVar::nbelts(const char* op, int n, const char**) {
  if (n != 0) return call_error("%s %s: no parameter expected", command_name(), op);
  if (prg == nullptr) return no_program(op);
  int count = 0;
  // The operation word selects the count. A word added to the table in ECPRG_call without a line
  // here would answer 0.
  if (strcmp(op, "nb-ins") == 0) count = prg->nb_inputs();
  if (strcmp(op, "nb-outs") == 0) count = prg->nb_outputs();
  if (strcmp(op, "nb-locs") == 0) count = prg->nb_locals();
  if (strcmp(op, "nb-asts") == 0) count = prg->nb_asserts();
  if (strcmp(op, "nb-funcs") == 0) count = prg->nb_u_funcs();
  int symbol = symbols->add("%d", count);
  Verbose(2, "=> %s : %d\n", op, count);
  set_result(owner->interp, (*symbols)[symbol]);
  return TCL_OK;
}

// Common front end of varname, vartype and funcdecl: checks the parameter and the program, then
// stores the symbol number of the chosen element. On failure the message is already set, so
// callers just return TCL_ERROR.
int EcPrgVar::element(const char* op, int n, const char** params, int* symbol) {
  if (n != 1) return call_error("usage: %s %s <index>", command_name(), op);
  if (prg == nullptr) return no_program(op);
  int index = 0;
  if (monatoi(params[0], &index) != 0) return call_error("usage: %s %s <index>", command_name(), op);
  // The first letter of the operation word picks the list: in-name reads inputs, out-type outputs,
  // loc-type locals, and what remains, func-decl, the user functions.
  IntList* list = op[0] == 'i' ? prg->input_list() : op[0] == 'o' ? prg->output_list()
                : op[0] == 'l' ? prg->local_list() : prg->usr_func_list();
  // Negative indexes are stopped before extract sees them; an index past the end is reported by
  // extract through a nonzero return.
  if (index < 0 || IntList::extract(list, index, symbol) != 0)
    return call_error("%s %s : index out of bounds", command_name(), op);
  return TCL_OK;
}

int EcPrgVar::varname(const char* op, int n, const char** params) {
  int symbol = 0;
  if (element(op, n, params, &symbol) != TCL_OK) return TCL_ERROR;
  Verbose(2, "=> %s %s: %s\n", op, params[0], prg->symbol(symbol));
  set_result(owner->interp, prg->symbol(symbol));
  return TCL_OK;
}

int EcPrgVar::vartype(const char* op, int n, const char** params) {
  int symbol = 0;
  if (element(op, n, params, &symbol) != TCL_OK) return TCL_ERROR;
  const char* t = type_name(prg, prg->type(symbol));
  if (t == nullptr) t = "<unamed-type>";
  Verbose(2, "=> %s %s: %s\n", op, params[0], t);
  set_result(owner->interp, t);
  return TCL_OK;
}

// Symbol numbers start above 0, so 0 or less means that the text is not in the table.
int EcPrgVar::ok_symbol(int symbol) { return symbol > 0; }

int EcPrgVar::addvar(const char* op, int n, const char** params) {
  if (n != 1 && n != 2) return call_error("usage: %s %s <type-name> [<var-name>]", command_name(), op);
  if (prg == nullptr) return no_program(op);
  // The text must be known as a symbol and also name a type. A variable name passes the first test
  // but not the second.
  int type_symbol = symbols->find("%s", params[0]);
  EcType* type = ok_symbol(type_symbol) ? prg->get_named_type(type_symbol) : nullptr;
  if (type == nullptr) return call_error("%s %s : unknown type '%s'", command_name(), op, params[0]);
  int name = 0;
  if (n == 2) {
    // The name is written into the program text by dump.
    if (!is_ec_identifier(params[1]))
      return call_error("%s %s : bad identifier '%s'", command_name(), op, params[1]);
    // Types, variables and functions share one symbol table, so any text already in it is refused.
    // "add-in int int" fails here because int was just found as the type.
    if (ok_symbol(symbols->find("%s", params[1])))
      return call_error("%s %s : already used identifier '%s'", command_name(), op, params[1]);
    name = symbols->add("%s", params[1]);
  } else {
    name = built_new_ident("_XX");
  }
  // The fifth character tells add-in, add-out and add-loc apart. The new variable runs on the base
  // clock.
  if (op[4] == 'i') prg->add_input(name, type, prg->base_clock());
  if (op[4] == 'o') prg->add_output(name, type, prg->base_clock());
  if (op[4] == 'l') prg->add_local(name, type, prg->base_clock());
  Verbose(2, "=> %s %s : %s\n", op, prg->symbol(name), params[0]);
  set_result(owner->interp, prg->symbol(name));
  return TCL_OK;
}

int EcPrgVar::funcdecl(const char* op, int n, const char** params) {
  int symbol = 0;
  if (element(op, n, params, &symbol) != TCL_OK) return TCL_ERROR;
  FuncInfo* f = prg->get_func_info(symbol);
  if (f == nullptr) return call_error("%s %s : unknown function '%s'", command_name(), op, prg->symbol(symbol));
  std::string text = prg->symbol(symbol);
  // By position, not by type: both sides may be the same interned type.
  EcType* sides[] = {f->inputs_type(), f->outputs_type()};
  for (int side = 0; side < 2; side++) {
    EcType* t = sides[side];
    if (side == 1) text += " :";
    if (t == nullptr) continue;
    // A tuple contributes the name of each member, another type its single name, and a null side
    // nothing, though the colon is still written. A function f from int and bool to int reads "f
    // int bool : int".
    if (t->is_tuple()) {
      for (const IntList* l = t->name_list(); l != nullptr; l = l->tail())
        text += std::string(" ") + prg->symbol(l->head());
    } else {
      text += std::string(" ") + prg->symbol(t->name());
    }
  }
  int result = symbols->add("%s", text.c_str());
  Verbose(2, "=> %s %s: %s\n", op, params[0], (*symbols)[result]);
  set_result(owner->interp, (*symbols)[result]);
  return TCL_OK;
}

int EcPrgVar::addfunc(const char* op, int n, const char** params) {
  // Four is the shortest valid call: name, one input type, colon, one output type.
  if (n < 4) return call_error("usage: %s %s <name> <type>+ : <type>+", command_name(), op);
  if (prg == nullptr) return no_program(op);
  if (!is_ec_identifier(params[0]))
    return call_error("%s %s : bad identifier '%s'", command_name(), op, params[0]);
  if (ok_symbol(symbols->find("%s", params[0])))
    return call_error("%s %s : already used identifier '%s'", command_name(), op, params[0]);
  int name = symbols->add("%s", params[0]);
  IntList* inputs = nullptr;
  IntList* outputs = nullptr;
  int colon = 0;
  // Frees whatever both lists hold at the time of the call, as it captures them by reference.
  // Every early return after the first append must go through it.
  auto discard = [&]() {
    for (IntList* l : {inputs, outputs})
      while (l != nullptr) {
        IntList* following = l->tail();
        delete l;
        l = following;
      }
  };
  for (int i = 1; i < n; i++) {
    // Only the first colon separates inputs from outputs. A second one is looked up as a type name
    // and rejected there.
    if (!colon && strcmp(params[i], ":") == 0) {
      colon = 1;
      continue;
    }
    int t = symbols->find("%s", params[i]);
    EcType* type = ok_symbol(t) ? prg->get_named_type(t) : nullptr;
    if (type == nullptr) {
      discard();
      return call_error("%s %s : unknown type '%s'", command_name(), op, params[i]);
    }
    append_list(colon ? outputs : inputs, t);
  }
  if (!colon || inputs == nullptr || outputs == nullptr) {
    discard();
    return call_error("usage: %s %s <name> <type>+ : <type>+", command_name(), op);
  }
  if (outputs->length() > 1) {
    discard();
    return call_error("Sorry, functions outputing tuples are not implemented");
  }
  // The input list now belongs to the program, so inputs is cleared to keep discard from freeing
  // it. The output list stays ours: its single type is read first, then discard frees it.
  EcType* in = prg->define_type(inputs);  // takes the list
  inputs = nullptr;
  EcType* out = prg->get_named_type(outputs->head());
  discard();
  prg->add_usr_func(name, in, out, nullptr, nullptr);
  Verbose(2, "=> %s %s \n", op, prg->symbol(name));
  set_result(owner->interp, prg->symbol(name));
  return TCL_OK;
}

namespace {

// Handle numbers are never given twice in the process, so a handle of a
// replaced program or of another manager can never name an expression of
// this one, as an address of a freed expression could.
unsigned long last_handle_number = 0;

// The number of a text of the handle form that some manager handed out, or 0.
unsigned long issued_number(const char* text) {
  unsigned long number = 0;
  char rest = 0;
  // The trailing %c catches leftover text: "_exp1Fz" converts two items instead of one and is
  // refused. Numbers above the last one given out were never issued.
  if (sscanf(text, "_exp%lX%c", &number, &rest) != 1 || number == 0 || number > last_handle_number) return 0;
  char canonical[32];
  snprintf(canonical, sizeof canonical, "_exp%lX", number);
  // sscanf is lenient and reads "_exp1f", "_exp 1F" and "_exp0x1F" all as 31. Printing the number
  // back gives "_exp1F", and only that exact spelling counts as a handle.
  return strcmp(canonical, text) == 0 ? number : 0;
}

}  // namespace

// An expression keeps its handle for as long as the program is installed, so asking again gives
// the same text. Numbers are written in hexadecimal: the tenth is "_expA". Both maps must be
// filled together, one for each direction.
const char* EcPrgVar::exp2string(Exp* e) {
  auto known = handle_numbers.find(e);
  unsigned long number = 0;
  if (known != handle_numbers.end()) {
    number = known->second;
  } else {
    number = ++last_handle_number;
    handle_numbers[e] = number;
    handled_exps[number] = e;
  }
  int symbol = handles->add("_exp%lX", number);
  return (*handles)[symbol];
}

Exp* EcPrgVar::string2exp(const char* text) {
  // Only a text this manager handed out for its program names an expression.
  if (handles->find("%s", text) <= 0) return nullptr;
  // Handle numbers start at 1, so the 0 that issued_number returns for a foreign text is not a key
  // and the lookup ends in null.
  auto e = handled_exps.find(issued_number(text));
  return e != handled_exps.end() ? e->second : nullptr;
}

// Turns a parameter into an expression, or sets the error message and returns null. With
// handle_first the text is tried as a handle before it is parsed; build_exp passes 0 and always
// parses. The caller must have checked that prg is set.
Exp* EcPrgVar::expression(const char* op, const char* text, int handle_first) {
  Exp* e = handle_first ? string2exp(text) : nullptr;
  // A handle that was issued, but by another manager or for a replaced program, is an error of its
  // own. Parsing it as an identifier would only give a misleading message. A text of that form
  // with a number not yet issued does go to the parser.
  if (e == nullptr && handle_first && issued_number(text) != 0) {
    call_error("%s %s : handle '%s' names no expression of this program", command_name(), op, text);
    return nullptr;
  }
  if (e == nullptr) e = prg->exp_parse(text);
  if (e == nullptr) call_error("%s %s : %s", command_name(), op, prg->error_msg());
  return e;
}

namespace {

const char* type_text(EcPrg* prg, EcType* t) {
  const char* name = type_name(prg, t);
  return name != nullptr ? name : "<unamed-type>";
}

// print_exp does not look at the verbosity level, hence the test here. The flushes on both sides
// keep the expression between the opening and closing parts of the trace written by the callers.
void trace_exp(EcPrg* prg, Exp* e) {
  if (Verbose() < 2) return;
  fflush(stderr);
  prg->print_exp(e);
  fflush(stdout);
}

}  // namespace

int EcPrgVar::build_exp(const char* op, int n, const char** params) {
  if (n != 1) return call_error("usage: %s %s <ormel expression>", command_name(), op);
  if (prg == nullptr) return no_program(op);
  Exp* e = expression(op, params[0], 0);
  if (e == nullptr) return TCL_ERROR;
  const char* handle = exp2string(e);
  Verbose(2, "=> %s %s: %s {", op, params[0], handle);
  trace_exp(prg, e);
  Verbose(2, "} : %s\n", type_text(prg, prg->type(e)));
  set_result(owner->interp, handle);
  return TCL_OK;
}

int EcPrgVar::equation(const char* op, int n, const char** params) {
  if (n != 2) return call_error("usage: %s %s <var name> <ormel expression>", command_name(), op);
  if (prg == nullptr) return no_program(op);
  const char* name = params[0];
  int symbol = symbols->find("%s", name);
  if (symbol <= 0) return call_error("%s %s : undeclared identifier '%s'", command_name(), op, name);
  // A text can be in the symbol table without being a variable, such as the name of a type, so
  // finding the symbol is not enough.
  IdentInfo* ident = prg->get_ident_info(symbol);
  if (ident == nullptr) return call_error("%s %s : unexpected identifier '%s'", command_name(), op, name);
  if (ident->ident_mode() != OUTPUT && ident->ident_mode() != LOCAL)
    return call_error("%s %s : identifier '%s' is not output or local", command_name(), op, name);
  // One equation per variable: a second would silently replace the first.
  if (ident->ec_def() != nullptr)
    return call_error("%s %s : identifier '%s' already has an equation", command_name(), op, name);
  Exp* e = expression(op, params[1], 1);
  if (e == nullptr) return TCL_ERROR;
  EcType* t = prg->type(e);
  // Types are compared by address: two types match only if they are the same object, not if they
  // merely look alike. The check comes before define_variable, so a mismatch leaves the variable
  // without an equation.
  if (t != ident->type())
    return call_error("%s %s : bad type combination '%s = %s'", command_name(), op,
                      type_text(prg, ident->type()), type_text(prg, t));
  prg->define_variable(symbol, e);
  // The right side gets a handle even when it was given as plain text, so the script can use the
  // result in later calls.
  const char* handle = exp2string(e);
  Verbose(2, "=> %s %s %s = (", op, name, handle);
  trace_exp(prg, e);
  Verbose(2, ") : %s\n", type_text(prg, ident->type()));
  set_result(owner->interp, handle);
  return TCL_OK;
}

int EcPrgVar::exp_type(const char* op, int n, const char** params) {
  if (n != 1) return call_error("usage: %s %s <ormel expression>", command_name(), op);
  if (prg == nullptr) return no_program(op);
  Exp* e = expression(op, params[0], 1);
  if (e == nullptr) return TCL_ERROR;
  const char* t = type_text(prg, prg->type(e));
  Verbose(2, "=> %s %s : %s = (", op, params[0], t);
  trace_exp(prg, e);
  Verbose(2, ") : %s\n", t);
  set_result(owner->interp, t);
  return TCL_OK;
}

int ECPRG_call(ClientData data, Tcl_Interp*, int argc, const char** argv) {
  EcPrgVar* m = static_cast<EcPrgVar*>(data);
  Verbose(1, "call of : %s\n", m->command_name());
  if (argc < 2) return m->owner->cmd_error(argv[0], "<operation> [<param>*]");
  // The command name and operation word are cut off before the call. For "p add-in int x", argc is
  // 4, n is 2 and params[0] is "int".
  const char* op = argv[1];
  int n = argc - 2;
  const char** params = argv + 2;
  struct Operation {
    const char* word;
    int (EcPrgVar::*procedure)(const char*, int, const char**);
  };
  // Several words share one method, which then inspects the word again: load compares it whole,
  // element reads its first letter and addvar its fifth. A new or renamed word must fit those
  // tests as well as this table.
  static const Operation operations[] = {
      {"init", &EcPrgVar::init},         {"load", &EcPrgVar::load},
      {"loadch", &EcPrgVar::load},       {"dump", &EcPrgVar::dump},
      {"profile", &EcPrgVar::profile},   {"nb-ins", &EcPrgVar::nbelts},
      {"nb-outs", &EcPrgVar::nbelts},    {"nb-locs", &EcPrgVar::nbelts},
      {"nb-asts", &EcPrgVar::nbelts},    {"nb-funcs", &EcPrgVar::nbelts},
      {"in-name", &EcPrgVar::varname},   {"out-name", &EcPrgVar::varname},
      {"loc-name", &EcPrgVar::varname},  {"in-type", &EcPrgVar::vartype},
      {"out-type", &EcPrgVar::vartype},  {"loc-type", &EcPrgVar::vartype},
      {"add-in", &EcPrgVar::addvar},     {"add-out", &EcPrgVar::addvar},
      {"add-loc", &EcPrgVar::addvar},    {"func-decl", &EcPrgVar::funcdecl},
      {"add-func", &EcPrgVar::addfunc},  {"exp", &EcPrgVar::build_exp},
      {"eq", &EcPrgVar::equation},       {"exp-type", &EcPrgVar::exp_type},
  };
  for (const Operation& o : operations)
    if (strcmp(o.word, op) == 0) return (m->*o.procedure)(op, n, params);
  return m->call_error("unknown operation `%s'", op);
}

void ECPRG_delete(ClientData data) {
  EcPrgVar* m = static_cast<EcPrgVar*>(data);
  Verbose(1, "delete of : %s\n", m->command_name());
  // Unlinking comes before the delete, since it needs the manager and its next link intact. It
  // also keeps the trace below from walking over a manager about to be freed.
  m->owner->remove_ecprg(m);
  if (Verbose() >= 2) {
    Verbose(2, "current ecprg list :");
    for (EcPrgVar* o = m->owner->ecprgs; o != nullptr; o = o->next) Verbose(2, " %s", o->command_name());
    Verbose(2, "\n");
  }
  delete m;
}

}  // namespace prandel
