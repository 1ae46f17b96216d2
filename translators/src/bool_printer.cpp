/*
 * Writes boolean expressions as text in one of several notations, chosen by the table that
 * set_bool_family installs. Expressions go through Printer, which keeps a stack of pending pieces:
 * a step either writes a text or a name, or pushes the smaller pieces it breaks into. An operand
 * that is a named local is written as its name, so the caller has to write that local's definition
 * with print_bool_exp_def. Network, stream, cone key and list of named locals come from the_writer
 * and must be set first. check_name_clashes compares the program's names with those made from
 * numbers and ends the run when two coincide.
 */
#include "translators/bool_printer.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "kettar/pty_stream.h"
#include "tarvex/net_interface.h"
#include "translators/frame.h"

// clang-format off
BoolFamily const ba_family = {
  "1", "0", 1, "(not ",
  "(", " and ", "(", " or ", "(", " xor ", "(", " eq ", ")",
  0, 1, 0,
  {nullptr, "%s", "in%d", nullptr},
  {nullptr, "sv%d", "sv%d", nullptr},
  {nullptr, "sv%d'", "sv%d'", nullptr},
  {nullptr, "%s", "lcl%d", nullptr}, nullptr, nullptr,
  {nullptr, "%s", "%s", nullptr},
};

BoolFamily const tavorel_family = {
  "1", "0", 1, "(not ",
  "(", " and ", "(", " or ", "(", " xor ", "(", " eq ", ")",
  0, 1, 1,
  {nullptr, "%s", "in%d", nullptr},
  {nullptr, "sv%d", "sv%d", nullptr},
  {nullptr, "sv%d'", "sv%d'", nullptr},
  {nullptr, "%s", "lcl%d", nullptr}, nullptr, nullptr,
  {nullptr, "%s", "%s", nullptr},
};

// A local x prints as '$x' and a condition x as plain x. The two forms differ, so
// names_its_condition answers 0 throughout this family.
BoolFamily const pelvarn_family = {
  "TRUE", "FALSE", 0, "(~ ",
  "(", " & ", "(", " # ", "(", " #! ", "(", " <-> ", ")",
  1, 1, 0,
  {nullptr, "%s", "in%d", nullptr},
  {nullptr, "svin%d", "svin%d", nullptr},
  {nullptr, "svout%d", "svout%d", nullptr},
  {nullptr, "'$%s'", "lcl%d", nullptr}, nullptr, nullptr,
  {nullptr, "%s", "%s", nullptr},
};

// The underscore goes before names taken from the program and not before numbered ones: a program
// name in3 prints as _in3 and cannot meet the made name in3.
BoolFamily const jostrel_family = {
  "TRUE", "FALSE", 1, "(~ ",
  "(", " & ", "(", " # ", "(", " #! ", "(", " <-> ", ")",
  1, 1, 0,
  {nullptr, "_%s", "in%d", nullptr},
  {nullptr, "svin%d", "svin%d", nullptr},
  {nullptr, "svout%d", "svout%d", nullptr},
  {nullptr, "_%s", "lcl%d", nullptr}, nullptr, nullptr,
  {nullptr, "_%s", "_%s", nullptr},
};

// The BE_var( ) around a local is kept apart from its quoted name. Inside an expression, local 4
// without a symbol prints as BE_var("lcl4"), while print_local_name alone gives "lcl4".
BoolFamily const be_family = {
  "BE_true", "BE_false", 0, "BE_not (",
  "BE_and(", ", ", "BE_or(", ", ", "BE_xor(", ", ", "BE_eq(", ", ", ")",
  2, 0, 0,
  {"BE_var(", "\"%s\"", "\"in%d\"", ")"},
  {"BE_var(", "\"svin%d\"", "\"svin%d\"", ")"},
  {nullptr, "\"svout%d\"", "\"svout%d\"", nullptr},
  {nullptr, "\"%s\"", "\"lcl%d\"", nullptr}, "BE_var(", ")",
  {nullptr, "%s", "%s", nullptr},
};
// clang-format on

