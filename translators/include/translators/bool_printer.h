// One scheme of boolean expression printers, parameterised by the texts of
// a family: ba (tavorel, gulvet), formula (pelvarn, jostrel) and BE
// (fennup). Prints into the_writer's stream.
#ifndef TRANSLATORS_BOOL_PRINTER_H
#define TRANSLATORS_BOOL_PRINTER_H

class Exp;

// A leaf name: an optional opening and closing put around the name.
struct LeafForm {
  char const* open;  // may be null
  char const* named;      // format with %s, for a leaf with a symbol
  char const* numbered;   // format with %d, for an anonymous leaf
  char const* close;      // may be null
};

struct BoolFamily {
  char const* true_text;
  char const* false_text;
  int has_bottom;  // 0: a bottom constant is an error
  char const* not_open;
  char const* and_open;
  char const* and_sep;
  char const* or_open;
  char const* or_sep;
  char const* xor_open;
  char const* xor_sep;
  char const* eq_open;
  char const* eq_sep;
  char const* close;
  int if_style;  // 0: ba " if c then a else b fi ", 1: formula, 2: BE_ite
  int has_nary;  // 0: NOR_n and DIESE_n are unexpected operators
  int control_test;  // tavorel's named-local test also refuses controls
  LeafForm condition;
  LeafForm statevar;
  LeafForm statevar_next;
  LeafForm local;        // as print_local_name writes it
  char const* local_open;  // around a local name inside a term (BE)
  char const* local_close;
  LeafForm output;
};

extern BoolFamily const ba_family;
extern BoolFamily const tavorel_family;
extern BoolFamily const pelvarn_family;
extern BoolFamily const jostrel_family;
extern BoolFamily const be_family;

// The family the printers use; set by the writer before printing.
void set_bool_family(BoolFamily const* family);

int is_named_local(Exp* e);
// Local i is a condition that carries its own name, and the family writes
// both alike: its definition would read "l = l", so it is no named local and
// is written as the condition everywhere.
int names_its_condition(int i);
void print_bool_exp(Exp* e, char const* bottom);
void print_bool_exp_def(Exp* e, char const* bottom);
void print_not(Exp* e, char const* bottom);
void print_or_chain(Exp** ops, int i, int n, char const* bottom);
void print_at_most_one(Exp** ops, int i, int n, char const* bottom);
void print_condition(int k);
void print_statevar(int k);
void print_statevar_next(int k);
void print_local_name(int i);
// Stops with a message naming the identifier when a name the writer makes up
// (a state variable, an anonymous condition or local) is also the text of an
// identifier it prints: the named locals, the named conditions (every one, or
// those in the cone), with all_bool_inputs every boolean input, and the
// boolean outputs below nb_outputs.
void check_name_clashes(int every_control, int all_bool_inputs, int nb_outputs);
void print_output_name(int i);

#endif
