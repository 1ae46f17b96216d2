// One ec program (one node) in memory: declarations, interned types, the
// predefined constants, and on-demand type and clock inference.
#ifndef TARVEX_NET_H
#define TARVEX_NET_H

#include "tarvex/counted_list_builder.h"
#include "tarvex/decl.h"
#include "tarvex/exp.h"

class IntList;
class PtyStream;
class SymbolTable;

class Net {
 public:
  explicit Net(SymbolTable* symbols);
  void NetInit(SymbolTable* symbols);

  // Interned types.
  EcType* define_type(int name);
  EcType* define_type(IntList* names);
  EcType* define_type(int* names, int n);

  // Declarations (trusted: the reader checks duplicates).
  void add_usr_type(int name);
  void add_usr_type(int name, IntList* constants);
  void add_enum_const(int name, EcType* t, int clock, int index);
  void add_usr_const(int name, EcType* t, int clock);
  void add_usr_func(int name, int unsafe, EcType* in, EcType* out, IntList* ins,
                    IntList* outs);
  void add_usr_unsafe_proc(int name, EcType* in, EcType* out, IntList* ins,
                           IntList* outs);
  void add_input(int name, EcType* t, int clock);
  void add_output(int name, EcType* t, int clock, int at_front);
  void add_local(int name, EcType* t, int clock);
  void add_assertion(Exp* e);
  Exp* get_bool_const(int name);
  Exp* get_int_const(int name);
  Exp* get_real_const(int name);
  void define_variable(int name, Exp* e);
  void define_member_variable(IntList* names, int name, Exp* e);
  void define_tuple(IntList* names, Exp* e);
  void def_name(int name) { name_ = name; }
  int def_symbol(char const* text);

  // New, unshared nodes.
  Exp* get_exp(ExpNature k, Exp* a);
  Exp* get_exp(ExpNature k, Exp* a, Exp* b);
  Exp* get_exp(ExpNature k, Exp* a, Exp* b, Exp* c);
  Exp* get_exp(ExpNature k, ExpList* l);
  Exp* get_exp(ExpNature k, Exp* a, int special);

  // Inference, cached in the nodes. Both iterate over the operands.
  EcType* type(Exp* e);
  int clock(Exp* e);
  // Made of constants alone: a constant leaf on the base clock, or an
  // operator other than "when" and "current" whose operands all are; a
  // call of an extern node never is.
  int is_constant(Exp* e);

  EcType* bool_type() const { return bool_type_; }
  EcType* int_type() const { return int_type_; }
  EcType* real_type() const { return real_type_; }
  int base_clock() const { return base_clock_; }
  Exp* true_exp() const { return true_; }
  Exp* false_exp() const { return false_; }
  Exp* bottom_exp() const { return bottom_; }
  Exp* nil_exp() const { return nil_; }
  SymbolTable* symbols() const { return symbols_; }
  char const* symbol(int s) const;
  int name() const { return name_; }
  // Identifiers and functions have separate slots, so a lookup of the wrong
  // kind yields null instead of a record of the other kind.
  IdentInfo* get_ident_info(int s) const;
  FuncInfo* get_func_info(int s) const;
  EcType* type(int s) const;
  int is_unsafe_func_id(int s) const;

  int nb_inputs() const { return nb_inputs_; }
  int nb_outputs() const { return nb_outputs_; }
  int nb_locals() const { return nb_locals_; }
  int nb_asserts() const { return nb_asserts_; }
  int nb_u_types() const { return nb_u_types_; }
  int nb_usr_consts() const { return nb_usr_consts_; }
  int nb_usr_funcs() const { return nb_usr_funcs_; }
  int nb_usr_procs() const { return nb_usr_procs_; }
  // The lists come with every cell's counted length up to date.
  IntList* input_list() const { return settled(inputs_, inputs_builder_); }
  IntList* output_list() const { return settled(outputs_, outputs_builder_); }
  IntList* local_list() const { return settled(locals_, locals_builder_); }
  IntList* assertion_list() const { return settled(assertions_, assertions_builder_); }
  IntList* usr_type_list() const { return settled(usr_types_, usr_types_builder_); }
  IntList* usr_const_list() const { return settled(usr_consts_, usr_consts_builder_); }
  IntList* usr_func_list() const { return settled(usr_funcs_, usr_funcs_builder_); }
  IntList* usr_proc_list() const { return settled(usr_procs_, usr_procs_builder_); }
  EcType* type_list() const { return types_; }

  // Text writers. The forms without a stream write on a new standard-output
  // stream of width 80.
  void print_exp(Exp* e);
  // With max_steps, cut with "..." after that many pieces and operands.
  void print_exp(PtyStream* out, Exp* e, long max_steps = 0);
  void print_exp_def(Exp* e);
  void print_exp_def(PtyStream* out, Exp* e);
  void print_orl();
  void print_orl(PtyStream* out);
  void print_ec();
  void print_ec(PtyStream* out);
  void print_func_decl(int f, PtyStream* out);
  void print_ident_list(IntList* list, PtyStream* out);
  void print_clocked_ident_list(IntList* list, PtyStream* out);
  void print_all_clocked_ident_list(IntList* list, PtyStream* out);
  void print_func_list(IntList* list, PtyStream* out);
  void print_assert_def(PtyStream* out);
  void print_ident_def(IntList* list, PtyStream* out);

  // The key under which Exp::Iprint flags the nodes being written.
  static int print_key;

 protected:
  void store_ident(int s, IdentInfo* info);
  // 1 when a (non-tuple) type of that name has been defined.
  int is_type_name(int name) const;
  void store_func(int s, FuncInfo* info);
  void print_program(PtyStream* out, int ec_syntax);

  EcType* bool_type_;
  EcType* int_type_;
  EcType* real_type_;
  int base_clock_;
  Exp* true_;
  Exp* false_;
  Exp* bottom_;
  Exp* nil_;
  SymbolTable* symbols_;
  int name_;
  SymbolInfoArray* records_;       // IdentInfo per symbol
  SymbolInfoArray* func_records_;  // FuncInfo per symbol
  // The declaration lists are appended through the builders below: read
  // the counted lengths of their cells through the accessors, which settle
  // them, not through these fields.
  IntList* inputs_;
  IntList* outputs_;
  IntList* locals_;
  IntList* assertions_;
  IntList* usr_consts_;
  IntList* usr_funcs_;
  IntList* usr_procs_;
  int nb_inputs_;
  int nb_outputs_;
  int nb_locals_;
  int nb_asserts_;
  int nb_u_types_;
  int nb_usr_consts_;
  int nb_usr_funcs_;
  int nb_usr_procs_;
  IntList* usr_types_;
  EcType* types_;

 private:
  static IntList* settled(IntList* list, CountedListBuilder const& builder) {
    builder.settle();
    return list;
  }

  // Appends to the declaration lists above in constant time.
  CountedListBuilder inputs_builder_;
  CountedListBuilder outputs_builder_;
  CountedListBuilder locals_builder_;
  CountedListBuilder assertions_builder_;
  CountedListBuilder usr_consts_builder_;
  CountedListBuilder usr_funcs_builder_;
  CountedListBuilder usr_procs_builder_;
  CountedListBuilder usr_types_builder_;
};

#endif
