/*
 * Drives the data-driven construction from a model to the printed automaton. The names of
 * uncontrollable conditions are first resolved to condition indices, which go with the other
 * options into the parameter object that the builder works from. The builder then hands out states
 * one at a time, and the sequencer, which is built on the printer, receives for each the actions
 * simplified for that state. The prologues must be printed before the first state and the
 * epilogues after the last.
 */
#include "brannick/data_driver.h"

#include <string>

#include "brannick/auto_ctr_param.h"
#include "brannick/brannick_args.h"
#include "brannick/data_auto_ctr.h"
#include "brannick/gact_model.h"
#include "brannick/oc_fmt_printer.h"
#include "brannick/sequence_mng.h"
#include "kettar/errors.h"
#include "kettar/int_list.h"
#include "kettar/symbol_table.h"
#include "tarvex/exp.h"
#include "tarvex/norm_net.h"

// Gives null when the option names nothing. Each index is put at the head, so names that resolve
// to conditions 2 and then 5 come back as 5, 2. The search stops at the first condition whose
// expression carries the symbol.
IntList* resolve_unctrl_conditions(brannickArgs* options, GActModel* model)
{
    IntList* conditions = nullptr;
    SymbolTable* table = options->symbols();
    for (IntList* l = options->unctrls(); l != nullptr; l = l->tail()) {
        int symbol = l->head();
        const char* name = (*table)[symbol];
        Verbose("Model2DataAuto: checking uncontrable cond \"%s\"\n", name);
        ModelInfo* found = nullptr;
        for (int i = 0; i < model->nb_conditions() && found == nullptr; ++i) {
            ModelInfo* c = model->condition(i);
            Exp* source = c->exp();
            if (source != nullptr && source->ident() != 0 && source->ident() == symbol)
                found = c;
        }
        if (found == nullptr)
            Error("while treating -unctrl option, cannot find a condition named \"%s\"", name);
        Verbose("Model2DataAuto: found COND %d = %s\n", found->condition_index(), name);
        conditions = new IntList(found->condition_index(), conditions);
    }
    return conditions;
}

// Without a name in the options, a node called abc gives abc.oc.
const char* output_file_name(brannickArgs* options, GActModel* model)
{
    if (options->outfname() != nullptr)
        return options->outfname();
    // The printer keeps the pointer until the end of the run.
    std::string* name = new std::string(model->node_name());
    *name += ".oc";
    return name->c_str();
}

void Model2DataAuto(brannickArgs* options, GActModel* model, NormNet*)
{
    IntList* unctrl = resolve_unctrl_conditions(options, model);
    Model2AutoParam* param = new Model2AutoParam(model, options->causal_assert(), unctrl,
                                                 options->build_sink(), options->do_state_space());
    DataAutoCtr* builder = new DataAutoCtr(options->max_states(), param);
    Verbose("building automaton (Data-driven) ... \n");

    OcFmtPrinter* printer = new OcFmtPrinter(output_file_name(options, model), model,
                                             options->output_format(), options->big_real());
    OcFmtPrinter::install_interrupt_handler();
    SequenceMng* sequencer = new SequenceMng(model, printer, options->sequence_mode());
    int nb_actions = model->SEQ_nb_actions();
    GBdd* actions = new GBdd[nb_actions];
    GBdd bottom = GBdd::leaf(model->bottom_exp());

    printer->print_module_prlg();
    printer->print_automaton_prlg();

    int number;
    VarSetWord* row;
    GBdd transitions;
    while (builder->next_state(&number, &row, &transitions)) {
        GBdd context = builder->state_assertion(row);
        // A false context cannot serve as a care set for restrict, so that state takes the other
        // branch.
        if (!context.is_false()) {
            for (int i = 0; i < nb_actions - 1; ++i)
                actions[i] = builder->restrict_to_state(model->SEQ_action_def(i), row)
                                 .restrict(context);
        } else {
            // The sink: no valuation meets the assertion, so the state does
            // nothing but loop.
            for (int i = 0; i < nb_actions - 1; ++i)
                actions[i] = bottom;
        }
        // The last slot is reserved for the transition diagram, which is why the loops above stop
        // at nb_actions - 1. The array is reused, so all its slots are refilled for each state.
        actions[nb_actions - 1] = transitions;
        (*sequencer)(number, actions, context);
    }

    printer->print_automaton_eplg();
    printer->print_module_eplg();
}
