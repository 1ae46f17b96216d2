// The element table of one normalised program: one ModelInfo per value that
// the generated code reads, computes or tests, the typed locations that
// become the oc variables, and the SEQ_ interface through which the
// sequencer and the oc writer read the actions of a derived model.
// Definitions: src/model/model.cpp (table), control_extraction.cpp,
// element_defs.cpp.
#ifndef BRANNICK_MODEL_H
#define BRANNICK_MODEL_H

#include <cstdint>
#include <vector>

#include "bdd/gbdd.h"
#include "tarvex/exp.h"

class EcType;
class IntList;
class Net;
class NetCtr;
class NormNet;

// The control choice: 0 "-0", 1 "-0.5", 2 "-1", 3 "-2"; 4 is the
// state-variable model's own.
enum ControlMode : int32_t {
  CTRL_SINGLE_LOOP = 0,
  CTRL_SINGLE_LOOP_ITE = 1,
  CTRL_CLOCKS = 2,
  CTRL_BOOLEANS = 3,
  CTRL_LOCALS = 4
};

enum ModelInfoMode : int32_t {
  UNKNOWN = 0,
  STATEVAR = 1,
  LOCAL_CTRL = 2,
  INSIG = 3,
  OUTSIG = 4,
  PURE_INSIG = 5,
  PURE_OUTSIG = 6,
  IMPL = 7,
  INIT_MEM = 8,
  PROC_CALL = 9,
  ASSERTION = 10,
  NEXT_STATE = 11
};

enum { NB_MODEL_INFO_MODES = 12 };

// The enumerator's own name ("UNKNOWN" ... "NEXT_STATE"); "??" out of range.
char const* model_info_mode_name(int mode);

// The name that the oc file shows for a location. The text is not copied.
struct SourceDef {
  int32_t kind;  // 0 no name, 1 named
  char const* name;

  SourceDef() : kind(0), name(nullptr) {}
  void init(char const* text) {
    kind = 1;
    name = text;
  }
};

// One typed location; the oc writer requires indices 0, 1, 2 ... in list
// order.
struct ModelLoc {
  SourceDef* source;
  int32_t index;
  EcType* type;
  Exp* initial_value;
  ModelLoc* next;

  ModelLoc(int i, EcType* t, SourceDef* s, Exp* init)
      : source(s), index(i), type(t), initial_value(init), next(nullptr) {}

  int get_index() const { return index; }
  EcType* get_type() const { return type; }
  Exp* get_initial_value() const { return initial_value; }
  SourceDef* get_source() const { return source; }
  ModelLoc* get_next() const { return next; }
};

class ModelInfo {
 public:
  ModelInfo();
  ModelInfo(ModelInfoMode mode, Exp* e, int number, ModelInfo* next);

  int is_control() const;
  int is_data() const;
  int is_proc_call() const { return mode_ == PROC_CALL ? 1 : 0; }

  int condition_index() const { return cond_index_; }
  int state_var_index() const { return statevar_index_; }
  int local_control_index() const { return local_ctrl_index_; }
  int control_index() const { return control_index_; }
  Exp* initial_value() const { return initial_value_; }
  SourceDef* source() { return &source_; }
  int number() const { return number_; }
  ModelInfoMode mode() const { return mode_; }
  int action_index() const { return action_index_; }
  int assertion_index() const { return assert_index_; }
  int memory_index() const { return mem_index_; }
  int buffered() const { return buffered_; }
  ModelLoc* loc() const { return loc_; }
  int get_nb_res() const { return nb_res_; }
  ModelLoc* proc_res(int i) const { return res_locs_[i]; }
  int signal_name() const { return sig_name_; }
  int signal_index() const { return sig_index_; }
  Exp* model_ref() const { return model_ref_; }
  Exp* past_ref() const { return past_ref_; }
  Exp* exp() const { return exp_; }
  Exp* def() const { return def_; }
  GBdd const& bdd() const { return bdd_; }
  ModelInfo* next() const { return next_; }

  void set_mode(ModelInfoMode m) { mode_ = m; }
  void set_action_index(int i) { action_index_ = i; }
  void set_def(Exp* e) { def_ = e; }
  void set_bdd(GBdd const& d) { bdd_ = d; }
  void set_initial_value(Exp* e) { initial_value_ = e; }

  // "ModelInfo %d\n" and the lines that apply, with printf.
  void print(Net* net);

  // The fields, in the record's order.
  int32_t cond_index_;
  Exp* initial_value_;
  int32_t statevar_index_;
  int32_t local_ctrl_index_;
  int32_t control_index_;
  SourceDef source_;
  int32_t number_;
  ModelInfoMode mode_;
  int32_t action_index_;
  int32_t assert_index_;
  int32_t mem_index_;
  int32_t buffered_;
  ModelLoc* loc_;
  int32_t nb_res_;
  ModelLoc** res_locs_;
  int32_t sig_name_;
  int32_t sig_index_;
  Exp* model_ref_;
  Exp* past_ref_;
  Exp* exp_;
  Exp* def_;
  GBdd bdd_;
  ModelInfo* next_;
};

class Model {
 public:
  explicit Model(NormNet* net);
  virtual ~Model();

  virtual void print();
  virtual int SEQ_nb_actions();
  virtual int SEQ_nb_conds();
  virtual ModelInfo* SEQ_action_info(int i);
  virtual GBdd SEQ_action_def(int i);
  virtual ModelInfo* SEQ_bdd_index_info(int v);

