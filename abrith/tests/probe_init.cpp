// A second extension carrying its own copy of the timer code and running the
// installation check as it loads, the way the simulator and the editor do.
#include <tcl.h>

#include "abrith/init_script.h"
#include "abrith/time_handler.h"

extern "C" int Ormelprobe_Init(Tcl_Interp* interp) {
  if (Tcl_InitStubs(interp, "8.6", 0) == nullptr) return TCL_ERROR;
  if (Tcl_PkgProvideEx(interp, "Abrith", "1.0", nullptr) == TCL_ERROR) return TCL_ERROR;
  if (Tcl_InitOrmel(interp) != TCL_OK) return TCL_ERROR;
  return TimeHandler_Init(interp) == 0 ? TCL_OK : TCL_ERROR;
}
