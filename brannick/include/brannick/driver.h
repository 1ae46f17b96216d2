// The two roads that main chooses between once the options are parsed.
#ifndef BRANNICK_DRIVER_H
#define BRANNICK_DRIVER_H

class SymbolTable;
class brannickArgs;

// Compiles options->infname() into an oc file.
void compile(brannickArgs* options, SymbolTable* table);
// Runs the test mode named by options->debug_mode().
void debug_run(brannickArgs* options);

#endif
