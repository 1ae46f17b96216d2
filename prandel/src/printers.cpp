// Ormel and ec text of a program and of one expression.
#include <cstdio>

#include "prandel/ec_prg.h"

namespace prandel {

// Writes expressions, function declarations and whole nodes as text on a PtyStream. Expressions
// print in two ways: print and print_def descend through the operands and stop at nodes that have
// an identifier, while Iprint and Iprint_def also stop at a node met again on its own path, using
// the mark held here. print_orl and print_ec assemble a program from the same pieces and differ in
// closing punctuation and in how many clocks they write. print_exp shows one expression on
// standard output and must take a fresh mark first.
int Iprint_current_mark = 0;

// A named node prints as its name, so an expression opens up only as far as the nearest named
// nodes. print_def opens the node it is called on even when that node has a name, unless it is a
// leaf.
void Exp::print(PtyStream* s, const SymbolTable* st) const {
  if (ident_ != 0)
    s->put("%s", (*st)[ident_]);
  else
    print_def(s, st);
}

void Exp::print_def(PtyStream* s, const SymbolTable* st) const {
  // The tests on kind_ compare ranges and so depend on the order of the ExpNature values: a kind
  // placed inside a range takes that range's layout, here and in Iprint_def.
  if (kind_ >= CONST_n && kind_ <= MODELREF_n) {
    if (ident_ == 0)
      ierror("Exp::print_def : '%s' Exp must have an identifier", nodekey(kind_));
    else
      s->put("%s", (*st)[ident_]);
  } else if (kind_ >= PRE_n && kind_ <= INIT_n) {
    s->put("%s(", opkey(kind_));
    operands_[0]->print(s, st);
    s->put(")");
  } else if (kind_ >= ARROW_n && kind_ <= POWER_n) {
    s->put("(");
    operands_[0]->print(s, st);
    s->put(")%s(", opkey(kind_));
    operands_[1]->print(s, st);
    s->put(")");
  } else if (kind_ == IF_n) {
    s->put(" if (");
    operands_[0]->print(s, st);
    s->put(") then (");
    operands_[1]->print(s, st);
    s->put(") else (");
    operands_[2]->print(s, st);
    s->put(")");
  } else if (kind_ >= TUPLE_n && kind_ <= DIESE_n) {
    s->put("%s(", opkey(kind_));
    for (int i = 0; i < arity_; i++) {
      if (i > 0) s->put(", ");
      operands_[i]->print(s, st);
    }
    s->put(")");
  } else if (kind_ == PROJ_n) {
    s->put("proj(%d)(", special_);
    operands_[0]->print(s, st);
    s->put(")");
  } else if (kind_ == CALL_n) {
    s->put("%s(", (*st)[special_]);
    // A call has a single operand. A tuple there is spread into the argument list instead of
    // printing as a tuple, so g on the tuple of i and c gives g(i, c).
    const Exp* args = operands_[0];
    if (args->kind_ == TUPLE_n) {
      for (int i = 0; i < args->arity_; i++) {
        if (i > 0) s->put(", ");
        args->operands_[i]->print(s, st);
      }
    } else {
      args->print(s, st);
    }
    s->put(")");
  } else {
    ierror("print_def '%s' is not implemented", nodekey(kind_));
  }
}

void Exp::Iprint(PtyStream* s, const SymbolTable* st) {
  if (ident_ != 0) {
    s->put("%s", (*st)[ident_]);
    return;
  }
  // The mark is set just while the node's own definition prints. A node shared by two branches
  // therefore prints twice, while one that reaches itself gives the warning instead of endless
  // recursion.
  if (get_int_info(Iprint_current_mark) == 0) {
    put_info(Iprint_current_mark, 1);
    Iprint_def(s, st);
    put_info(Iprint_current_mark, 0);
  } else {
    s->put("WARNING : RECURSION ");
  }
}

void Exp::Iprint_def(PtyStream* s, const SymbolTable* st) {
  auto list = [&](Exp* const* ops, int n) {
    for (int i = 0; i < n; i++) {
      if (i > 0) s->put(", ");
      ops[i]->Iprint(s, st);
    }
  };
  if (kind_ >= CONST_n && kind_ <= MODELREF_n) {
    if (ident_ == 0)
      ierror("Exp::Iprint_def : '%s' Exp must have an identifier", nodekey(kind_));
    else
      s->put("%s", (*st)[ident_]);
  } else if (kind_ >= PRE_n && kind_ <= INIT_n) {
    s->put("%s(", opkey(kind_));
    operands_[0]->Iprint(s, st);
    s->put(")");
  } else if (kind_ >= ARROW_n && kind_ <= POWER_n) {
    s->put("(");
    operands_[0]->Iprint(s, st);
    s->put(")%s(", opkey(kind_));
    operands_[1]->Iprint(s, st);
    s->put(")");
  } else if (kind_ == IF_n) {
    s->put(" if (");
    operands_[0]->Iprint(s, st);
    s->put(") then (");
    operands_[1]->Iprint(s, st);
    s->put(") else (");
    operands_[2]->Iprint(s, st);
    s->put(")");
  } else if (kind_ >= TUPLE_n && kind_ <= DIESE_n) {
    s->put("%s(", opkey(kind_));
    list(operands_, arity_);
    s->put(")");
  } else if (kind_ == PROJ_n) {
    s->put("proj(%d)(", special_);
    operands_[0]->Iprint(s, st);
    s->put(")");
  } else if (kind_ == CALL_n) {
    s->put("%s(", (*st)[special_]);
    Exp* args = operands_[0];
    if (args->kind_ == TUPLE_n)
      list(args->operands_, args->arity_);
    else
      args->Iprint(s, st);
    s->put(")");
  } else {
    ierror("Exp::Iprint_def '%s' is not implemented", nodekey(kind_));
  }
}

void FuncInfo::print_params(const IntList* params, PtyStream* s, const SymbolTable* st) const {
  // The list is flat, with names and types alternating, hence the step of two: x, int, y, bool
  // prints "x : int; y : bool". A last name without a type is left out.
  for (const IntList* l = params; l != nullptr && l->tail() != nullptr; l = l->tail()->tail()) {
    if (l != params) s->put("; ");
    s->put("%s : %s", (*st)[l->head()], (*st)[l->tail()->head()]);
  }
}

namespace {

// A function declared without parameter names still reads back: each
// parameter gets a made-up name ahead of its type. The leading underscore
// keeps the names off every keyword, and the numbers keep them apart within
// the declaration; the readers of ec text keep parameter names to their
// declaration, so a variable of the same name does not clash with them.
void print_generated_params(const EcType* t, const char* prefix, PtyStream* s, const SymbolTable* st) {
  if (t == nullptr) return;
  if (t->is_named()) {
    s->put("%s1 : %s", prefix, (*st)[t->name()]);
    return;
  }
  int k = 1;
  // With prefix "_i" and the types int and bool this gives "_i1 : int; _i2 : bool".
  for (const IntList* l = t->name_list(); l != nullptr; l = l->tail(), k++) {
    if (k > 1) s->put("; ");
    s->put("%s%d : %s", prefix, k, (*st)[l->head()]);
  }
}

}  // namespace

int EcPrg::print_func_decl(int symbol, PtyStream* s) {
  FuncInfo* f = get_func_info(symbol);
  // Tested before anything is written, so an undeclared function leaves no half declaration on the
  // stream.
  if (f == nullptr) {
    error("undeclared function `%s`", this->symbol(symbol));
    return 1;
  }
  s->cr();
  s->put("function %s (", this->symbol(symbol));
  if (f->inputs() != nullptr)
    f->print_params(f->inputs(), s, symbols_);
  else
    print_generated_params(f->inputs_type(), "_i", s, symbols_);
  s->put(")");
  s->cr();
  s->put("returns (");
  if (f->outputs() != nullptr)
    f->print_params(f->outputs(), s, symbols_);
  else
    print_generated_params(f->outputs_type(), "_o", s, symbols_);
  s->put(");");
  return 0;
}

int EcPrg::print_func_list(IntList* list, PtyStream* s) {
  for (const IntList* l = list; l != nullptr; l = l->tail()) {
    // Stops at the first undeclared function; the declarations before it are already on the
    // stream.
    if (print_func_decl(l->head(), s) != 0) return 1;
    s->cr();
  }
  return 0;
}

void EcPrg::print_assert_def(PtyStream* s) {
  for (const IntList* l = asserts_; l != nullptr; l = l->tail()) {
    IdentInfo* a = get_ident_info(l->head());
    if (a == nullptr || a->ec_def() == nullptr) continue;
    s->cr();
    s->put("assert ");
    // print_def rather than print, because print would reduce an expression that has an identifier
    // to its bare name.
    a->ec_def()->print_def(s, symbols_);
    s->put(";");
  }
}

void EcPrg::print_ident_def(IntList* list, PtyStream* s) {
  for (const IntList* l = list; l != nullptr; l = l->tail()) {
    IdentInfo* ident = get_ident_info(l->head());
    if (ident == nullptr || ident->ec_def() == nullptr) continue;
    Exp* def = ident->ec_def();
    // The members of a tuple equation share one right side. The member defined by projection 1
    // writes the whole equation and the others write nothing, so (x, y) = ... appears once.
    if (ident->tuple_linked() == nullptr) {
      s->cr();
      s->put("%s = ", symbol(l->head()));
      def->print_def(s, symbols_);
      s->put(";");
    } else if (def->kind() == PROJ_n && def->special() == 1) {
      // In parentheses, the only form of a tuple left side that the
      // readers of ec text take.
      s->cr();
      s->put("(");
      for (const IntList* m = ident->tuple_linked(); m != nullptr; m = m->tail()) {
        if (m != ident->tuple_linked()) s->put(", ");
        s->put("%s", symbol(m->head()));
      }
      s->put(") = ");
      def->operand(0)->print_def(s, symbols_);
      s->put(";");
    }
  }
}

// clocked selects the form: 0 never writes the clock, 1 writes it when it differs from the base
// clock, 2 writes it for every entry. An int x on clock c gives "( x : int ) when c" in modes 1
// and 2. A symbol without information counts as being on the base clock, and a missing or tuple
// type shows as "?".
void EcPrg::print_entry(int sym, PtyStream* s, int clocked) {
  IdentInfo* ident = get_ident_info(sym);
  const char* type_name = "?";
  if (ident != nullptr && ident->type() != nullptr && ident->type()->is_named())
    type_name = symbol(ident->type()->name());
  int clock = ident != nullptr ? ident->clock() : base_clock_;
  if (clocked == 2 || (clocked == 1 && clock != base_clock_))
    s->put("( %s : %s ) when %s", symbol(sym), type_name, clock > 0 ? symbol(clock) : "");
  else
    s->put("%s : %s", symbol(sym), type_name);
}

void EcPrg::print_clocked_ident_list(IntList* list, PtyStream* s, int all_clocked) {
  for (const IntList* l = list; l != nullptr; l = l->tail()) {
    // The separator goes before each entry but the first, so the caller adds whatever ends the
    // list.
    if (l != list) s->put(";");
    s->cr();
    print_entry(l->head(), s, all_clocked ? 2 : 1);
  }
}

void EcPrg::print_ident_list(IntList* list, PtyStream* s) {
  for (const IntList* l = list; l != nullptr; l = l->tail()) {
    if (l != list) s->put(";");
    s->cr();
    print_entry(l->head(), s, 0);
  }
}

// end closes the list: ";" from print_orl and "." from print_ec. Without user types nothing is
// written, not even end.
void EcPrg::print_user_types(PtyStream* s, const char* end) {
  if (usr_types_ == nullptr) return;
  s->put("type");
  s->tab();
  for (const IntList* l = usr_types_; l != nullptr; l = l->tail()) {
    if (l != usr_types_) s->put(",");
    s->cr();
    s->put("%s", symbol(l->head()));
  }
  s->put("%s", end);
  s->untab();
  s->cr();
}

// The node from its header to just before "tel", which the two notations
// close differently; ec writes the clock of every declaration.
void EcPrg::print_node(PtyStream* s, int all_clocked) {
  s->cr();
  s->put("node %s( ", name_ > 0 ? symbol(name_) : "");
  s->tab();
  print_clocked_ident_list(inputs_, s, all_clocked);
  s->untab();
  s->cr();
  s->put(") returns (");
  s->tab();
  print_clocked_ident_list(outputs_, s, all_clocked);
  s->untab();
  s->cr();
  s->put(");");
  s->cr();
  // An empty list would leave a "var" with no declaration, so the section is dropped as a whole.
  if (locals_ != nullptr) {
    s->put("var");
    s->tab();
    print_clocked_ident_list(locals_, s, all_clocked);
    s->put(";");
    s->cr();
    s->untab();
  }
  s->cr();
  s->put("let");
  s->tab();
  print_assert_def(s);
  // Outputs and locals are walked separately, yet a tuple equation with members in both still
  // comes out once, as one member alone writes it.
  print_ident_def(outputs_, s);
  print_ident_def(locals_, s);
  s->untab();
  s->cr();
}

void EcPrg::print_orl(PtyStream* s) {
  print_user_types(s, ";");
  if (usr_consts_ != nullptr) {
    s->cr();
    s->put("const");
    s->tab();
    print_ident_list(usr_consts_, s);
    s->put(";");
    s->cr();
    s->untab();
  }
  print_func_list(funcs_, s);
  print_func_list(procs_, s);
  print_node(s, 0);
  s->put("tel");
}

int EcPrg::print_ec() {
  PtyStream* s = new PtyStream(stdout, 80);
  int result = 0;
  print_user_types(s, ".");
  if (usr_consts_ != nullptr) {
    s->cr();
    s->put("const");
    s->tab();
    print_clocked_ident_list(usr_consts_, s, 1);
    s->put(";");
    s->cr();
    s->untab();
  }
  // A failure in the first list skips the second and the node. The types and constants are already
  // written by then, so a result of 1 means partial output. The stream is deleted on both ways
  // out.
  if (print_func_list(funcs_, s) != 0 || print_func_list(procs_, s) != 0) {
    delete s;
    return 1;
  }
  print_node(s, 1);
  s->put("tel.");
  delete s;
  return result;
}

void EcPrg::print_exp(Exp* e) {
  if (e == nullptr) return;
  PtyStream* s = new PtyStream(stdout, 80);
  // A fresh key keeps this walk's marks apart from information stored in the nodes under other
  // keys. It must be set before Iprint, which reads it at each unnamed node.
  Iprint_current_mark = Exp::take_a_key();
  e->Iprint(s, symbols_);
  delete s;
}

}  // namespace prandel
