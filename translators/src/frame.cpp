/*
 * Holds the state shared by the translators and the helpers that work on it. A writer sets the
 * network, the stream and the printer family, takes a key, marks what it will print with mark_cone
 * and then calls collect_named_locals, which keeps marked locals. The functions that end the run
 * flush the current stream before they write their message.
 */
#include "translators/frame.h"

#include <cstdio>
#include <cstdlib>
#include <limits>
#include <vector>

#include "kettar/pty_stream.h"
#include "tarvex/net_interface.h"
#include "translators/bool_printer.h"

TranslatorState the_writer;

void mark_cone(Exp* e, int key) {
  // An explicit stack: normal forms of long programs nest deeper than the C
  // stack allows. Operands are visited in order, as a recursive walk would.
  std::vector<Exp*> todo;
  todo.push_back(e);
  while (!todo.empty()) {
    Exp* x = todo.back();
    todo.pop_back();
    // An expression is marked before its operands are pushed, so a shared one is walked once and a
    // cycle comes to an end. A further call with the same key adds its cone to the earlier ones.
    if (x == nullptr || x->marked(key)) continue;
    x->mark(key);
    for (int i = x->arity() - 1; i >= 0; --i) todo.push_back(x->operand(i));
  }
}

int is_bool(NetInterface* net, Exp* e) { return net->type(e) == net->bool_type(); }

// Lists local indices in rising order. The printer family must be set already, since
// names_its_condition compares its forms.
void collect_named_locals(int skip_controls) {
  NetInterface* net = the_writer.net;
  int n = net->nb_locals();
  the_writer.named_locals = new int[n > 0 ? n : 1];
  the_writer.nb_named_locals = 0;
  for (int i = 0; i < n; ++i) {
    Exp* e = net->local(i);
    if (!is_bool(net, e)) continue;
    if (skip_controls && net->is_control(e)) continue;
    if (!e->marked(the_writer.cone_key)) continue;
    if (names_its_condition(i)) continue;
    the_writer.named_locals[the_writer.nb_named_locals++] = i;
  }
}

static PtyStream* open_output(char const* name, int width) {
  if (name == nullptr) return new PtyStream(width, nullptr);
  return new PtyStream(name, width, nullptr);
}

PtyStream* open_output(char const* name) { return open_output(name, 80); }

PtyStream* open_unbroken_output(char const* name) {
  return open_output(name, std::numeric_limits<int>::max());
}

void close_output(PtyStream* out) {
  // Cleared before the delete, so that a later fail does not flush a stream that is gone.
  if (the_writer.out == out) the_writer.out = nullptr;
  delete out;
}

void fail(char const* message) {
  // exit does not destroy objects made with new, so the stream has to be flushed by hand.
  if (the_writer.out != nullptr) the_writer.out->flush();
  fputs(message, stderr);
  exit(1);
}

void unexpected_statevar() { fail("Internal error : unexpected state variable\n"); }

void unexpected_operator(Exp* e) {
  if (the_writer.out != nullptr) the_writer.out->flush();
  fprintf(stderr, "unexpected operator %s\n", nodekey(e->kind()));
  exit(1);
}

// Gives -1 when no output is boolean, which the caller must test before using it as an index.
int first_bool_output(NetInterface* net) {
  for (int i = 0; i < net->nb_outputs(); ++i)
    if (is_bool(net, net->output(i))) return i;
  return -1;
}
