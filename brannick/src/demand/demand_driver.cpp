/*
 * Runs the demand-mode construction as a pull loop: the builder hands back one state number at a
 * time with its diagram node and its transitions, and the loop passes that state's action values
 * to the sequencer. The prologues are printed before the first state and the epilogues after the
 * last one.
 */
#include "brannick/demand_driver.h"

#include "brannick/action_guards.h"
#include "brannick/auto_ctr_param.h"
#include "brannick/brannick_args.h"
#include "brannick/data_driver.h"
#include "brannick/demand_auto_ctr.h"
#include "brannick/gact_model.h"
#include "brannick/oc_fmt_printer.h"
#include "brannick/partition_info.h"
#include "brannick/sequence_mng.h"
#include "kettar/errors.h"

void Model2DemandAuto(brannickArgs* options, GActModel* model, NormNet*)
{
    if (options->unctrls() != nullptr)
        IError("-unctrl option is not supported in -demand mode");
    Model2AutoParam* param = new Model2AutoParam(model, options->causal_assert(), nullptr,
                                                 options->build_sink(), options->do_state_space());
    ActionGuards* guards = new ActionGuards(model, param);
    DemandAutoCtr* builder = new DemandAutoCtr(param, guards, options->auto_mode() == 3 ? 1 : 0);

    OcFmtPrinter* printer = new OcFmtPrinter(output_file_name(options, model), model,
                                             options->output_format(), options->big_real());
    OcFmtPrinter::install_interrupt_handler();
    SequenceMng* sequencer = new SequenceMng(model, printer, options->sequence_mode());
    printer->print_module_prlg();
    printer->print_automaton_prlg();

    int last = model->SEQ_nb_actions() - 1;
    DDNode* node = nullptr;
    GBdd transitions;
    // State numbers are never negative, so a negative return value is the end mark and 0 is still
    // a state to emit.
    for (int k = builder->AUTO_first_state(&node, transitions); k >= 0;
         k = builder->AUTO_next_state(&node, transitions)) {
        PartitionInfo* info = node->state.info;
        if (info == nullptr || info->complete == 0)
            IError("Model2DemandAuto: state %d without its action values", k);
        // The last slot is reserved for the transitions: with 5 actions, slots 0 to 3 hold action
        // values and slot 4 receives the diagram returned by the builder.
        info->values[last] = transitions;
        (*sequencer)(k, info->values, GBdd::true_gbdd());
    }

    Verbose("\rDONE => %5d states %5d transitions                \n", printer->nb_states(),
            printer->nb_goto_calls());
    printer->print_automaton_eplg();
    printer->print_module_eplg();
}
