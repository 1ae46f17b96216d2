// The road of one compilation: read, normalise, build the model, run the
// chosen algorithm's driver.
#include "brannick/brannick_args.h"
#include "brannick/data_driver.h"
#include "brannick/demand_driver.h"
#include "brannick/driver.h"
#include "brannick/g_model.h"
#include "brannick/gact_model.h"
#include "brannick/gmodel2data_auto.h"
#include "kettar/errors.h"
#include "tarvex/ec_parse.h"
#include "tarvex/norm_net.h"

void compile(brannickArgs* options, SymbolTable* table)
{
    NormNet* net =
        new NormNet(table, static_cast<MinimizeMode>(options->minimize_mode()), 0);
    if (EcParse(net, table, options->infname()) != 0)
        Error("Syntax errors compilation aborted");
    net->build();

    switch (options->auto_mode()) {
    case 1: {
        GActModel* model = new GActModel(net, static_cast<ControlMode>(options->control_mode()),
                                         options->pure_signals(), options->bdd_order(),
                                         options->bdd_page_size(), options->expand_constants());
        Model2DataAuto(options, model, net);
        break;
    }
    case 2: {
        // "-data2" works on the state-variable model whatever the control
        // choice, and its builder writes the whole automaton itself.
        GModel* model = new GModel(net, CTRL_LOCALS, options->pure_signals(), options->bdd_order(),
                                   options->bdd_page_size(), options->expand_constants());
        new GModel2DataAuto(model, options);
        break;
    }
    default: {
        GActModel* model = new GActModel(net, static_cast<ControlMode>(options->control_mode()),
                                         options->pure_signals(), options->bdd_order(),
                                         options->bdd_page_size(), options->expand_constants());
        Model2DemandAuto(options, model, net);
        break;
    }
    }
}
