// The state-variable model of the improved data-driven algorithm: the
// guarded-action construction on control mode 4, where every local control
// (a boolean local read more than once) is a diagram variable of its own
// with a definition diagram, and variables follow the control indices.
#ifndef BRANNICK_G_MODEL_H
#define BRANNICK_G_MODEL_H

#include "brannick/gact_model.h"

class GModel;

class GConstructor : public GActConstructor {
 public:
  GConstructor(GModel* model, NetCtr* maker, NetSemantic* folder);
  ~GConstructor() override;
};

class GModel : public GActModel {
 public:
  GModel(NormNet* net, ControlMode mode, int pure, int order, int page_size, int expand);
  ~GModel() override;

  int nb_local_controls() const { return nb_local_ctrls_; }
  GBdd local_control_def(int i) const { return local_defs_[i]; }
  GBdd assertion_def(int i) const { return assert_defs_[i]; }
  int bdd_arg_to_local_ctrl_index(int v) const;
  int local_ctrl_index_to_bdd_arg(int l) const { return local_to_var_[l - 1]; }
};

#endif
