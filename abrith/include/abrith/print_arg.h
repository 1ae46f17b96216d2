// The Tcl command "print_arg", which prints the variables argc and argv.
#ifndef ABRITH_PRINT_ARG_H
#define ABRITH_PRINT_ARG_H

#include <tcl.h>

// Registers "print_arg"; always 0.
int print_arg_Init(Tcl_Interp* interp);

#endif
