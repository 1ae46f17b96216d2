// The precondition of a set of states T, given as a purely boolean diagram
// over the state variables: the (state, condition valuation) pairs whose
// successor lies in T, that is T with every state variable replaced by its
// next-state function. Results are memoised in the client result slot of
// the diagram nodes under a mark of this object's own, so shared
// sub-diagrams are substituted once, across calls too.
#ifndef BRANNICK_PRECOND_COMPUTER_H
#define BRANNICK_PRECOND_COMPUTER_H

#include <cstdint>

#include "bdd/gbdd.h"

class PrecondComputer {
public:
    // n: the highest diagram variable handled; defs: indexed by diagram
    // variable, null diagrams for conditions (not owned).
    PrecondComputer(int n, GBdd* defs);
    PrecondComputer(const PrecondComputer&) = delete;
    PrecondComputer& operator=(const PrecondComputer&) = delete;

    // New care set, progress label and total (0: no progress output). The
    // per-node memo is kept.
    void reset(GBdd const& care, const char* label, std::uint64_t total);
    // Definition i simplified under the care set, computed on first use.
    GBdd* def(int i);
    GBdd operator()(GBdd const& f);

    std::uint64_t counter() const { return counter_; }
    int mark() const { return mark_; }

private:
    void progress();

    GBdd* defs_;
    GBdd* cache_;
    int n_;
    int mark_;
    std::uint64_t counter_;
    std::uint64_t total_;
    const char* label_;
    GBdd care_;
};

#endif
