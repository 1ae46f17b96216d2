// Evaluation of an expression tree into a diagram under the current memory.
#include <cstdio>
#include <vector>

#include "bdd_interpret.h"

namespace halvic {

namespace {

// A user-function call this deep in the evaluation ends in null rather
// than in a stack overflow (a function may call itself through a lazy
// "if", so recursion itself is allowed).
int const MAX_CALL_DEPTH = 4000;

// A conjunction of positive variables; true is the empty one.
bool is_cube(GBdd q) {
  while (!q.is_leaf()) {
    if (q.low() != GBdd::false_gbdd()) return false;
    q = q.high();
  }
  return q == GBdd::true_gbdd();
}

}  // namespace

GBdd exactly_one(GBdd* x, int a, int b) {
  if (a == b) return x[a];
  return x[a].ite(none_of(x, a + 1, b), exactly_one(x, a + 1, b));
}

GBdd none_of(GBdd* x, int a, int b) {
  if (a == b) return !x[a];
  return x[a].ite(GBdd::false_gbdd(), none_of(x, a + 1, b));
}

GBdd at_most_one(GBdd* x, int a, int b) {
  if (a == b) return GBdd::true_gbdd();
  return x[a].ite(none_of(x, a + 1, b), at_most_one(x, a + 1, b));
}

GBdd BddInterpret::eval(CalcExp* e) {
  ++eval_depth_;
  GBdd result = eval_node(e);
  if (--eval_depth_ == 0) calls_exhausted_ = false;
  return result;
}

GBdd BddInterpret::eval_node(CalcExp* e) {
  switch (e->kind) {
    case CALC_IDENT: {
      IdentInfo* entry = lookup(e->symbol);
      if (!entry) {
        GBdd literal = GBdd::var(var_count());
        var_names_.push_back(const_cast<char*>(name(e->symbol)));
        install(e->symbol, new ArgInfo(e->symbol, literal));
        return literal;
      }
      if (ArgInfo* arg = entry->is_arg()) return arg->diagram;
      if (VarInfo* var = entry->is_var()) return var->diagram;
      if (ConstInfo* c = entry->is_const()) return c->diagram;
      std::printf("unknown ident \"%s\"\n", name(e->symbol));
      return GBdd::null();
    }
    case CALC_NOT: {
      GBdd f = eval(e->operands[0]);
      if (f.is_null()) return f;
      return !f;
    }
    case CALC_AND:
    case CALC_OR:
      return eval_chain(e);
    case CALC_IMPL:
    case CALC_EQUIV:
    case CALC_EXIST:
    case CALC_FORALL: {
      GBdd f = eval(e->operands[0]);
      GBdd g = eval(e->operands[1]);
      if (f.is_null() || g.is_null()) return GBdd::null();
      switch (e->kind) {
        case CALC_IMPL:
          return f.impl(g);
        case CALC_EQUIV:
          return eq(f, g);
        case CALC_EXIST:
        case CALC_FORALL:
          // A listed name that holds a stored value or a constant leaves no
          // cube to quantify over, which the library refuses outright.
          if (!is_cube(f)) {
            std::fprintf(stderr, "%s gives null: its list names a value, not only variables\n",
                         e->kind == CALC_EXIST ? "exist" : "forall");
            return GBdd::null();
          }
          return e->kind == CALC_EXIST ? f.exist(g) : f.forall(g);
        default:
          return GBdd::null();
      }
    }
    case CALC_EXACTLY_ONE:
    case CALC_NONE:
    case CALC_AT_MOST_ONE:
      return eval_list(e, e->kind);
    case CALC_IF: {
      GBdd c = eval(e->operands[0]);
      if (c.is_null()) return c;
      if (c == GBdd::true_gbdd()) return eval(e->operands[1]);
      if (c == GBdd::false_gbdd()) return eval(e->operands[2]);
      GBdd t = eval(e->operands[1]);
      GBdd f = eval(e->operands[2]);
      if (t.is_null() || f.is_null()) return GBdd::null();
      return c.ite(t, f);
    }
    case CALC_LET: {
      GBdd value = eval(e->operands[0]);
      IdentInfo* saved = lookup(e->symbol);
      VarInfo* binding = new VarInfo(e->symbol, value);
      install(e->symbol, binding);
      GBdd result = eval(e->operands[1]);
      delete binding;
      install(e->symbol, saved);
      return result;
    }
    case CALC_CALL:
      return eval_call(e);
    default:
      return GBdd::null();
  }
}

// A left-nested chain of one operator, a and b and c ..., as long as the
// input makes it: its operands are evaluated in order along the left spine,
// then combined pairwise, which gives the same diagram (the operators are
// associative) in a time that grows as n log n on a long product.
GBdd BddInterpret::eval_chain(CalcExp* e) {
  std::vector<CalcExp*> rights;
  CalcExp* left = e;
  for (; left->kind == e->kind; left = left->operands[0]) rights.push_back(left->operands[1]);
  std::vector<GBdd> values;
  values.reserve(rights.size() + 1);
  values.push_back(eval(left));
  for (size_t i = rights.size(); i-- > 0;) values.push_back(eval(rights[i]));
  for (GBdd const& v : values) {
    if (v.is_null()) return GBdd::null();
  }
  while (values.size() > 1) {
    size_t n = values.size();
    for (size_t i = 0; i + 1 < n; i += 2) {
      GBdd f = values[i];
      GBdd const& g = values[i + 1];
      values[i / 2] = e->kind == CALC_AND ? f.bdd_and(g) : f.bdd_or(g);
    }
    if (n % 2) values[n / 2] = values[n - 1];
    values.resize((n + 1) / 2);
  }
  return values[0];
}

GBdd BddInterpret::eval_list(CalcExp* e, unsigned kind) {
  std::vector<GBdd> values;
  for (int i = 0; i < e->nb_operands; ++i) {
    GBdd f = eval(e->operands[i]);
    if (f.is_null()) return f;
    values.push_back(f);
  }
  int last = static_cast<int>(values.size()) - 1;
  if (kind == CALC_EXACTLY_ONE) return exactly_one(values.data(), 0, last);
  if (kind == CALC_NONE) return none_of(values.data(), 0, last);
  return at_most_one(values.data(), 0, last);
}

GBdd BddInterpret::eval_call(CalcExp* e) {
  IdentInfo* entry = lookup(e->symbol);
  char const* text = name(e->symbol);
  if (!entry) {
    std::printf("unknown function \"%s\"\n", text);
    return GBdd::null();
  }
  if (PredefFuncInfo* f = entry->is_predef_func()) {
    if (f->arity != -1 && f->arity != e->nb_operands) {
      std::printf("%d operands are expected for \"%s\" function\n", f->arity, text);
      return GBdd::null();
    }
    std::vector<GBdd> values;
    for (int i = 0; i < e->nb_operands; ++i) {
      GBdd v = eval(e->operands[i]);
      if (v.is_null()) return v;
      values.push_back(v);
    }
    return f->function(e->nb_operands, values.data());
  }
  if (UsrFuncInfo* f = entry->is_usr_func()) {
    if (f->arity != e->nb_operands) {
      std::printf("%d operands are expected for \"%s\" function\n", f->arity, text);
      return GBdd::null();
    }
    if (calls_exhausted_) return GBdd::null();
    if (eval_depth_ >= MAX_CALL_DEPTH) {
      std::printf("too many nested calls of \"%s\" function\n", text);
      calls_exhausted_ = true;
      return GBdd::null();
    }
    std::vector<GBdd> values;
    for (int i = 0; i < e->nb_operands; ++i) values.push_back(eval(e->operands[i]));
    std::vector<IdentInfo*> saved(f->arity);
    std::vector<VarInfo*> bindings(f->arity);
    for (int i = 0; i < f->arity; ++i) {
      saved[i] = lookup(f->formals[i]);
      bindings[i] = new VarInfo(f->formals[i], values[i]);
      install(f->formals[i], bindings[i]);
    }
    GBdd result = eval(f->body);
    // Undone in reverse order, so that a formal named twice gets its
    // outer entry back.
    for (int i = f->arity - 1; i >= 0; --i) {
      delete bindings[i];
      install(f->formals[i], saved[i]);
    }
    return result;
  }
  std::printf("\"%s\" is not a function\n", text);
  return GBdd::null();
}

}  // namespace halvic
