// brannick: compiles one ec program into an oc automaton.
#include "brannick/brannick_args.h"
#include "brannick/driver.h"
#include "kettar/symbol_table.h"

int main(int argc, char** argv)
{
    SymbolTable* table = new SymbolTable();
    brannickArgs* options = new brannickArgs(argc, const_cast<const char**>(argv), table);
    if (options->debug_mode() != 0)
        debug_run(options);
    else if (options->infname() != nullptr)
        compile(options, table);
    else
        options->usage();
    return 0;
}
