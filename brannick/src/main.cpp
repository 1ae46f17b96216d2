// brannick: compiles one ec program into an oc automaton.
#include "brannick/brannick_args.h"
#include "brannick/driver.h"
#include "kettar/stack_room.h"
#include "kettar/symbol_table.h"

int main(int argc, char** argv)
{
    SymbolTable* table = new SymbolTable();
    brannickArgs* options = new brannickArgs(argc, const_cast<const char**>(argv), table);
    // The walks over a program recurse along its expressions and chains of
    // definitions, which an ec file can make hundreds of thousands long.
    if (options->debug_mode() != 0)
        run_on_wide_stack([&] { debug_run(options); });
    else if (options->infname() != nullptr)
        run_on_wide_stack([&] { compile(options, table); });
    else
        options->usage();
    return 0;
}
