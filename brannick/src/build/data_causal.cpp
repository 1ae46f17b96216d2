// The causal assertion of the data-driven builder: the greatest
// strengthening of the assertion that, from reachable states only, allows
// only transitions into states where the assertion can be met again, for
// every value of the uncontrollable conditions.
#include <vector>

#include "brannick/auto_ctr_param.h"
#include "brannick/data_auto_ctr.h"
#include "brannick/precond_computer.h"
#include "kettar/errors.h"

namespace {

// One computer for the process, so that its memo serves every step.
PrecondComputer* shared_precond = nullptr;

}  // namespace

// The computer is made on the first call and kept for later ones, with reset handing it the
// current care set. The total stays 0 when verbosity is off, which the computer takes as no
// progress to report.
GBdd DataAutoCtr::compute_precond(GBdd const& care, GBdd const& f, const char* label)
{
    if (shared_precond == nullptr)
        shared_precond = new PrecondComputer(max_state_var_arg_, control_defs_);
    std::uint64_t total = 0;
    if (Verbose() != 0) {
        total = static_cast<std::uint64_t>(f.size());
        if (label == nullptr)
            label = "\rcomputing precondition   ";
    }
    shared_precond->reset(care, label, total);
    return (*shared_precond)(f);
}

// Shrinks a in rounds until nothing changes. A round finds the states t that have a choice of
// conditions meeting a, takes the precondition of t, that is the pairs of state and condition
// values leading into t, and keeps the pairs of a that lie in it. The loop ends because a can lose
// pairs but not gain them.
GBdd DataAutoCtr::causal_assertion()
{
    GBdd a = param_->assertion();
    if (a.is_leaf())
        return a;
    GBdd u = param_->unctrl_cube();
    GBdd k = param_->conditions_cube();
    if (!u.is_null())
        a = GBdd::forall(u, a);
    a = a.bdd_and(reachable_states(a));

    GBdd previous = GBdd::null();
    int step = 0;
    while (a != previous) {
        Verbose("\rbuilding causal assert step %d ...", step);
        ++step;
        Verbose(2, "\n");
        previous = a;
        GBdd t = a;
        if (!u.is_null()) {
            Verbose(2, "    computing forall (%d vars/%d nodes) ...", u.size(), a.size());
            // The precondition of the round before can bring uncontrollable conditions back into a
            // through the control definitions, so they are quantified again in each round.
            t = GBdd::forall(u, a);
            Verbose(2, " done\n");
        }
        Verbose(2, "    computing exist (%d vars/%d nodes) ...", k.size(), t.size());
        t = GBdd::exist(k, t);
        Verbose(2, " done\n");
        // States where no choice of the controllable conditions meets the
        // assertion: when the initial state is one, nothing is causal.
        if (!initial_prop_.bdd_and(!t).is_false())
            return GBdd::false_gbdd();
        Verbose(2, "    computing precond (%d nodes) ...", t.size());
        Verbose(2, "\n");
        GBdd p = compute_precond(GBdd::true_gbdd(), t, "    computing precond ... ");
        a = a.bdd_and(p);
    }
    if (step > 0)
        Verbose(" done\n");
    return a;
}

// Follows the pairs of state and condition values that meet a, wave by wave, and collects the
// states they lead to. A state met on the way is in the result even if no pair from it meets a.
GBdd DataAutoCtr::reachable_states(GBdd a)
{
    GBdd r = initial_prop_;
    GBdd done = GBdd::false_gbdd();
    GBdd f = initial_prop_.bdd_and(a);
    int count = 0;
    while (!f.is_false()) {
        ++count;
        Verbose("\rcomputing states space %d ... ", count);
        done = done.bdd_or(f);
        GBdd next = image(f);
        r = r.bdd_or(next);
        f = next.bdd_and(a);
        // Pairs already done may stay as don't-cares; no new one is lost.
        if (done.is_true())
            f = GBdd::false_gbdd();
        else
            f = f.restrict(!done);
    }
    Verbose("done\n");
    return r;
}

// Constraining by s sends a point outside s to a point inside it, the same one for all the
// definitions, so the range of the new vector over all inputs is the image of s. Restrict lacks
// this property and cannot replace it here. s must not be false.
GBdd DataAutoCtr::image(GBdd s)
{
    std::vector<GBdd> values(nb_statevars_);
    for (int k = 1; k <= nb_statevars_; ++k)
        values[k - 1] = statevar_defs_[k - 1].constrain(s);
    return range(values.data(), 0);
}