  // Control extraction, then the element definitions.
  void check(ControlMode mode, int pure);

  int nb_elts() const { return nb_elts_; }
  ModelInfo* get_elt_info(int n) const { return elts_tab_[n - 1]; }
  NormNet* norm_net() const { return net_; }
  NetCtr* exp_maker() const { return maker_; }
  char const* node_name() const;
  Exp* true_exp() const;
  Exp* false_exp() const;
  Exp* bottom_exp() const;
  int get_nb_sig() const { return nb_sig_; }
  IntList* get_signals_list() const;
  ModelLoc* get_first_loc() { return &first_loc_; }
  int get_nb_loc() const { return nb_loc_; }
  void add_signal_list(int n);
  int ref_exp_to_loc_index(Exp* e);
  int proj_ref_exp_to_loc_index(Exp* e, int k);

  int nb_state_vars() const { return nb_statevars_; }
  int nb_local_ctrls() const { return nb_local_ctrls_; }
  int nb_asserts() const { return nb_asserts_; }
  int nb_conds() const { return nb_conds_; }
  int nb_ctrls() const { return nb_ctrls_; }
  int nb_mems() const { return nb_mems_; }
  int def_count() const { return nb_defs_; }
  ModelInfo* cond_info(int c) const { return cond_tab_[c - 1]; }

  // Numbering, naming and locations.
  int incr_nb_elts();
  void link_info(Exp* e, ModelInfo* m);
  ModelLoc* new_loc(EcType* type, SourceDef* source, Exp* init);
  ModelLoc* add_loc(EcType* type, SourceDef* source);
  ModelLoc* add_loc(int type_name, SourceDef* source);
  ModelLoc** add_proc_results(EcType* type, int* count);

  // The element that e carries under the link key, or null.
  ModelInfo* exp_elt(Exp* e) const;

  // Adding and marking elements.
  ModelInfo* add_input(Exp* e, int ident);
  ModelInfo* add_pure_input(Exp* e, int ident);
  ModelInfo* add_statevar(Exp* e);
  ModelInfo* add_local_control(Exp* e);
  ModelInfo* add_impl(Exp* e, char const* name);
  ModelInfo* add_impl(Exp* e) { return add_impl(e, nullptr); }
  ModelInfo* add_init_mem(Exp* e);
  ModelInfo* add_proc_call(Exp* e);
  void add_mem(Exp* e);
  void add_cond(Exp* e);
  ModelInfo* add_output(Exp* e, int ident);
  ModelInfo* add_pure_output(Exp* e, int ident);
  ModelInfo* add_assert(Exp* e);

  // Classification of normal-form expressions.
  int is_bool(Exp* e);
  int is_bool_mem(Exp* e);
  int is_comp(Exp* e);
  int is_cond(Exp* e);
  int is_bool_local(Exp* e);

  // Control extraction.
  void ctrl_0(int pure);
  void ctrl_1(int pure);
  void ctrl_2(int pure);
  void ctrl_local(int pure);
  void compute_weights();
  int exp_weight(Exp* e);
  void rec_ctrl_0(Exp* e);
  void rec_ctrl_1(Exp* e, int context);
  void rec_ctrl_1_bool(Exp* e, int context);
  void rec_build_1(Exp* e);
  void rec_ctrl_2(Exp* e);
  void rec_ctrl_local(Exp* e);

  // Element definitions.
  void build_defs();
  Exp* replace_bottom_else(Exp* e, Exp* x);
  Exp* build_control_exp(Exp* e);
  Exp* build_control_exp_def(Exp* e);
  Exp* build_data_exp(Exp* e);
  Exp* build_data_exp_def(Exp* e);
  static int is_control_op(int kind);
  static int is_data_op(int kind);

 protected:
  // Operands of e in the order of their stored weights.
  int weight_order(Exp* e, Exp** order);
  void ctrl_2_body(int pure, int locals);
  void close_extraction();
  // Shape-preserving rebuild of e over new operands, through the maker.
  Exp* rebuild(Exp* e, Exp** ops);
  void enter_def(Exp* e, int builder);
  void leave_def(Exp* e, int builder);

  NormNet* net_;
  NetCtr* maker_;
  ModelInfo* infos_;
  ModelInfo** elts_tab_;
  ModelInfo** cond_tab_;
  int32_t capacity_;
  int32_t nb_elts_;
  int32_t nb_statevars_;
  int32_t nb_local_ctrls_;
  int32_t nb_asserts_;
  int32_t nb_conds_;
  int32_t nb_ctrls_;
  int32_t nb_mems_;
  int32_t nb_sig_;
  // The signals' element numbers in order; the list is made from them when
  // asked for, as appending to a counted list walks all of it.
  std::vector<int> sig_numbers_;
  mutable IntList* sig_list_;
  int32_t weight_key_;
  // Instantaneous cycles: frames of memory and leaf nodes on the weight
  // walk, and the in-progress marks of the walk and the definition builders.
  int32_t weight_busy_key_;
  int32_t weight_depth_;
  int32_t def_busy_key_;
  int32_t link_key_;
  int32_t local_key_;
  int32_t context_key_;
  unsigned char ite_flag_;
  int32_t nb_defs_;
  int32_t ctrl_def_key_;
  int32_t data_def_key_;
  Exp* false_value_;
  int32_t nb_loc_;
  ModelLoc first_loc_;
  ModelLoc* last_loc_;
};

#endif