namespace {

// Read by all the printers and by names_its_condition. Changing it after the named locals are
// collected could change which locals count as named.
BoolFamily const* family = &ba_family;

PtyStream* out() { return the_writer.out; }
NetInterface* net() { return the_writer.net; }

void put_text(char const* text) {
  if (text != nullptr) out()->put("%s", text);
}

// A leaf with a symbol is written by name, else by number.
void put_leaf(LeafForm const& form, int symbol, int number) {
  put_text(form.open);
  if (symbol != 0)
    out()->put(form.named, net()->symbol(symbol));
  else
    out()->put(form.numbered, number);
  put_text(form.close);
}

// The printers work on an explicit stack of pending pieces: normal forms
// of long programs nest far deeper than the C stack allows.
enum TaskKind { TEXT, EXP, DEF, NOT, CHAIN, AT_MOST_ONE };

// The kind decides which fields count: text for TEXT, e for EXP, DEF and NOT, and ops, i and n for
// CHAIN and AT_MOST_ONE. There i is the next operand and n the index of the last one, not a count.
struct Task {
  TaskKind kind;
  char const* text;
  Exp* e;
  Exp** ops;
  int i;
  int n;
};

Task text(char const* t) { return {TEXT, t, nullptr, nullptr, 0, 0}; }
Task exp(Exp* e) { return {EXP, nullptr, e, nullptr, 0, 0}; }
Task negation(Exp* e) { return {NOT, nullptr, e, nullptr, 0, 0}; }
Task chain(Exp** ops, int i, int n) { return {CHAIN, nullptr, nullptr, ops, i, n}; }
Task at_most_one(Exp** ops, int i, int n) { return {AT_MOST_ONE, nullptr, nullptr, ops, i, n}; }

// Prints one piece and everything it breaks into. bottom_ is the text for an undefined value, or
// null where none may occur; the pointer alone is kept, so the string must outlive run.
class Printer {
 public:
  explicit Printer(char const* bottom) : bottom_(bottom) {}

  void run(Task first) {
    stack_.push_back(first);
    while (!stack_.empty()) {
      // Copied before the pop, which ends the element's life; the pushes made by step then reuse
      // its place.
      Task t = stack_.back();
      stack_.pop_back();
      step(t);
    }
  }

 private:
  // Pieces are pushed last first, so they come off in reading order.
  void then(std::initializer_list<Task> pieces) {
    for (auto it = pieces.end(); it != pieces.begin();) stack_.push_back(*--it);
  }

  void step(Task const& t) {
    switch (t.kind) {
      case TEXT:
        put_text(t.text);
        return;
      case EXP: {
        // The result is the local's index plus 1, so that 0 can mean no name.
        int i = is_named_local(t.e);
        if (i != 0) {
          put_text(family->local_open);
          print_local_name(i - 1);
          put_text(family->local_close);
          return;
        }
        definition(t.e);
        return;
      }
      case DEF:
        // Skips the test for a name, since otherwise the equation of a local would have its own
        // name on both sides. The operands go through EXP and can be names again.
        definition(t.e);
        return;
      case NOT:
        then({text(family->not_open), exp(t.e), text(")")});
        return;
      case CHAIN:
        // Operands a, b, c with i = 0 and n = 2 give (a or (b or c)) in ba text. The walk stops on
        // equality, so it must start with i no greater than n.
        if (t.i == t.n)
          then({exp(t.ops[t.n])});
        else
          then({text("("), exp(t.ops[t.i]), text(family->or_sep), chain(t.ops, t.i + 1, t.n),
                text(")")});
        return;
      case AT_MOST_ONE:
        // Either this operand holds and none of the later ones does, or it does not hold and at
        // most one of the later ones does. Operands a, b, c give ((a and (not (b or c))) or ((not
        // a) and ((b and (not c)) or ((not b) and 1)))). The last operand alone can break nothing,
        // hence the true text.
        if (t.i >= t.n)
          then({text(family->true_text)});
        else
          then({text("("), text("("), exp(t.ops[t.i]), text(family->and_sep),
                text(family->not_open), chain(t.ops, t.i + 1, t.n), text(")"), text(")"),
                text(family->or_sep), text("("), negation(t.ops[t.i]), text(family->and_sep),
                at_most_one(t.ops, t.i + 1, t.n), text(")"), text(")")});
        return;
    }
  }

