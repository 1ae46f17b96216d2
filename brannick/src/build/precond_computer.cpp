/*
 * Computes the precondition of a diagram by putting, for each variable it tests, the definition of
 * that variable. Definitions are simplified by the care set on first use and kept until the next
 * reset. Results are stored in the diagram nodes under this computer's key, so that a shared
 * subdiagram is worked out once.
 */
#include "brannick/precond_computer.h"

#include "kettar/errors.h"
#include "tarvex/exp.h"

namespace {

// The client slot of the diagram nodes; the library's own is slot 0.
const int PRECOND_SLOT = 1;

}  // namespace

PrecondComputer::PrecondComputer(int n, GBdd* defs)
    : defs_(defs), cache_(new GBdd[n >= 0 ? n + 1 : 1]), n_(n), mark_(take_a_key()), counter_(0),
      total_(0), label_(nullptr), care_(GBdd::true_gbdd())
{
}

void PrecondComputer::reset(GBdd const& care, const char* label, std::uint64_t total)
{
    counter_ = 0;
    total_ = total;
    label_ = label;
    care_ = care;
    for (int i = 0; i <= n_; ++i)
        cache_[i] = GBdd::null();
}

GBdd* PrecondComputer::def(int i)
{
    if (cache_[i].is_null() && !defs_[i].is_null())
        cache_[i] = defs_[i].restrict(care_);
    return &cache_[i];
}

void PrecondComputer::progress()
{
    // Callers must check first that the total is not 0.
    unsigned long percent = static_cast<unsigned long>(counter_ * 100 / total_);
    Verbose("\r%s (%lu %%)        ", label_ != nullptr ? label_ : "", percent);
}

GBdd PrecondComputer::operator()(GBdd const& f)
{
    if (f.is_true() || f.is_false())
        return f;
    GBdd r = f.get_unary_res(PRECOND_SLOT, mark_);
    if (!r.is_null()) {
        if (total_ != 0)
            progress();
        return r;
    }
    int i = f.index();
    if (i > n_ || i < 0 || def(i)->is_null())
        IError("PrecondComputer::operator() : bad argument");
    GBdd d = *def(i);
    if (d.is_true()) {
        // A definition that is constant under the care set decides the branch, so the other one is
        // not computed.
        r = (*this)(f.high());
    } else if (d.is_false()) {
        r = (*this)(f.low());
    } else {
        ++counter_;
        if (total_ != 0)
            progress();
        GBdd hi = (*this)(f.high());
        GBdd lo = (*this)(f.low());
        r = d.ite(hi, lo);
    }
    // Substitution commutes with negation, so the same work also answers for !f.
    f.set_unary_res(PRECOND_SLOT, mark_, r);
    (!f).set_unary_res(PRECOND_SLOT, mark_, !r);
    return r;
}
