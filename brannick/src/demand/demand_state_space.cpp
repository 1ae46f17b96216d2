// The reachable state vectors under the assertion, computed symbolically
// before the refinement so that unreachable vectors neither cause cuts nor
// count as vectors where the assertion cannot hold.
#include "brannick/demand_auto_ctr.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "brannick/auto_ctr_param.h"
#include "kettar/errors.h"

GBdd DemandAutoCtr::compute_state_space(GBdd a)
{
    GBdd init = param_->initial_prop();
    GBdd reach = init;
    GBdd done = GBdd::false_gbdd();
    int count = 0;
    GBdd frontier = init.bdd_and(a);
    while (!frontier.is_false()) {
        ++count;
        Verbose("\rcomputing state space %d ... ", count);
        done = done.bdd_or(frontier);
        GBdd img = image(frontier);
        reach = reach.bdd_or(img);
        frontier = img.bdd_and(a);
        if (done.is_true())
            frontier = GBdd::false_gbdd();
        else
            frontier = frontier.restrict(!done);
    }
    Verbose("done\n");
    return reach;
}

GBdd DemandAutoCtr::image(GBdd s)
{
    int n = param_->nb_statevars();
    // Without state variables every non-empty set has one successor, the
    // empty vector.
    if (n == 0)
        return s.is_false() ? GBdd::false_gbdd() : GBdd::true_gbdd();
    GBdd* defs = param_->statevar_defs();
    GBdd* f = new GBdd[n];
    for (int k = 1; k <= n; ++k)
        f[k - 1] = defs[k - 1].constrain(s);
    GBdd r = range(f, 0);
    delete[] f;
    return r;
}

// Ranges keyed by the raw values of the functions still to place (their
// number gives the position). Different value prefixes often leave the same
// functions behind; their common range is computed once.
struct DemandAutoCtr::RangeMemo {
    struct Hash {
        std::size_t operator()(const std::vector<void*>& key) const
        {
            std::size_t h = 14695981039346656037u;
            for (void* v : key)
                h = (h ^ reinterpret_cast<std::uintptr_t>(v)) * 1099511628211u;
            return h;
        }
    };
    std::unordered_map<std::vector<void*>, GBdd, Hash> ranges;
};

GBdd DemandAutoCtr::range(GBdd* f, int j)
{
    RangeMemo memo;
    return range_from(f + j, j, memo);
}

// The arrays of the inner positions hold only the entries still to come, so
// a step costs the positions left, not all of them.
GBdd DemandAutoCtr::range_from(GBdd* f, int j, RangeMemo& memo)
{
    int n = param_->nb_statevars();
    int x = param_->svar_index_to_bdd_arg(j + 1);
    if (j == n - 1) {
        if (f[0].is_true())
            return GBdd::var(x);
        if (f[0].is_false())
            return GBdd::nvar(x);
        return GBdd::true_gbdd();
    }
    if (f[0].is_true())
        return GBdd::var(x).bdd_and(range_from(f + 1, j + 1, memo));
    if (f[0].is_false())
        return GBdd::nvar(x).bdd_and(range_from(f + 1, j + 1, memo));
    int rest = n - j - 1;
    std::vector<void*> key(rest + 1);
    for (int i = 0; i <= rest; ++i)
        key[i] = f[i].value();
    auto found = memo.ranges.find(key);
    if (found != memo.ranges.end())
        return found->second;
    GBdd* g = new GBdd[rest];
    for (int i = 0; i < rest; ++i)
        g[i] = f[i + 1].constrain(f[0]);
    GBdd r1 = range_from(g, j + 1, memo);
    GBdd not_fj = !f[0];
    for (int i = 0; i < rest; ++i)
        g[i] = f[i + 1].constrain(not_fj);
    GBdd r0 = range_from(g, j + 1, memo);
    delete[] g;
    GBdd r = GBdd::make_node(x, r1, r0);
    memo.ranges.emplace(std::move(key), r);
    return r;
}
