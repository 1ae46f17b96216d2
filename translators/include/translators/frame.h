// What the translators share: the program-wide state of the running writer,
// the cone marking, the named locals and the common messages.
#ifndef TRANSLATORS_FRAME_H
#define TRANSLATORS_FRAME_H

class Exp;
class NetInterface;
class PtyStream;

// The running writer's state, read by the boolean printers.
struct TranslatorState {
  NetInterface* net = nullptr;
  PtyStream* out = nullptr;
  int cone_key = 0;
  int* named_locals = nullptr;  // local indices, in local order
  int nb_named_locals = 0;
};
extern TranslatorState the_writer;

// Marks with key every node reachable from e, e included.
void mark_cone(Exp* e, int key);

// Fills the_writer's named-local list: every boolean local in the cone; with
// skip_controls, a local whose normal form is a control is left out.
void collect_named_locals(int skip_controls);

// Opens the writer's stream: the standard output for a null name. A named
// file takes the place of an earlier one only when closed.
PtyStream* open_output(char const* name);
// The same for formats whose readers take no line broken at the width: the
// stream never breaks a line.
PtyStream* open_unbroken_output(char const* name);
// Ends the writer's output: flushes it, puts a named file in place.
void close_output(PtyStream* out);

// Common messages; each ends the program with status 1.
[[noreturn]] void unexpected_statevar();
[[noreturn]] void unexpected_operator(Exp* e);
[[noreturn]] void fail(char const* message);

// Index of the first boolean output, -1 when there is none.
int first_bool_output(NetInterface* net);
int is_bool(NetInterface* net, Exp* e);

#endif
