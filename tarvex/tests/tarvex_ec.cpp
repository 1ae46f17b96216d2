// Test driver of the ec reader and the writers: reads one ec file and prints
// its tokens, its Ormel text, its ec text or the inferred type and clock of
// every definition. The exit status is the reader's result.
#include <cstdio>
#include <cstring>

#include "kettar/int_list.h"
#include "kettar/pty_stream.h"
#include "kettar/symbol_table.h"
#include "tarvex/ec_parse.h"
#include "tarvex/net.h"

// Networks are never freed by design.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

namespace {

int usage() {
  std::fprintf(stderr, "usage: tarvex_ec -lex|-orl|-ec|-types|-exp file\n");
  return 64;
}

char const* type_name(Net& net, EcType* t) {
  static char buffer[1024];
  if (!t->is_tuple()) return net.symbol(t->name());
  buffer[0] = '\0';
  for (IntIterator it(t->name_list()); int s = it();) {
    if (buffer[0]) std::strncat(buffer, " * ", sizeof buffer - std::strlen(buffer) - 1);
    std::strncat(buffer, net.symbol(s), sizeof buffer - std::strlen(buffer) - 1);
  }
  return buffer;
}

void print_types(Net& net, IntList* list) {
  for (IntIterator it(list); int s = it();) {
    IdentInfo* info = net.get_ident_info(s);
    Exp* def = info->ec_def();
    if (!def) {
      std::printf("%s : undefined\n", net.symbol(s));
      continue;
    }
    // Start from the anonymous operands: the definition itself carries the
    // declared type and clock.
    for (int i = 0; i < def->arity(); ++i) {
      Exp* op = def->operand(i);
      std::printf("%s operand %d : %s on %s\n", net.symbol(s), i, type_name(net, net.type(op)),
                  net.symbol(net.clock(op)));
    }
    std::printf("%s : %s on %s\n", net.symbol(s), type_name(net, net.type(def)),
                net.symbol(net.clock(def)));
  }
}

}  // namespace

// The listings are written with printf: a full disk or a closed pipe shows
// only when the standard output is flushed.
static int finish() {
  PtyStream::of_stdout()->flush();
  return 0;
}

int main(int argc, char** argv) {
  if (argc != 3) return usage();
  char const* mode = argv[1];
  char const* path = argv[2];
  SymbolTable symbols;
  if (std::strcmp(mode, "-lex") == 0) {
    EcLexTest(&symbols, path);
    return finish();
  }
  Net* net = new Net(&symbols);
  int result = EcParse(net, &symbols, path);
  if (result != 0) return result;
  if (std::strcmp(mode, "-orl") == 0) {
    net->print_orl();
    std::printf("\n");
  } else if (std::strcmp(mode, "-ec") == 0) {
    net->print_ec();
    std::printf("\n");
  } else if (std::strcmp(mode, "-types") == 0) {
    print_types(*net, net->output_list());
    print_types(*net, net->local_list());
    print_types(*net, net->assertion_list());
  } else if (std::strcmp(mode, "-exp") == 0) {
    PtyStream out(80);
    for (IntIterator it(net->output_list()); int s = it();) {
      Exp* def = net->get_ident_info(s)->ec_def();
      if (!def) continue;
      out.put("%s", net->symbol(s));
      out.put(" := ");
      net->print_exp_def(&out, def);
      out.cr();
    }
  } else {
    return usage();
  }
  return finish();
}
