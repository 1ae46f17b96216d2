// The improved data-driven compilation ("-data2"): explores the reachable
// state-variable vectors breadth first and writes each state's code as it
// goes, evaluating every local control once per state. The constructor does
// the whole back end, output file included.
#ifndef BRANNICK_GMODEL2DATA_AUTO_H
#define BRANNICK_GMODEL2DATA_AUTO_H

#include "bdd/gbdd.h"
#include "brannick/var_set.h"

class GModel;
class OcFmtPrinter;
class SequenceMng;
class SetTable;
class brannickArgs;

class GModel2DataAuto {
public:
    GModel2DataAuto(GModel* model, brannickArgs* options);
    GModel2DataAuto(const GModel2DataAuto&) = delete;
    GModel2DataAuto& operator=(const GModel2DataAuto&) = delete;

    GBdd eval_bdd_in_state(const GBdd& d);
    GBdd eval_local_control_in_state(int l);
    GBdd next_states();
    GBdd next_states_rec(int k, GBdd* v);

    int nb_transitions() const { return transitions_; }

private:
    void treat_state(int c);

    GModel* model_;
    brannickArgs* options_;
    OcFmtPrinter* printer_;
    SequenceMng* sequencer_;
    SetTable* states_;
    int current_state_;
    VarSetWord* current_row_;
    GBdd* local_control_values_;
    GBdd* statevar_values_;
    GBdd assertion_;
    GBdd* action_values_;
    int transitions_;
    GBdd next_state_diagram_;
};

#endif
