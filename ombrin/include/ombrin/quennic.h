// The simulator object and its option object; "run_quennic" creates one
// per call and it lives until the process ends.
#ifndef OMBRIN_QUENNIC_H
#define OMBRIN_QUENNIC_H

#include <tcl.h>

#include "kettar/args.h"

// Holds the state that ties the command line, the reactive program and the panel together. A
// Quennic points to its arguments, executor and panel, and the step and reset functions get it
// back through an untyped client pointer. Both exe and panel start as null and quennic_step uses
// them without a test, so they have to be set before the first step.
class IOPanel;
class RPExe;
class SymbolTable;

class QuennicArgs : public ArgsMng {
 public:
  QuennicArgs(int argc, char** argv);
  ~QuennicArgs() override;
  void usage();
  int verbose() const { return verbose_flag; }
  int auto_step() const { return auto_step_flag; }
  int compose() const { return compose_flag; }

  static ArgToken const ARGS[];

  int verbose_flag = 0;
  char const* input_file = nullptr;
  int dbgtk_flag = 0;
  int save_panel_flag = 0;
  int auto_step_flag = 0;
  int compose_flag = 0;
  char* panel_file = nullptr;
};

class Quennic {
 public:
  Quennic(Tcl_Interp* interp, QuennicArgs* args);
  void init();
  char const* symbol(int s);
  void init_zorvik_with_ecfile(char const* name);
  void init_zorvik_with_drofile(char const* name);
  bool init_standard_panel();
  bool check_panel_coherence();
  void Error_panel_coherence(char const* reason);
  char const* search_file(char const* dir, char const* name);
  char const* check_assert_error(int k);
  char const* check_output_error(int j);

  // Answers are compared by address, so code that reports one has to return this very pointer, not
  // a copy of its text.
  static char const* const ABORT;
  static char const* const CONTINUE;
  static char const* const CLOSE;

  QuennicArgs* args;
  Tcl_Interp* interp;
  SymbolTable* symbols = nullptr;
  RPExe* exe = nullptr;
  char const* input_file = nullptr;
  IOPanel* panel = nullptr;
  char const* panel_file = nullptr;
  char message[1024] = {};
};

// Returns 0 for a completed step and 1 for an aborted one; client has to point to a Quennic.
int quennic_step(void* client);
int quennic_reset(void* client);
int run_quennic_Init(Tcl_Interp* interp);

extern "C" int Quennic_Init(Tcl_Interp* interp);

#endif
