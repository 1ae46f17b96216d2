// The action values of one class of the demand-driven builder: one diagram
// over the conditions per action, filled lazily in action order and shared
// with one part (or both, once complete) when the class is split.
#ifndef BRANNICK_PARTITION_INFO_H
#define BRANNICK_PARTITION_INFO_H

#include "bdd/gbdd.h"

class ActionGuards;
struct DDState;

class PartitionInfo {
public:
    explicit PartitionInfo(int n);
    PartitionInfo(const PartitionInfo&) = delete;
    PartitionInfo& operator=(const PartitionInfo&) = delete;

    // Entry i (below the last) is action i's value common to the class, or
    // the null handle while unknown; the last entry is the driver's.
    GBdd* values;
    // 1 once every entry below the last is known and uniform.
    int complete;
};

// The root class's record: none yet.
PartitionInfo* no_partition_info(ActionGuards* actions);

// True when every action is uniform over the class; otherwise the predicate
// over the state variables to cut the class by. first and second receive the
// records the two parts of such a cut take.
GBdd compute_action_values(ActionGuards* actions, DDState* st, PartitionInfo** slot,
                           PartitionInfo** first, PartitionInfo** second);

// A complete record whose every action does nothing (the sink class).
PartitionInfo* bottom_action_values(ActionGuards* actions);

#endif
