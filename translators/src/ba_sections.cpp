/*
 * Writes the state, inputs, initial and transition sections for the network and on the stream held
 * in the_writer, which must both be set beforehand. State variable k is called sv followed by k,
 * and its INIT_n or LAST_n expression decides its first value and its equation. The transition
 * section prints expressions, so it also needs the printer family and the cone key.
 */
#include "translators/ba_sections.h"

#include <string>

#include "kettar/pty_stream.h"
#include "tarvex/net_interface.h"
#include "translators/bool_printer.h"
#include "translators/frame.h"

namespace {

PtyStream* out() { return the_writer.out; }

void open_section(char const* title) {
  out()->put("%s", title);
  out()->tab();
  out()->cr();
}

}  // namespace

void close_section(char const* terminator) {
  out()->put("%s", terminator);
  out()->untab();
  out()->cr();
  out()->cr();
}

void write_state_section() {
  NetInterface* net = the_writer.net;
  open_section("state");
  // Written even without state variables; the initial and transition sections then give this sv0 a
  // value and an equation too.
  out()->put("sv%d", 0);
  for (int k = 1; k < net->nb_statevars(); ++k) {
    out()->put("%s", ", ");
    out()->put("sv%d", k);
  }
  close_section(";");
}

void write_input_section() {
  NetInterface* net = the_writer.net;
  open_section("inputs");
  int first = 1;
  for (int i = 0; i < net->nb_inputs(); ++i) {
    if (!is_bool(net, net->input(i))) continue;
    if (!first) out()->put("%s", ", ");
    first = 0;
    out()->put("%s", net->symbol(net->input_ident(i)));
  }
  for (int k = 0; k < net->nb_conditions(); ++k) {
    // Conditions that are inputs are left to the loop above, so that they are not declared twice.
    if (net->is_input(net->condition(k)) != 0) continue;
    if (!first) out()->put("%s", ", ");
    first = 0;
    print_condition(k);
  }
  close_section(";");
}

void write_initial_section() {
  NetInterface* net = the_writer.net;
  open_section("initial");
  if (net->nb_statevars() == 0) out()->put("sv%d", 0);
  for (int k = 0; k < net->nb_statevars(); ++k) {
    if (k > 0) out()->put("%s", " and ");
    Exp* sv = net->statevar(k);
    // INIT_n variables start true and LAST_n variables start false.
    if (sv->kind() == INIT_n) {
      out()->put("sv%d", k);
    } else if (sv->kind() == LAST_n) {
      out()->put("%s", "(not ");
      out()->put("sv%d", k);
      out()->put("%s", ")");
    } else {
      unexpected_statevar();
    }
  }
  close_section(" ;");
}

void write_transition_section() {
  NetInterface* net = the_writer.net;
  open_section("transition");
  if (net->nb_statevars() == 0) {
    out()->cr();
    out()->put("sv%d", 0);
    out()->put("%s", "' = ");
    out()->put("sv%d", 0);
    out()->put("%s", " ;");
    out()->cr();
  }
  for (int k = 0; k < net->nb_statevars(); ++k) {
    Exp* sv = net->statevar(k);
    if (sv->kind() != INIT_n && sv->kind() != LAST_n) unexpected_statevar();
    out()->cr();
    out()->put("sv%d", k);
    out()->put("%s", "' = ");
    // An INIT_n variable stays true until its operand holds and is false from then on. In ba text,
    // k = 2 with operand c gives: sv2' = (sv2 and (not c)) ;
    if (sv->kind() == INIT_n) {
      out()->put("%s", "(");
      out()->put("sv%d", k);
      out()->put("%s", " and ");
      print_not(sv->operand(0), nullptr);
      out()->put("%s", ")");
    } else {
      // An absent next value keeps the current one.
      std::string keep = "sv" + std::to_string(k);
      print_bool_exp(sv->operand(0), keep.c_str());
    }
    out()->put("%s", " ;");
    out()->cr();
  }
  // Each equation has written its own semicolon, so the indentation is undone here without
  // close_section.
  out()->untab();
  out()->cr();
}
