/*
 * Writes the complete automaton, section by section, using the shared section writers and the
 * tavorel_family printer. In compil mode all boolean outputs are written; otherwise output 0 alone
 * is, declared among the locals. The cones must be marked and the named locals collected before
 * any expression is printed, because both decide where a name replaces an expression.
 */
#include "write_ba.h"

#include <cstdio>
#include <cstdlib>

#include "gulvet_args.h"
#include "kettar/pty_stream.h"
#include "tarvex/net_interface.h"
#include "translators/ba_sections.h"
#include "translators/bool_printer.h"
#include "translators/frame.h"

namespace {

void open_section(PtyStream* out, char const* title) {
  out->put("%s", title);
  out->tab();
  out->cr();
}

}  // namespace

void write_ba(NetInterface* net, char const* outname, GulvetArgs* args) {
  int compil = args->compil();
  set_bool_family(&tavorel_family);
  the_writer.net = net;
  PtyStream* out = open_output(outname);
  the_writer.out = out;

  write_state_section();
  write_input_section();

  // The two sections above print no expressions and do not need the key. One key serves all the
  // cones marked below, which together decide the locals that get names.
  the_writer.cone_key = take_a_key();
  if (net->nb_outputs() == 0) {
    // The invariant line names output 0, so there must be one.
    fail("Error : the first output must be boolean (it is supposed to be the invariant)\n");
  }
  if (compil) {
    for (int i = 0; i < net->nb_outputs(); ++i) mark_cone(net->output(i), the_writer.cone_key);
  } else {
    if (!is_bool(net, net->output(0))) {
      out->flush();
      fprintf(stderr, "Error : the first output must be boolean %s\n",
              "(it is supposed to be the invariant)");
      exit(1);
    }
    mark_cone(net->output(0), the_writer.cone_key);
  }
  for (int j = 0; j < net->nb_assertions(); ++j) mark_cone(net->assertion(j), the_writer.cone_key);

  // Controls are skipped, in step with the control_test of tavorel_family.
  collect_named_locals(1);
  // All state variables, conditions and boolean inputs are compared, in the cone or not, because
  // the state and inputs sections have declared them all.
  check_name_clashes(1, 1, compil ? net->nb_outputs() : 1);
  int nb_named = the_writer.nb_named_locals;
  int* named = the_writer.named_locals;

  // Without compil the list holds at least output 0. With compil it may be empty, and the section
  // is then left out.
  if (nb_named > 0 || !compil) {
    open_section(out, "locals");
    int first = 1;
    if (!compil) {
      out->put("%s", net->symbol(net->output_ident(0)));
      first = 0;
    }
    for (int m = 0; m < nb_named; ++m) {
      if (!first) out->put("%s", ", ");
      first = 0;
      print_local_name(named[m]);
    }
    close_section(";");
  }

  if (compil) {
    open_section(out, "outputs");
    int first = 1;
    for (int i = 0; i < net->nb_outputs(); ++i) {
      if (!is_bool(net, net->output(i))) continue;
      if (!first) out->put("%s", ", ");
      first = 0;
      out->put("%s", net->symbol(net->output_ident(i)));
      out->cr();
    }
    close_section(" ;");
  }

  write_initial_section();
  write_transition_section();

  open_section(out, "definitions");
  for (int m = 0; m < nb_named; ++m) {
    out->cr();
    print_local_name(named[m]);
    out->put("%s", " = ");
    // An undefined value counts as false in a definition, while the assertions further down pass 1
    // and so count it as true.
    print_bool_exp_def(net->local(named[m]), "0");
    out->put("%s", " ;");
    out->cr();
  }
  for (int i = 0; i < net->nb_outputs(); ++i) {
    if (!compil && i > 0) break;
    if (!is_bool(net, net->output(i))) continue;
    out->cr();
    out->put("%s = ", net->symbol(net->output_ident(i)));
    print_bool_exp_def(net->output(i), "0");
    out->put("%s", " ;");
    out->cr();
  }
  // The definitions end with their own semicolons, so the indentation alone is undone.
  out->untab();
  out->cr();

  int n = net->nb_assertions();
  if (n > 0) {
    open_section(out, "assertion");
    // One parenthesis is opened for each "and" to come, and the loop below closes one after each
    // further assertion. Three assertions a, b, c give ((a and b) and c), and a single one gets
    // none.
    for (int j = 0; j < n - 1; ++j) out->put("%s", "(");
    if (n >= 2) out->cr();
    print_bool_exp(net->assertion(0), "1");
    for (int j = 1; j < n; ++j) {
      out->cr();
      out->put("%s", " and ");
      print_bool_exp(net->assertion(j), "1");
      out->put("%s", ")");
    }
    close_section(" ;");
  }

  out->put("%s", "invariant");
  out->put(" %s ; ", net->symbol(net->output_ident(0)));
  out->cr();
  close_output(out);
}
