// Writing a whole network as Ormel source text or as ec text. Missing parts
// (no node name, an output without equation) are skipped, never fatal.
#include "kettar/errors.h"
#include "kettar/int_list.h"
#include "kettar/pty_stream.h"
#include "kettar/symbol_table.h"
#include "tarvex/net.h"

namespace {

// Empty for a null or tuple type, since only a simple type has a single name to write.
char const* type_text(Net const* net, EcType* t) { return t && !t->is_tuple() ? net->symbol(t->name()) : ""; }

}  // namespace

void Net::print_exp(Exp* e) {
  PtyStream out(80);
  print_exp(&out, e);
}

// The key must be renewed before the walk starts, so that it differs from the one used by the
// previous print. max_steps is handed on to Iprint.
void Net::print_exp(PtyStream* out, Exp* e, long max_steps) {
  print_key = take_a_key();
  e->Iprint(out, symbols_, max_steps);
}

void Net::print_exp_def(Exp* e) {
  PtyStream out(80);
  print_exp_def(&out, e);
}

void Net::print_exp_def(PtyStream* out, Exp* e) {
  print_key = take_a_key();
  e->Iprint_def(out, symbols_);
}

// The separator is written before each item but the first, so the text ends without one and the
// caller adds what its syntax needs. The loops over symbol lists stop at 0, which is never a valid
// symbol number.
void Net::print_ident_list(IntList* list, PtyStream* out) {
  int first = 1;
  for (IntIterator it(list); int s = it();) {
    if (!first) out->put(";");
    first = 0;
    out->cr();
    out->put("%s", symbol(s));
    out->put(" : ");
    out->put("%s", type_text(this, type(s)));
  }
}

void Net::print_clocked_ident_list(IntList* list, PtyStream* out) {
  int first = 1;
  for (IntIterator it(list); int s = it();) {
    if (!first) out->put(";");
    first = 0;
    out->cr();
    IdentInfo* info = get_ident_info(s);
    // An identifier without a record is treated as being on the base clock.
    int clock = info ? info->clock() : base_clock_;
    // Only other clocks are spelled out: x on the base clock gives "x : int", and on clock c it
    // gives "( x : int ) when c".
    if (clock != base_clock_) out->put("( ");
    out->put("%s", symbol(s));
    out->put(" : ");
    out->put("%s", type_text(this, type(s)));
    if (clock != base_clock_) {
      out->put(" )");
      out->put(" when ");
      out->put("%s", symbol(clock));
    }
  }
}

// The ec form states each clock, the base one included, so an int x on the base clock is written
// "( x : int ) when true".
void Net::print_all_clocked_ident_list(IntList* list, PtyStream* out) {
  int first = 1;
  for (IntIterator it(list); int s = it();) {
    if (!first) out->put(";");
    first = 0;
    out->cr();
    IdentInfo* info = get_ident_info(s);
    int clock = info ? info->clock() : base_clock_;
    out->put("( ");
    out->put("%s", symbol(s));
    out->put(" : ");
    out->put("%s", type_text(this, type(s)));
    out->put(" ) when ");
    out->put("%s", symbol(clock));
  }
}

void Net::print_func_decl(int f, PtyStream* out) {
  FuncInfo* info = get_func_info(f);
  // A missing declaration is reported here because the record is dereferenced just below. The
  // other printers skip what is missing.
  if (!info) Error("Net::print_func_decl : undeclared function `%s`\n", symbol(f));
  out->cr();
  out->put("function ");
  out->put("%s", symbol(f));
  out->put(" (");
  info->print_inputs(symbols_, out);
  out->put(")");
  // Inputs and outputs are written by the FuncInfo itself, which holds their names and types.
  out->cr();
  out->put("returns (");
  info->print_outputs(symbols_, out);
  out->put(");");
}

// Serves functions and procedures alike; both are written with the word "function".
void Net::print_func_list(IntList* list, PtyStream* out) {
  for (IntIterator it(list); int f = it();) {
    print_func_decl(f, out);
    out->cr();
  }
}

void Net::print_assert_def(PtyStream* out) {
  for (IntIterator it(assertions_); int a = it();) {
    IdentInfo* info = get_ident_info(a);
    // An assertion without an expression is left out.
    if (!info || !info->ec_def()) continue;
    out->cr();
    out->put("assert ");
    // The generated name of the assertion is not written, only its expression.
    info->ec_def()->print_def(out, symbols_);
    out->put(";");
  }
}

