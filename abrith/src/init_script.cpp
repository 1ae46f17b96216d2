/*
 * Evaluates a script that fails when ORMEL_INSTALL is unset or names no existing path; it sets the
 * global ormel_install before the path check, so that variable stays set after the second failure.
 */
#include "abrith/init_script.h"

char const orxInitScript[] =
    "proc ormelSetTclLib {} {\n"
    "    global env ormel_install\n"
    "    if {![info exists env(ORMEL_INSTALL)]} {\n"
    "        error \"INSTALLATION PROBLEM:\\n==> environment variable ORMEL_INSTALL not defined\\n\"\n"
    "    }\n"
    "    set ormel_install $env(ORMEL_INSTALL)\n"
    "    if {![file exists $ormel_install]} {\n"
    "        error \"INSTALLATION PROBLEM:\\n==> can't access $ormel_install\"\n"
    "    }\n"
    "    return {}\n"
    "}\n"
    "ormelSetTclLib\n";

int Tcl_InitOrmel(Tcl_Interp* interp) { return Tcl_Eval(interp, orxInitScript); }