  void definition(Exp* e) {
    // Conditions and state variables are leaves, whatever operands they have. They are tested
    // before the kind because a state variable is an INIT_n or LAST_n expression, which the switch
    // below does not handle.
    int k = net()->is_condition(e);
    if (k != 0) {
      print_condition(k - 1);
      return;
    }
    k = net()->is_statevar(e);
    if (k != 0) {
      print_statevar(k - 1);
      return;
    }
    if (e == net()->true_exp()) {
      put_text(family->true_text);
      return;
    }
    if (e == net()->false_exp()) {
      put_text(family->false_text);
      return;
    }
    if (e == net()->bottom_exp()) {
      // fail ends the run, so bottom_ is not null after this test.
      if (!family->has_bottom || bottom_ == nullptr)
        fail("print_bool_exp_def: unexpected 'bottom'\n");
      put_text(bottom_);
      return;
    }
    int n = e->arity();
    // An operand count that does not fit leaves the switch and ends the run as an unexpected
    // operator, just like an unknown kind.
    switch (e->kind()) {
      case NOT_n:
        if (n != 1) break;
        then({negation(e->operand(0))});
        return;
      case AND_n:
        if (n != 2) break;
        binary(family->and_open, e, family->and_sep);
        return;
      case OR_n:
        if (n != 2) break;
        binary(family->or_open, e, family->or_sep);
        return;
      case XOR_n:
      case NEQ_n:
        if (n != 2) break;
        binary(family->xor_open, e, family->xor_sep);
        return;
      case EQUAL_n:
        if (n != 2) break;
        binary(family->eq_open, e, family->eq_sep);
        return;
      case IMPL_n:
        if (n != 2) break;
        // The families have no text for implication, so a implies b is written as (not a) or b.
        then({text(family->or_open), negation(e->operand(0)), text(family->or_sep),
              exp(e->operand(1)), text(family->close)});
        return;
      case IF_n: {
        if (n != 3) break;
        Exp* c = e->operand(0);
        Exp* a = e->operand(1);
        Exp* b = e->operand(2);
        // Style 1 spells the choice out as ((c & a) # ((~ c) & b)), so the text of c appears
        // twice.
        if (family->if_style == 0)
          then({text(" if "), exp(c), text(" then "), exp(a), text(" else "), exp(b),
                text(" fi ")});
        else if (family->if_style == 1)
          then({text("(("), exp(c), text(" & "), exp(a), text(") # ("), negation(c), text(" & "),
                exp(b), text("))")});
        else
          then({text("BE_ite("), exp(c), text(", "), exp(a), text(", "), exp(b), text(")")});
        return;
      }
      case NOR_n:
        // Without an operand there is no formula at all.
        if (!family->has_nary || n < 1) break;
        then({text(family->not_open), chain(e->operands(), 0, n - 1), text(")")});
        return;
      case DIESE_n:
        if (!family->has_nary || n < 1) break;
        then({at_most_one(e->operands(), 0, n - 1)});
        return;
      default:
        break;
    }
    unexpected_operator(e);
  }

  void binary(char const* open, Exp* e, char const* sep) {
    then({text(open), exp(e->operand(0)), text(sep), exp(e->operand(1)), text(family->close)});
  }

  char const* bottom_;
  std::vector<Task> stack_;
};

}  // namespace

void set_bool_family(BoolFamily const* f) { family = f; }

// Gives the index plus 1 of the local whose name stands for e, or 0. The tests have to agree with
// those of collect_named_locals: a local accepted here but absent from that list would be used
// without a definition.
int is_named_local(Exp* e) {
  if (!is_bool(net(), e)) return 0;
  // The counterpart of skip_controls in collect_named_locals; tavorel_family sets it.
  if (family->control_test && net()->is_control(e)) return 0;
  if (!e->marked(the_writer.cone_key)) return 0;
  int i = net()->is_local(e);
  if (i != 0 && names_its_condition(i - 1)) return 0;
  return i;
}

// True for a local that is a condition with the same symbol, in a family that prints both alike.
// Its equation would read x = x, so it gets none and is printed as the condition.
int names_its_condition(int i) {
  Exp* e = net()->local(i);
  int k = net()->is_condition(e);
  if (k == 0 || net()->condition(k - 1)->ident() != net()->local_ident(i)) return 0;
  return strcmp(family->local.named, family->condition.named) == 0;
}

void print_condition(int k) {
  put_leaf(family->condition, net()->condition(k)->ident(), k);
}

void print_statevar(int k) {
  put_text(family->statevar.open);
  // State variables are known by number alone, so the named form is not used.
  out()->put(family->statevar.numbered, k);
  put_text(family->statevar.close);
}

