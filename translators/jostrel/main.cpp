// jostrel: the boolean part of an ec program as a prover signature over
// boolean pins, on the standard output.
#include <cstdio>
#include <string>

#include "kettar/pty_stream.h"
#include "tarvex/net_interface.h"
#include "translators/bool_printer.h"
#include "translators/frame.h"

namespace {

char const* const SIGNATURE_NAME = "jostrel 0.0";
char const* const INIT_PIN = "init";

// Both loops over the state variables treat whatever is not INIT_n as LAST_n, so any other kind
// has to stop the program here.
void check_statevar(Exp* sv) {
  if (sv->kind() != INIT_n && sv->kind() != LAST_n) unexpected_statevar();
}

}  // namespace

// Writes the input pins first, then the constraint on the initial state, the outputs, the named
// locals, the assertions and last the next-state pins. State variable k is read as "svin" and
// written as "svout" with the same number k, so all loops must number them alike.
void write_signature(NetInterface* net) {
  set_bool_family(&jostrel_family);
  the_writer.net = net;
  PtyStream* out = open_output(nullptr);
  the_writer.out = out;

  out->put("#signature \"%s\" code import", SIGNATURE_NAME);
  out->cr();
  for (int k = 0; k < net->nb_conditions(); ++k) {
    out->put("#boolean_inpin ");
    print_condition(k);
    out->put(";");
    out->cr();
  }
  int nsv = net->nb_statevars();
  // With no state variables, neither the init pin nor its invariant is written; the conjunction on
  // the right of the arrow would be empty.
  if (nsv > 0) {
    out->put("#boolean_inpin %s;", INIT_PIN);
    out->cr();
    for (int k = 0; k < nsv; ++k) {
      out->put("#boolean_inpin ");
      out->put("svin%d", k);
      out->put(";");
      out->cr();
    }
    // States the initial values: INIT_n variables are true and LAST_n ones false. An INIT_n
    // followed by a LAST_n gives "#invariant (init -> (svin0 & (~ svin1)));".
    out->put("#invariant (%s -> (", INIT_PIN);
    for (int k = 0; k < nsv; ++k) {
      Exp* sv = net->statevar(k);
      check_statevar(sv);
      if (k > 0) out->put(" & ");
      if (sv->kind() == INIT_n) {
        out->put("svin%d", k);
      } else {
        out->put("(~ ");
        out->put("svin%d", k);
        out->put(")");
      }
    }
    out->put("));");
    out->cr();
  }

  // The outputs and assertions must be marked under a fresh key before collect_named_locals picks
  // the boolean locals in that cone.
  the_writer.cone_key = take_a_key();
  for (int i = 0; i < net->nb_outputs(); ++i)
    if (is_bool(net, net->output(i))) mark_cone(net->output(i), the_writer.cone_key);
  for (int j = 0; j < net->nb_assertions(); ++j) mark_cone(net->assertion(j), the_writer.cone_key);
  collect_named_locals(0);

  char const* bottom = "TRUE";
  for (int i = 0; i < net->nb_outputs(); ++i) {
    // Skipped outputs do not shift the numbering: print_output_name gets the net's index i.
    if (!is_bool(net, net->output(i))) continue;
    out->put("#boolean_outpin ");
    print_output_name(i);
    out->put(" ");
    print_bool_exp(net->output(i), bottom);
    out->put(";");
    out->cr();
  }
  for (int m = 0; m < the_writer.nb_named_locals; ++m) {
    int i = the_writer.named_locals[m];
    out->put("#boolean_definition ");
    print_local_name(i);
    out->put(" ");
    print_bool_exp_def(net->local(i), bottom);
    out->put(";");
    out->cr();
  }
  for (int j = 0; j < net->nb_assertions(); ++j) {
    out->put("#invariant ");
    print_bool_exp(net->assertion(j), bottom);
    out->put(";");
    out->cr();
  }
  for (int k = 0; k < nsv; ++k) {
    Exp* sv = net->statevar(k);
    check_statevar(sv);
    out->put("#boolean_outpin ");
    out->put("svout%d", k);
    out->put(" ");
    // The next value is the current one and not the operand. The variable thus stays true while
    // its operand is false, drops when the operand is true, and once false can never rise again.
    if (sv->kind() == INIT_n) {
      out->put("(");
      out->put("svin%d", k);
      out->put(" & ");
      print_not(sv->operand(0), nullptr);
      out->put(")");
    } else {
      // An absent next value keeps the current one.
      std::string keep = "svin" + std::to_string(k);
      print_bool_exp(sv->operand(0), keep.c_str());
    }
    out->put(" ;");
    out->cr();
  }
  close_output(out);
}

int main(int argc, char** argv) {
  if (argc < 2) {
    printf("usage: jostrel file.ec \n");
    return 0;
  }
  NetInterface* net = new NetInterface(argv[1]);
  net->find_control(0);
  write_signature(net);
  return 0;
}
