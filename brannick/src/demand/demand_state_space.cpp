// The reachable state vectors under the assertion, computed symbolically
// before the refinement so that unreachable vectors neither cause cuts nor
// count as vectors where the assertion cannot hold.
#include "brannick/demand_auto_ctr.h"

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

GBdd DemandAutoCtr::range(GBdd* f, int j)
{
    int n = param_->nb_statevars();
    int x = param_->svar_index_to_bdd_arg(j + 1);
    if (j == n - 1) {
        if (f[j].is_true())
            return GBdd::var(x);
        if (f[j].is_false())
            return GBdd::nvar(x);
        return GBdd::true_gbdd();
    }
    if (f[j].is_true())
        return GBdd::var(x).bdd_and(range(f, j + 1));
    if (f[j].is_false())
        return GBdd::nvar(x).bdd_and(range(f, j + 1));
    GBdd* g = new GBdd[n];
    for (int i = j + 1; i < n; ++i)
        g[i] = f[i].constrain(f[j]);
    GBdd r1 = range(g, j + 1);
    GBdd not_fj = !f[j];
    for (int i = j + 1; i < n; ++i)
        g[i] = f[i].constrain(not_fj);
    GBdd r0 = range(g, j + 1);
    delete[] g;
    return GBdd::make_node(x, r1, r0);
}