void Net::print_ident_def(IntList* list, PtyStream* out) {
  for (IntIterator it(list); int s = it();) {
    IdentInfo* info = get_ident_info(s);
    if (!info || !info->ec_def()) continue;
    Exp* def = info->ec_def();
    // Set by define_member_variable for names defined together. For (a, b) = e, a holds projection
    // 1 of e and b projection 2: a writes the whole equation and b is skipped, since its order is
    // not 1.
    IntList* members = info->tuple_linked();
    if (members && def->kind() == PROJ_n) {
      // The whole tuple equation, once, at the place of its first member.
      if (def->projection_order() != 1) continue;
      // The reader takes the members of a tuple equation in parentheses.
      out->cr();
      out->put("(");
      int first = 1;
      for (IntIterator m(members); int name = m();) {
        if (!first) out->put(", ");
        first = 0;
        out->put("%s", symbol(name));
      }
      out->put(") = ");
      // Operand 0 of the projection is the whole right-hand side, shared by all the members.
      def->operand(0)->print_def(out, symbols_);
      out->put(";");
      continue;
    }
    out->cr();
    out->put("%s", symbol(s));
    out->put(" = ");
    def->print_def(out, symbols_);
    out->put(";");
  }
}

void Net::print_orl() {
  PtyStream out(80);
  print_orl(&out);
}

void Net::print_ec() {
  PtyStream out(80);
  print_ec(&out);
}

void Net::print_orl(PtyStream* out) { print_program(out, 0); }

void Net::print_ec(PtyStream* out) { print_program(out, 1); }

// One writer for both languages. ec_syntax changes the clocks, which are all written out, and the
// marks that close the type section and the node. Empty sections are left out with their keyword.
void Net::print_program(PtyStream* out, int ec_syntax) {
  if (usr_types_) {
    out->put("type");
    out->tab();
    out->cr();
    int first = 1;
    for (IntIterator it(usr_types_); int t = it();) {
      if (!first) {
        out->put(",");
        out->cr();
      }
      first = 0;
      out->put("%s", symbol(t));
    }
    out->put(ec_syntax ? "." : ";");
    out->untab();
    out->cr();
  }
  if (usr_consts_) {
    out->cr();
    out->put("const");
    out->tab();
    // Constants show their clock in ec only; the other form gives name and type.
    if (ec_syntax)
      print_all_clocked_ident_list(usr_consts_, out);
    else
      print_ident_list(usr_consts_, out);
    out->put(";");
    out->cr();
    out->untab();
  }
  if (usr_funcs_) print_func_list(usr_funcs_, out);
  if (usr_procs_) print_func_list(usr_procs_, out);

  out->cr();
  out->put("node ");
  // An unnamed net gives an empty string here, so the header is still written, without a name.
  out->put("%s", symbol(name_));
  out->put("( ");
  out->tab();
  if (ec_syntax)
    print_all_clocked_ident_list(inputs_, out);
  else
    print_clocked_ident_list(inputs_, out);
  out->untab();
  out->cr();
  out->put(") returns (");
  out->tab();
  if (ec_syntax)
    print_all_clocked_ident_list(outputs_, out);
  else
    print_clocked_ident_list(outputs_, out);
  out->untab();
  out->cr();
  // Closes the output list, which the list printers leave without a final separator.
  out->put(");");
  out->cr();

  if (locals_) {
    out->put("var");
    out->tab();
    // A local keeps its clock like an input or an output does.
    if (ec_syntax)
      print_all_clocked_ident_list(locals_, out);
    else
      print_clocked_ident_list(locals_, out);
    out->put(";");
    out->cr();
    out->untab();
  }

  out->cr();
  out->put("let");
  out->tab();
  print_assert_def(out);
  // Outputs come before locals. A tuple equation appears where its first member is listed, so one
  // that starts with a local is written in the second pass even if another member is an output.
  print_ident_def(outputs_, out);
  print_ident_def(locals_, out);
  out->untab();
  out->cr();
  out->put(ec_syntax ? "tel." : "tel");
  // Pushes out the buffered text at the end, so callers need no flush of their own.
  out->flush();
}
