/*
 * Fills the action values of a state class on demand, one action after the other, until one of
 * them is found to differ inside the class. Entries already computed are kept, so an incomplete
 * class is resumed where it stopped. The last entry is never filled here.
 */
#include "brannick/partition_info.h"

#include "brannick/action_guards.h"
#include "brannick/demand_auto_ctr.h"
#include "brannick/model.h"

PartitionInfo::PartitionInfo(int n) : values(new GBdd[n]), complete(0) {}

PartitionInfo* no_partition_info(ActionGuards*) { return nullptr; }

GBdd compute_action_values(ActionGuards* actions, DDState* st, PartitionInfo** slot,
                           PartitionInfo** first, PartitionInfo** second)
{
    // In a complete class each value holds for all its vectors, so both parts of a later split can
    // point to the same object.
    if (*slot != nullptr && (*slot)->complete != 0) {
        *first = *slot;
        *second = *slot;
        return GBdd::true_gbdd();
    }
    int n = actions->model()->SEQ_nb_actions();
    if (*slot == nullptr)
        *slot = new PartitionInfo(n);
    GBdd* values = (*slot)->values;
    GBdd r = GBdd::true_gbdd();
    // Stop at the first action whose value differs over the class: the part
    // holding the value met first keeps the entries computed so far.
    for (int i = 0; i < n - 1 && r.is_true(); ++i) {
        if (!values[i].is_null())
            continue;
        GBdd v;
        r = DemandAutoCtr::current()->stable_in_class(st->diagram, actions->guard(i), v);
        values[i] = v;
    }
    if (r.is_true())
        (*slot)->complete = 1;
    *first = *slot;
    *second = nullptr;
    return r;
}

PartitionInfo* bottom_action_values(ActionGuards* actions)
{
    Model* model = actions->model();
    int n = model->SEQ_nb_actions();
    PartitionInfo* info = new PartitionInfo(n);
    GBdd bottom = GBdd::leaf(model->bottom_exp());
    for (int i = 0; i < n - 1; ++i)
        info->values[i] = bottom;
    info->complete = 1;
    return info;
}
