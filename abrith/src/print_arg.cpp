/*
 * Prints the interpreter's argc and argv variables to standard output through a handler that reads
 * both afresh on each call and keeps no state.
 */
#include "abrith/print_arg.h"

#include <cstdio>
#include <cstdlib>

namespace {

int print_arg_handler(ClientData, Tcl_Interp* interp, int, char const**) {
  // A missing argc counts as 0; a missing or malformed argv as an empty list.
  char const* count_text = Tcl_GetVar(interp, "argc", 0);
  int const count = count_text != nullptr ? std::atoi(count_text) : 0;
  int size = 0;
  char const** words = nullptr;
  if (count > 0) {
    char const* list_text = Tcl_GetVar(interp, "argv", 0);
    if (list_text == nullptr || Tcl_SplitList(nullptr, list_text, &size, &words) != TCL_OK) {
      size = 0;
      words = nullptr;
    }
  }
  std::printf("argc=%d\n", count);
  // Both bounds are needed: with argc 3 and a two-word argv, only argv[0] and argv[1] are printed.
  for (int i = 0; i < count && i < size; ++i) std::printf("argv[%d]=%s\n", i, words[i]);
  std::fflush(stdout);
  // Tcl_SplitList puts the pointers and their strings in one block, so one call frees both.
  if (words != nullptr) Tcl_Free(reinterpret_cast<char*>(words));
  Tcl_ResetResult(interp);
  return TCL_OK;
}

}  // namespace

int print_arg_Init(Tcl_Interp* interp) {
  Tcl_CreateCommand(interp, "print_arg", print_arg_handler, nullptr, nullptr);
  return 0;
}
