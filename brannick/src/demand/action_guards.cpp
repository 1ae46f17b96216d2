#include "brannick/action_guards.h"

#include "brannick/auto_ctr_param.h"
#include "brannick/model.h"

ActionGuards::ActionGuards(Model* model, AutoCtrParam* param)
    : model_(model), guards_(nullptr), param_(param), nb_actions_(model->SEQ_nb_actions())
{
    guards_ = new GBdd[nb_actions_];
    GBdd assertion = param->assertion();
    for (int i = 0; i < nb_actions_ - 1; ++i) {
        GBdd def = model->SEQ_action_def(i);
        // An assertion that never holds leaves nothing to simplify by; the
        // builder reports it as a non-causal assertion.
        guards_[i] = assertion.is_false() ? def : def.restrict(assertion);
    }
}
