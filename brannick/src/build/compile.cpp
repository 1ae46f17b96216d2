// The road of one compilation: read, normalise, build the model that the
// chosen algorithm needs, run its driver.
#include "brannick/brannick_args.h"
#include "brannick/data_driver.h"
#include "brannick/demand_driver.h"
#include "brannick/driver.h"
#include "brannick/g_model.h"
#include "brannick/gact_model.h"
#include "brannick/gmodel2data_auto.h"
#include <vector>

#include "kettar/errors.h"
#include "kettar/int_list.h"
#include "tarvex/decl.h"
#include "tarvex/ec_parse.h"
#include "tarvex/exp.h"
#include "tarvex/norm_net.h"

namespace {

// The constant nil stands for the value of a flow before its first instant;
// the oc format has no way to write it, so a program may not use it.
bool uses_nil(Net* net, Exp* root, int key)
{
    std::vector<Exp*> todo(1, root);
    while (!todo.empty()) {
        Exp* e = todo.back();
        todo.pop_back();
        if (e == nullptr || e->marked(key))
            continue;
        e->mark(key);
        if (e == net->nil_exp())
            return true;
        for (int i = 0; i < e->arity(); ++i)
            todo.push_back(e->operand(i));
    }
    return false;
}

void refuse_nil(Net* net)
{
    int key = take_a_key();
    IntList* variables[] = {net->output_list(), net->local_list()};
    for (IntList* list : variables)
        for (IntList* l = list; l != nullptr; l = l->tail())
            if (IdentInfo* info = net->get_ident_info(l->head()))
                if (uses_nil(net, info->ec_def(), key))
                    Error("'nil' in the definition of '%s'", net->symbol(l->head()));
    for (IntList* l = net->assertion_list(); l != nullptr; l = l->tail())
        if (IdentInfo* info = net->get_ident_info(l->head()))
            if (uses_nil(net, info->ec_def(), key))
                Error("'nil' in an assertion");
}

}  // namespace

void compile(brannickArgs* options, SymbolTable* table)
{
    NormNet* net = new NormNet(table, static_cast<MinimizeMode>(options->minimize_mode()), 0);
    net->refuse_instantaneous_cycles();
    net->project_single_results();
    if (EcParse(net, table, options->infname()) != 0)
        Error("Syntax errors compilation aborted");
    // Without a node there is no module to write (its file would be ".oc").
    if (net->name() == 0)
        Error("no node in '%s'", options->infname());
    refuse_nil(net);
    net->build();

    if (options->auto_mode() == 2) {
        // The improved builder has its own model, whatever the control choice.
        GModel* model = new GModel(net, CTRL_LOCALS, options->pure_signals(), options->bdd_order(),
                                   options->bdd_page_size(), options->expand_constants());
        new GModel2DataAuto(model, options);
        return;
    }
    GActModel* model = new GActModel(net, static_cast<ControlMode>(options->control_mode()),
                                     options->pure_signals(), options->bdd_order(),
                                     options->bdd_page_size(), options->expand_constants());
    if (options->auto_mode() == 1)
        Model2DataAuto(options, model, net);
    else
        Model2DemandAuto(options, model, net);
}