void print_statevar_next(int k) {
  put_text(family->statevar_next.open);
  out()->put(family->statevar_next.numbered, k);
  put_text(family->statevar_next.close);
}

void print_local_name(int i) { put_leaf(family->local, net()->local_ident(i), i); }

void print_output_name(int i) {
  put_text(family->output.open);
  out()->put(family->output.named, net()->symbol(net()->output_ident(i)));
  put_text(family->output.close);
}

void print_bool_exp(Exp* e, char const* bottom) { Printer(bottom).run(exp(e)); }

void print_bool_exp_def(Exp* e, char const* bottom) {
  Printer(bottom).run({DEF, nullptr, e, nullptr, 0, 0});
}

void print_not(Exp* e, char const* bottom) { Printer(bottom).run(negation(e)); }

// n is the index of the last operand: three operands from the first on are i = 0 and n = 2.
void print_or_chain(Exp** ops, int i, int n, char const* bottom) {
  Printer(bottom).run(chain(ops, i, n));
}

void print_at_most_one(Exp** ops, int i, int n, char const* bottom) {
  Printer(bottom).run(at_most_one(ops, i, n));
}

namespace {

// A leaf's text: form applied to name, or to number when name is null.
std::string leaf_text(char const* form, char const* name, int number) {
  // This call writes nothing and returns the length. The buffer then gets one character more for
  // the terminating null, which resize cuts off again.
  int size = name ? snprintf(nullptr, 0, form, name) : snprintf(nullptr, 0, form, number);
  std::string text(static_cast<size_t>(size) + 1, '\0');
  if (name)
    snprintf(&text[0], text.size(), form, name);
  else
    snprintf(&text[0], text.size(), form, number);
  text.resize(static_cast<size_t>(size));
  return text;
}

}  // namespace

// Needs the marked cone and the collected named locals. A nonzero every_control takes in the state
// variables and conditions outside the cone as well, for a writer that declares them all, and
// nb_outputs limits the outputs looked at. In ba text an input called sv0 meets state variable 0,
// which is also written sv0, so the run ends with a message naming sv0.
void check_name_clashes(int every_control, int all_bool_inputs, int nb_outputs) {
  NetInterface* n = net();
  int key = the_writer.cone_key;
  // The text of every identifier of the program that the writer prints.
  std::map<std::string, char const*> user;
  auto add_user = [&](char const* form, int symbol) {
    // emplace keeps the first of several symbols with the same text, so equal names within the
    // program are not reported as a clash.
    user.emplace(leaf_text(form, n->symbol(symbol), 0), n->symbol(symbol));
  };
  if (all_bool_inputs)
    for (int i = 0; i < n->nb_inputs(); ++i)
      if (is_bool(n, n->input(i))) add_user(family->condition.named, n->input_ident(i));
  for (int i = 0; i < nb_outputs && i < n->nb_outputs(); ++i)
    if (is_bool(n, n->output(i))) add_user(family->output.named, n->output_ident(i));
  for (int k = 0; k < n->nb_conditions(); ++k) {
    Exp* c = n->condition(k);
    if (c->ident() != 0 && (every_control || c->marked(key)))
      add_user(family->condition.named, c->ident());
  }
  for (int m = 0; m < the_writer.nb_named_locals; ++m) {
    int i = the_writer.named_locals[m];
    if (n->local_ident(i) != 0) add_user(family->local.named, n->local_ident(i));
  }
  auto check = [&](char const* form, int number) {
    auto it = user.find(leaf_text(form, nullptr, number));
    if (it == user.end()) return;
    the_writer.out->flush();
    fprintf(stderr,
            "Error : the identifier '%s' is also a name that the translator gives, rename it\n",
            it->second);
    exit(1);
  };
  for (int k = 0; k < n->nb_statevars(); ++k)
    if (every_control || n->statevar(k)->marked(key)) check(family->statevar.numbered, k);
  for (int k = 0; k < n->nb_conditions(); ++k) {
    Exp* c = n->condition(k);
    if (c->ident() == 0 && (every_control || c->marked(key))) check(family->condition.numbered, k);
  }
  for (int m = 0; m < the_writer.nb_named_locals; ++m) {
    int i = the_writer.named_locals[m];
    if (n->local_ident(i) == 0) check(family->local.numbered, i);
  }
}
