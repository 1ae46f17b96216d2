// Entry of the prandel extension, which Tcl's "load" finds by this name.
#include <tcl.h>
#include <tk.h>

#include "abrith/init_script.h"
#include "abrith/time_handler.h"
#include "prandel/prandel.h"

extern "C" int Prandel_Init(Tcl_Interp* interp) {
  if (Tcl_InitStubs(interp, "8.6", 0) == nullptr) return TCL_ERROR;
  if (Tk_InitStubs(interp, "8.6", 0) == nullptr) return TCL_ERROR;
  if (Tcl_PkgProvideEx(interp, "Abrith", "1.0", nullptr) == TCL_ERROR) return TCL_ERROR;
  if (Tcl_InitOrmel(interp) == TCL_ERROR) return TCL_ERROR;
  if (TimeHandler_Init(interp) != 0) return TCL_ERROR;
  if (prandel::run_prandel_Init(interp) != 0) return TCL_ERROR;
  return TCL_OK;
}
