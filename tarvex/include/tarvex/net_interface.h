// The way into an ec program for the interpreter and the translators: the
// file loaded into a normalised (and, unless asked not to, minimised)
// network, offered as numbered inputs, outputs, locals and assertions, with
// the control analysis that finds the boolean state variables and
// conditions the outputs and assertions depend on.
#ifndef TARVEX_NET_INTERFACE_H
#define TARVEX_NET_INTERFACE_H

#include "tarvex/norm_net.h"

class IntList;
class PtyStream;
class SymbolTable;

// What the interface knows of one expression; indices count from 1, 0 for
// none.
struct PNetInterfaceInfo {
  int condition = 0;
  int statevar = 0;
  int control = 0;
  IntList* outputs = nullptr;  // the last added first
  IntList* locals = nullptr;   // the last added first
  int input = 0;
  int assertion = 0;
};

class PNetInterface {
 protected:
  PNetInterface();

  NormNet* net_;
  int nb_conditions_;
  int nb_statevars_;
  int nb_controls_;
  int nb_outputs_;
  int nb_inputs_;
  int nb_assertions_;
  int nb_locals_;
  Exp** conditions_;
  Exp** statevars_;
  Exp** controls_;
  Exp** outputs_;
  Exp** inputs_;
  Exp** locals_;
  int* output_names_;
  int* input_names_;
  int* local_names_;
  Exp** assertions_;
  ExpList* condition_chain_;
  ExpList* statevar_chain_;
  ExpList* control_chain_;
  int mark_key_;
  int level_key_;
  int info_key_;
};

class NetInterface : public PNetInterface {
 public:
  NetInterface();
  explicit NetInterface(char const* file);
  NetInterface(char const* file, int no_min);
  NetInterface(char const* file, int no_min, int bool_opt);
  NetInterface(char const* file, SymbolTable* symbols);
  NetInterface(char const* file, SymbolTable* symbols, int no_min);
  NetInterface(char const* file, SymbolTable* symbols, int no_min, int bool_opt);

  // 0 on success, 1 when the file cannot be read or parsed.
  int init(char const* file, SymbolTable* symbols, int no_min, int bool_opt);
  // The control analysis; run once per interface.
  void find_control(int add_init);

  NormNet* net() const { return net_; }
  int name() const;
  int nb_inputs() const { return nb_inputs_; }
  int nb_outputs() const { return nb_outputs_; }
  int nb_locals() const { return nb_locals_; }
  int nb_assertions() const { return nb_assertions_; }
  Exp* input(int i) const { return inputs_[i]; }
  Exp* output(int i) const { return outputs_[i]; }
  Exp* local(int i) const { return locals_[i]; }
  Exp* assertion(int i) const { return assertions_[i]; }
  int input_ident(int i) const { return input_names_[i]; }
  int output_ident(int i) const { return output_names_[i]; }
  int local_ident(int i) const { return local_names_[i]; }
  int nb_conditions() const { return nb_conditions_; }
  int nb_statevars() const { return nb_statevars_; }
  int nb_controls() const { return nb_controls_; }
  Exp* condition(int i) const { return conditions_[i]; }
  Exp* statevar(int i) const { return statevars_[i]; }
  Exp* control(int i) const { return controls_[i]; }

  int is_input(Exp* e) const;
  int is_condition(Exp* e) const;
  int is_statevar(Exp* e) const;
  int is_control(Exp* e) const;
  int is_output(Exp* e) const;
  int is_local(Exp* e) const;
  IntList* associated_locals(Exp* e) const;
  PNetInterfaceInfo* get_info(Exp* e) const;

  EcType* type(Exp* e);
  Exp* true_exp() const;
  Exp* false_exp() const;
  Exp* bottom_exp() const;
  EcType* bool_type() const;
  EcType* int_type() const;
  EcType* real_type() const;
  IdentInfo* get_ident_info(int sym) const;
  char const* symbol(int sym) const;
  int add_symbol(char const* text);
  SymbolTable* symbols() const;
  NetCtr* exp_maker();
  Exp* and_exp(Exp* a, Exp* b);
  Exp* or_exp(Exp* a, Exp* b);
  Exp* not_exp(Exp* e);

  void print_exp(Exp* e);
  void print_exp(PtyStream* out, Exp* e);
  void print_exp_def(Exp* e);
  void print_exp_def(PtyStream* out, Exp* e);
  void print_func_decl(int f, PtyStream* out);
  void print_orl();

 protected:
  // init, then a file without a node ends the process with a message.
  void load(char const* file, int no_min, int bool_opt);
  PNetInterfaceInfo* make_info(Exp* e);
  void add_input(Exp* e, int x);
  void add_output(Exp* e, int x);
  void add_assert(Exp* e);
  void add_local(Exp* e, int x);

  // Control analysis.
  void check_order();
  int rec_check_order(Exp* e);
  void rec_find_control(Exp* e);
  int is_bool_mem(Exp* e);
  int is_non_ev_bool(Exp* e);
  int is_comp(Exp* e);
  void add_statevar(Exp* e);
  void add_cond(Exp* e);
  // The level stored by check_order, computed when missing.
  int level(Exp* e);
};

#endif
