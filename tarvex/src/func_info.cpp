// Function and procedure records.
#include "kettar/int_list.h"
#include "kettar/pty_stream.h"
#include "kettar/symbol_table.h"
#include "tarvex/decl.h"

// Records a function's mode, types and parameter lists, keeping the pointers as given, and writes
// either list through one shared routine.
FuncInfo::FuncInfo(FuncMode mode, int unsafe, EcType* inputs_type, EcType* outputs_type,
                   IntList* inputs, IntList* outputs)
    : mode_(mode),
      unsafe_(unsafe),
      usr_def_index_(0),
      inputs_type_(inputs_type),
      outputs_type_(outputs_type),
      inputs_(inputs),
      outputs_(outputs) {}

void FuncInfo::print_params(IntList* params, SymbolTable* symbols, PtyStream* out) {
  IntIterator it(params);
  int first = 1;
  // The list alternates name and type symbols, and a zero name ends it. Names a and b of type int
  // give "a : int; b : int"; a zero type leaves nothing after the colon.
  for (int name = it(); name; name = it()) {
    int type = it();
    if (!first) out->put("; ");
    first = 0;
    out->put("%s", (*symbols)[name]);
    out->put(" : ");
    if (type) out->put("%s", (*symbols)[type]);
  }
}

void FuncInfo::print_inputs(SymbolTable* symbols, PtyStream* out) {
  print_params(inputs_, symbols, out);
}

void FuncInfo::print_outputs(SymbolTable* symbols, PtyStream* out) {
  print_params(outputs_, symbols, out);
}
