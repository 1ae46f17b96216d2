/*
 * Gives the RPExe operations default bodies that print a message and end the process, so a derived
 * class that leaves one out fails at the first call to it.
 */
#include "ombrin/rp_exe.h"

#include <cstdio>
#include <cstdlib>

// Must never return: the functions below that have a result contain no return statement and rely
// on exit() here.
void RPExe::Error(char const* msg) {
  fputs(msg, stderr);
  exit(1);
}

static char const ONLY_VIRTUAL[] = "RPExe only virtual";

char const* RPExe::name() { Error(ONLY_VIRTUAL); }
int RPExe::nb_inputs() { Error(ONLY_VIRTUAL); }
char const* RPExe::input_ident(int) { Error(ONLY_VIRTUAL); }
char const* RPExe::input_type(int) { Error(ONLY_VIRTUAL); }
int RPExe::nb_outputs() { Error(ONLY_VIRTUAL); }
char const* RPExe::output_ident(int) { Error(ONLY_VIRTUAL); }
char const* RPExe::output_type(int) { Error(ONLY_VIRTUAL); }
void* RPExe::input_loc(int) { Error(ONLY_VIRTUAL); }
void* RPExe::output_loc(int) { Error(ONLY_VIRTUAL); }
int RPExe::step() { Error(ONLY_VIRTUAL); }
int RPExe::output_status(int) { Error(ONLY_VIRTUAL); }
void RPExe::reset_history() { Error(ONLY_VIRTUAL); }
int RPExe::assert_status(int) { Error(ONLY_VIRTUAL); }
int RPExe::eval_outputs() { Error(ONLY_VIRTUAL); }
void RPExe::init_step() { Error("RPExe::init_step() not available for this instance"); }
void RPExe::end_step() { Error("RPExe::end_step() not available for this instance"); }
