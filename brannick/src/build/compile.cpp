// The road of one compilation: read, normalise, build the model that the
// chosen algorithm needs, run its driver.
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
    NormNet* net = new NormNet(table, static_cast<MinimizeMode>(options->minimize_mode()), 0);
    if (EcParse(net, table, options->infname()) != 0)
        Error("Syntax errors compilation aborted");
    // Without a node there is no module to write (its file would be ".oc").
    if (net->name() == 0)
        Error("no node in '%s'", options->infname());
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
