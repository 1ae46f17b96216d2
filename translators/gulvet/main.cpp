// gulvet: the boolean part of an ec program as plain ba text, every boolean
// output an output of the automaton.
#include <cstdio>
#include <string>

#include "kettar/pty_stream.h"
#include "tarvex/net_interface.h"
#include "translators/ba_sections.h"
#include "translators/bool_printer.h"
#include "translators/frame.h"

namespace {

// The two arrays run in parallel and hold the boolean outputs alone, in output order. The count is
// not reset by write_plain_ba, which therefore expects to run once per process.
int nb_bool_outputs = 0;
int* bool_output_names = nullptr;
Exp** bool_outputs = nullptr;

// Starts an indented section; the caller must end the indentation, through close_section or with
// untab.
void open_section(PtyStream* out, char const* title) {
  out->put("%s", title);
  out->tab();
  out->cr();
}

}  // namespace

void write_plain_ba(NetInterface* net, char const* name) {
  // Without a name the text goes to a file named after the node, with ".ba" added.
  std::string file = name != nullptr ? name : std::string(net->symbol(net->name())) + ".ba";
  set_bool_family(&ba_family);
  the_writer.net = net;
  PtyStream* out = open_output(file.c_str());
  the_writer.out = out;

  write_state_section();
  write_input_section();

  // The key must be taken and the boolean outputs marked before collect_named_locals, which
  // selects its locals by this cone.
  the_writer.cone_key = take_a_key();
  int n_out = net->nb_outputs();
  bool_output_names = new int[n_out > 0 ? n_out : 1];
  bool_outputs = new Exp*[n_out > 0 ? n_out : 1];
  for (int i = 0; i < n_out; ++i) {
    Exp* e = net->output(i);
    if (!is_bool(net, e)) continue;
    bool_output_names[nb_bool_outputs] = net->output_ident(i);
    bool_outputs[nb_bool_outputs++] = e;
    mark_cone(e, the_writer.cone_key);
  }

  if (nb_bool_outputs > 0) {
    open_section(out, "outputs");
    for (int i = 0; i < nb_bool_outputs; ++i) {
      if (i > 0) out->put("%s", ", ");
      out->put("%s", net->symbol(bool_output_names[i]));
    }
    close_section(";");
  }

  collect_named_locals(0);
  // Runs after the named locals are collected, since their names are among those compared. The
  // limit is n_out because it bounds the net's own output indices: with an integer output 0 and a
  // boolean output 1, nb_bool_outputs is 1 and would leave output 1 out.
  check_name_clashes(1, 1, n_out);
  int nb_named = the_writer.nb_named_locals;
  int* named = the_writer.named_locals;
  if (nb_named > 0) {
    open_section(out, "locals");
    for (int m = 0; m < nb_named; ++m) {
      if (m > 0) out->put("%s", ", ");
      print_local_name(named[m]);
    }
    close_section(";");
  }

  write_initial_section();
  write_transition_section();

  if (nb_named > 0 || nb_bool_outputs > 0) {
    open_section(out, "definitions");
    for (int i = 0; i < nb_bool_outputs; ++i) {
      out->put("%s", net->symbol(bool_output_names[i]));
      out->put("%s", " = ");
      print_bool_exp_def(bool_outputs[i], "0");
      out->put("%s", " ;");
      out->cr();
      out->cr();
    }
    for (int m = 0; m < nb_named; ++m) {
      out->cr();
      print_local_name(named[m]);
      out->put("%s", " = ");
      print_bool_exp_def(net->local(named[m]), "0");
      out->put("%s", " ;");
      out->cr();
    }
    // Each definition has already written its own " ;", so only the indentation is ended here,
    // without close_section's terminator.
    out->untab();
    out->cr();
  }

  int n = net->nb_assertions();
  if (n > 0) {
    open_section(out, "assertion");
    // Nests the conjunction to the right and closes all the parentheses at the end: three
    // assertions give "(a0 and (a1 and a2)) ;", while a single one gets no parentheses.
    for (int j = 0; j < n - 1; ++j) {
      out->cr();
      out->put("%s", "(");
      // The bottom text is "1" in assertions, unlike the "0" passed for definitions.
      print_bool_exp(net->assertion(j), "1");
      out->put("%s", " and ");
      out->cr();
    }
    print_bool_exp(net->assertion(n - 1), "1");
    for (int j = 0; j < n - 1; ++j) out->put("%s", ")");
    close_section(" ;");
  }
  close_output(out);
}

int main(int argc, char** argv) {
  if (argc < 2) {
    printf("usage: gulvet file.ec \n");
    return 0;
  }
  NetInterface* net = new NetInterface(argv[1]);
  net->find_control(1);
  write_plain_ba(net, nullptr);
  return 0;
}
