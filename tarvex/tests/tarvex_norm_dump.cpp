// Test driver of the normal form, the minimisation and the program
// interface: reads one ec file and prints its normal forms, its classes or
// its interface with the controls found by the control analysis.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "kettar/errors.h"
#include "kettar/int_list.h"
#include "kettar/pty_stream.h"
#include "kettar/symbol_table.h"
#include "tarvex/ec_parse.h"
#include "tarvex/net_interface.h"
#include "tarvex/norm_net.h"

// Networks are never freed by design.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

namespace {

// Hands back 64 instead of exiting, so main can return the call directly.
int usage() {
  std::fprintf(stderr,
               "usage: tarvex_norm_dump -norm|-classes|-iface [-mode n] [-nomin] [-bool] "
               "[-init] [-v] file\n");
  return 64;
}

void print_section(PtyStream& out, char const* title) {
  out.put("%s", title);
  out.cr();
}

// Walks the interface by index, section by section, and prints that index first on each line. The
// control flags it shows are those left by find_control, which main therefore calls beforehand.
void print_interface(NetInterface& iface) {
  PtyStream out(200);
  // A zero name means the node has none: the line is then "node " with nothing after it, and
  // symbol is not called with 0.
  out.put("node %s", iface.name() ? iface.symbol(iface.name()) : "");
  out.cr();
  print_section(out, "inputs :");
  for (int i = 0; i < iface.nb_inputs(); i++) {
    out.put("  %d %s", i, iface.symbol(iface.input_ident(i)));
    out.cr();
  }
  print_section(out, "outputs :");
  for (int i = 0; i < iface.nb_outputs(); i++) {
    Exp* e = iface.output(i);
    out.put("  %d %s = ", i, iface.symbol(iface.output_ident(i)));
    iface.print_exp_def(&out, e);
    // Both flags are asked of the defining expression, not of the identifier, so they tell how the
    // interface classes that expression wherever it is listed.
    out.put("  [output %d local %d]", iface.is_output(e), iface.is_local(e));
    out.cr();
  }
  print_section(out, "locals :");
  for (int i = 0; i < iface.nb_locals(); i++) {
    Exp* e = iface.local(i);
    out.put("  %d %s = ", i, iface.symbol(iface.local_ident(i)));
    iface.print_exp_def(&out, e);
    out.cr();
  }
  print_section(out, "assertions :");
  for (int i = 0; i < iface.nb_assertions(); i++) {
    out.put("  %d ", i);
    iface.print_exp_def(&out, iface.assertion(i));
    out.cr();
  }
  print_section(out, "conditions :");
  for (int i = 0; i < iface.nb_conditions(); i++) {
    Exp* e = iface.condition(i);
    out.put("  %d control %d : ", i, iface.is_control(e));
    iface.print_exp(&out, e);
    out.cr();
  }
  print_section(out, "statevars :");
  for (int i = 0; i < iface.nb_statevars(); i++) {
    Exp* e = iface.statevar(i);
    out.put("  %d control %d : ", i, iface.is_control(e));
    iface.print_exp(&out, e);
    out.cr();
  }
}

}  // namespace

// The listings are written with printf: a full disk or a closed pipe shows
// only when the standard output is flushed.
static int finish() {
  PtyStream::of_stdout()->flush();
  return 0;
}

// Options and the path may come in any order, and of several mode options the last one wins.
int main(int argc, char** argv) {
  char const* mode = nullptr;
  char const* path = nullptr;
  int min_mode = 0;
  int no_min = 0;
  int bool_opt = 0;
  int add_init = 0;
  for (int i = 1; i < argc; i++) {
    char const* a = argv[i];
    if (!std::strcmp(a, "-norm") || !std::strcmp(a, "-classes") || !std::strcmp(a, "-iface")) {
      mode = a;
    } else if (!std::strcmp(a, "-mode") && i + 1 < argc) {
      // The increment consumes the number so that it isn't taken for the path. A final "-mode"
      // with nothing after it fails the bound test and ends in usage; text that isn't a number
      // reads as 0.
      min_mode = std::atoi(argv[++i]);
    } else if (!std::strcmp(a, "-nomin")) {
      // Two variables because the interface takes no_min while NormNet takes min_mode. A later
      // "-mode 1" replaces the 3 but leaves no_min set.
      no_min = 1;
      min_mode = 3;
    } else if (!std::strcmp(a, "-bool")) {
      bool_opt = 1;
    } else if (!std::strcmp(a, "-init")) {
      add_init = 1;
    } else if (!std::strcmp(a, "-v")) {
      set_verbose_mode();
    } else if (a[0] == '-' || path) {
      // Reached by an unknown option or by a second path.
      return usage();
    } else {
      path = a;
    }
  }
  if (!mode || !path) return usage();

  if (!std::strcmp(mode, "-iface")) {
    // The interface is built from the path itself, so this branch makes no symbol table or net
    // here, and "-mode" has no effect on it.
    NetInterface iface(path, no_min, bool_opt);
    iface.find_control(add_init);
    print_interface(iface);
    return finish();
  }
  SymbolTable* symbols = new SymbolTable;
  NormNet* net = new NormNet(symbols, static_cast<MinimizeMode>(min_mode), bool_opt);
  int result = EcParse(net, symbols, path);
  // A failed read becomes the exit status, before anything is normalised or listed.
  if (result != 0) return result;
  if (!std::strcmp(mode, "-norm")) {
    net->normalise();
    net->print();
  } else {
    // Unlike the branch above, this one goes through build, with no separate call to normalise.
    net->build();
    net->print_classes();
  }
  return finish();
}
