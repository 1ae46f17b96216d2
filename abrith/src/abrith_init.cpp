// Entry of the abrith extension, which Tcl's "load" finds by this name.
#include <tcl.h>
#include <tk.h>

#include "abrith/print_arg.h"
#include "abrith/time_handler.h"

extern "C" int Abrith_Init(Tcl_Interp* interp) {
  if (Tcl_InitStubs(interp, "8.6", 0) == nullptr) return TCL_ERROR;
  if (Tk_InitStubs(interp, "8.6", 0) == nullptr) return TCL_ERROR;
  if (Tcl_PkgProvideEx(interp, "Abrith", "1.0", nullptr) == TCL_ERROR) return TCL_ERROR;
  if (TimeHandler_Init(interp) != 0) return TCL_ERROR;
  if (print_arg_Init(interp) != 0) return TCL_ERROR;
  return TCL_OK;
}
