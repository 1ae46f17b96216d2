// The guarded-action model: the element table turned into an ordered list
// of actions, each with one decision diagram over the boolean controls
// (state variables and conditions) whose leaves are the values it computes,
// closed by the next-state action.
#ifndef BRANNICK_GACT_MODEL_H
#define BRANNICK_GACT_MODEL_H

#include <vector>

#include "bdd/gbdd.h"
#include "brannick/bdd_constructor.h"
#include "brannick/model.h"
#include "brannick/var_set.h"

class DepSetTable;
class GActModel;
class NetSemantic;

class GActConstructor : public BddConstructor {
 public:
  GActConstructor(GActModel* model, NetCtr* maker, NetSemantic* folder);
  int is_control(Exp* e) override;
  int has_value(Exp* e) override;
  GBdd control_bdd(Exp* e) override;
  GBdd value_bdd(Exp* e) override;
  GBdd leaf_bdd(Exp* e) override;
  void store_result(Exp* e, GBdd const& d) override;
  ~GActConstructor() override;

 protected:
  GActModel* model_;
  NetSemantic* folder_;
};

class GActModel : public Model {
 public:
  // An interned set of element numbers: its member count, then its members
  // in increasing order.
  typedef int const* DepSet;

  GActModel(NormNet* net, ControlMode mode, int pure, int order, int page_size, int expand);
  ~GActModel() override;

  void print() override;
  int SEQ_nb_actions() override;
  int SEQ_nb_conds() override;
  ModelInfo* SEQ_action_info(int i) override;
  GBdd SEQ_action_def(int i) override;
  ModelInfo* SEQ_bdd_index_info(int v) override;

  // Read by the automaton builders; no argument is tested.
  int nb_conditions() const { return nb_conds_; }
  ModelInfo* condition(int i) const { return cond_tab_[i]; }
  int nb_controls() const { return nb_vars_; }
  int nb_statevars() const { return nb_statevars_; }
  int nb_assertions() const { return nb_asserts_; }
  GBdd statevar_def(int i) const { return sv_defs_[i]; }
  GBdd* statevar_defs() const { return sv_defs_; }
  GBdd* assertion_defs() const { return assert_defs_; }
  VarSet* initial_state() const { return initial_state_; }
  GBdd initial_prop() const { return initial_prop_; }
  int max_state_var_arg() const { return last_sv_var_; }
  int bdd_arg_to_svar_index(int v) const;
  int bdd_arg_to_cond_index(int v) const;
  int svar_index_to_bdd_arg(int s) const { return sv_to_var_[s - 1]; }
  int cond_index_to_bdd_arg(int c) const { return cond_to_var_[c - 1]; }
  int expand_constants() const { return expand_; }
  int bdd_order() const { return order_; }
  int dep_width() const { return dep_width_; }
  IntList* order() const { return order_list_; }
  DepSet deps(int i) const { return deps_[i]; }
  DepSet predeps(int i) const { return predeps_[i]; }
  int diagram_key() const { return bdd_key_; }

  // The steps of the construction, and what the translator asks.
  ModelInfo* exp_info(Exp* e) const;
  int get_arg_index(ModelInfo* m) const;
  void compute_deps();
  DepSet set_deps(int i);
  void set_predeps(int i, DepSet p);
  DepSet exp_dep(Exp* e);
  DepSet exp_predep(Exp* e);
  void find_tamps();
  int make_tamp(int n);
  GBdd build_elt_bdd(ModelInfo* m);
  GBdd call_builder(ModelInfo* m);
  GBdd leaf_value(Exp* e);
  void print_gbdd(GBdd const& d);

  DepSet empty_dep();
  DepSet single_dep(int n);
  DepSet union_dep(DepSet a, DepSet b);
  DepSet add_dep(DepSet a, int n);

 protected:
  // The state-variable model is this construction with local controls as
  // diagram variables and its own names in messages.
  enum Flavour { GUARDED_ACTIONS, STATE_VARIABLES };
  GActModel(NormNet* net, ControlMode mode, int pure, int order, int page_size, int expand, Flavour f);
  void construct(ControlMode mode, int pure, int page_size);
  void print_set(DepSet s) const;

  Flavour flavour_;
  char const* cls_;
  int dep_width_;
  GActConstructor* translator_;
  NetSemantic* folder_;
  int order_;
  int nb_vars_;
  int* var_to_elt_;
  int last_sv_var_;
  int* sv_to_var_;
  int* cond_to_var_;
  int* local_to_var_;
  int nb_built_;
  int bdd_key_;
  DepSetTable* dep_table_;
  DepSet* deps_;
  DepSet* predeps_;
  // Readers of each element's past value, gathered while the definitions
  // are walked and interned once at the end.
  std::vector<std::vector<int>> past_readers_;
  int dep_key_;
  int predep_key_;
  VarSet* statevar_set_;
  IntList* order_list_;
  GBdd* sv_defs_;
  GBdd* local_defs_;
  GBdd* assert_defs_;
  VarSet* initial_state_;
  GBdd initial_prop_;
  int expand_;
  int nb_actions_;
  ModelInfo** actions_;
};

#endif
