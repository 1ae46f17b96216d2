// The installation check that quennic and prandel run while they are loaded.
#ifndef ABRITH_INIT_SCRIPT_H
#define ABRITH_INIT_SCRIPT_H

#include <tcl.h>

// Defines the procedure ormelSetTclLib and calls it once.
extern char const orxInitScript[];

// Evaluates orxInitScript; on TCL_ERROR the script's message is the result.
int Tcl_InitOrmel(Tcl_Interp* interp);

#endif
