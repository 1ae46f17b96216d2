// The actions' definitions restricted by the assertion: what the
// demand-driven builder compares over a class of state vectors. Outside the
// assertion an action's value does not matter, so the restriction lets more
// state vectors agree.
#ifndef BRANNICK_ACTION_GUARDS_H
#define BRANNICK_ACTION_GUARDS_H

#include "bdd/gbdd.h"

class AutoCtrParam;
class Model;

class ActionGuards {
public:
    // Computes every guard at once; the table never changes afterwards.
    ActionGuards(Model* model, AutoCtrParam* param);
    ActionGuards(const ActionGuards&) = delete;
    ActionGuards& operator=(const ActionGuards&) = delete;

    Model* model() const { return model_; }
    AutoCtrParam* param() const { return param_; }
    int nb_actions() const { return nb_actions_; }
    // Guard of action i; the last one, the next-state action, is null.
    const GBdd& guard(int i) const { return guards_[i]; }

private:
    Model* model_;
    GBdd* guards_;
    AutoCtrParam* param_;
    int nb_actions_;
};

#endif