// Gives the vectors that f[i] and the entries after it can take together, as a diagram over their
// state variables. For two entries x and !x, x true makes the second false and x false makes it
// true, so the result says that exactly one of the two variables is set.
GBdd DataAutoCtr::range(GBdd* f, int i)
{
    GBdd x_pos = GBdd::var(param_->svar_index_to_bdd_arg(i + 1));
    GBdd x_neg = GBdd::nvar(param_->svar_index_to_bdd_arg(i + 1));
    if (i == nb_statevars_ - 1) {
        if (f[i].is_true())
            return x_pos;
        if (f[i].is_false())
            return x_neg;
        return GBdd::true_gbdd();
    }
    if (f[i].is_true())
        return x_pos.bdd_and(range(f, i + 1));
    if (f[i].is_false())
        return x_neg.bdd_and(range(f, i + 1));

    GBdd not_fi = !f[i];
    std::vector<GBdd> pos(nb_statevars_);
    std::vector<GBdd> neg(nb_statevars_);
    bool same = true;
    for (int j = i + 1; j < nb_statevars_; ++j) {
        pos[j] = f[j].constrain(f[i]);
        neg[j] = f[j].constrain(not_fi);
        if (pos[j] != neg[j])
            same = false;
    }
    GBdd r_pos = range(pos.data(), i + 1);
    // The later entries do not depend on the value of f[i], so its variable is free and a second
    // recursion would repeat the first.
    if (same)
        return r_pos;
    GBdd r_neg = range(neg.data(), i + 1);
    return GBdd::make_node(param_->svar_index_to_bdd_arg(i + 1), r_pos, r_neg);
}

GBdd do_forall(GBdd cube, GBdd f)
{
    if (cube.is_null())
        return f;
    Verbose(2, "    computing forall (%d vars/%d nodes) ...", cube.size(), f.size());
    GBdd r = GBdd::forall(cube, f);
    Verbose(2, " done\n");
    return r;
}

GBdd do_exist(GBdd cube, GBdd f)
{
    Verbose(2, "    computing exist (%d vars/%d nodes) ...", cube.size(), f.size());
    GBdd r = GBdd::exist(cube, f);
    Verbose(2, " done\n");
    return r;
}

GBdd DataAutoCtr::reachable_causal_assertion()
{
    GBdd a = param_->assertion();
    GBdd k = param_->conditions_cube();
    GBdd u = param_->unctrl_cube();
    if (!u.is_null())
        k = GBdd::exist(u, k);
    else
        u = GBdd::true_gbdd();
    GBdd seen = initial_prop_;
    GBdd frontier = initial_prop_;
    remove_bad_states(seen, a, u, k);
    GBdd rs = seen.bdd_and(a);
    int count = 0;
    while (!frontier.is_false()) {
        ++count;
        Verbose("\rcomputing states space %d ... ", count);
        // No pair left to follow: the image of nothing is empty (and the
        // cofactor by false is undefined).
        frontier = rs.is_false() ? GBdd::false_gbdd() : image(rs).bdd_and(!seen);
        seen = seen.bdd_or(frontier);
        remove_bad_states(seen, a, u, k);
        // States just removed from seen as bad must leave the frontier too, or their transitions
        // would be followed.
        frontier = frontier.bdd_and(seen);
        rs = frontier.bdd_and(a);
    }
    return a;
}

// A state is bad when some values of the uncontrollable conditions leave no values of the others
// that meet a. The others may thus be chosen knowing the uncontrollable ones, whereas
// causal_assertion wants one choice that suits all their values. Cutting the pairs that lead into
// bad states can make further states bad, hence the loop.
void DataAutoCtr::remove_bad_states(GBdd& states, GBdd& a, GBdd const& u, GBdd const& k)
{
    for (;;) {
        GBdd bad = do_exist(u, do_forall(k, states.bdd_and(!a)));
        if (bad.is_false())
            return;
        if (bad == states)
            Error("inconsistant assertions (backtracking)");
        GBdd p = compute_precond(states, bad, "    computing sink precond ... ");
        a = a.bdd_and(!p);
        states = states.bdd_and(!bad);
    }
}
