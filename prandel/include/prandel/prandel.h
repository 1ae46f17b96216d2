// prandel's Tcl layer: the extension object of an interpreter and its
// program managers.
#ifndef PRANDEL_PRANDEL_H
#define PRANDEL_PRANDEL_H

#include <tcl.h>

#include <unordered_map>

#include "kettar/symbol_table.h"
#include "prandel/ec_prg.h"

namespace prandel {

// Declares the Tcl side of the program model: an extension object keeps a chain of managers, and
// each manager joins one EcPrg and its symbol table to a Tcl command. The operations share one
// signature, an operation name with a counted array of string parameters, so they can be picked by
// name. Expressions can cross into Tcl as numbered handles, which two maps translate in either
// direction.
class EcPrgVar;

class Prandel {
 public:
  explicit Prandel(Tcl_Interp* interp);
  Prandel(const Prandel&) = delete;
  Prandel& operator=(const Prandel&) = delete;

  int cmd_error(const char* command, const char* usage, ...);
  int error(const char* format, ...);
  void remove_ecprg(EcPrgVar* manager);

  Tcl_Interp* interp;
  Tcl_Obj* sigint_script;
  // Head of the chain of managers, linked through EcPrgVar::next.
  EcPrgVar* ecprgs;
};

extern Prandel* LAST_PRANDEL;

class EcPrgVar {
 public:
  EcPrgVar(Prandel* owner, EcPrgVar* next);
  ~EcPrgVar();
  EcPrgVar(const EcPrgVar&) = delete;
  EcPrgVar& operator=(const EcPrgVar&) = delete;

  void reset();
  EcPrgVar* remove(EcPrgVar* manager);
  int call_error(const char* format, ...);
  const char* command_name() const;
  int built_new_ident(const char* prefix);

  int init(const char* op, int n, const char** params);
  int load(const char* op, int n, const char** params);
  int dump(const char* op, int n, const char** params);
  int profile(const char* op, int n, const char** params);
  int nbelts(const char* op, int n, const char** params);
  int varname(const char* op, int n, const char** params);
  int vartype(const char* op, int n, const char** params);
  int addvar(const char* op, int n, const char** params);
  int funcdecl(const char* op, int n, const char** params);
  int addfunc(const char* op, int n, const char** params);
  int build_exp(const char* op, int n, const char** params);
  int equation(const char* op, int n, const char** params);
  int exp_type(const char* op, int n, const char** params);

  const char* exp2string(Exp* e);
  Exp* string2exp(const char* text);

  SymbolTable* handles;
  EcPrgVar* next;
  EcPrg* prg;
  // EcPrg keeps a bare pointer to its table and does not free it, so the table has to live at
  // least as long as prg.
  SymbolTable* symbols;
  Tcl_Command command;
  Prandel* owner;
  int ident_counter;
  // The handles of the current program, both ways.
  std::unordered_map<Exp*, unsigned long> handle_numbers;
  // Must change together with handle_numbers. Both hold bare node pointers, which are invalid once
  // the program that owns the nodes is deleted.
  std::unordered_map<unsigned long, Exp*> handled_exps;

 private:
  int no_program(const char* op);
  int ok_symbol(int symbol);
  int element(const char* op, int n, const char** params, int* symbol);
  void install(EcPrg* program, SymbolTable* table);
  void trace_counts();
  Exp* expression(const char* op, const char* text, int handle_first);
};

int monatoi(const char* text, int* value);
int run_prandel_Init(Tcl_Interp* interp);

// Has the shape of a Tcl string command procedure: the first argument is the client data
// registered with the command.
int ECPRG_call(ClientData manager, Tcl_Interp* interp, int argc, const char** argv);
void ECPRG_delete(ClientData manager);

}  // namespace prandel

// C linkage keeps the name unmangled, because Tcl's load command finds the entry point by its
// name, ending in _Init.
extern "C" int Prandel_Init(Tcl_Interp* interp);

#endif
