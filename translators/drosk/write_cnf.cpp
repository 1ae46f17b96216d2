#include "write_cnf.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "kettar/int_list.h"
#include "kettar/pty_stream.h"
#include "tarvex/net_ctr.h"
#include "tarvex/net_interface.h"
#include "translators/frame.h"

CnfClause::CnfClause(CnfClause* n, int a) : next(n), lit1(a), lit2(0), lit3(0) {}
CnfClause::CnfClause(CnfClause* n, int a, int b) : next(n), lit1(a), lit2(b), lit3(0) {}
CnfClause::CnfClause(CnfClause* n, int a, int b, int c) : next(n), lit1(a), lit2(b), lit3(c) {}

namespace {

NetInterface* net = nullptr;
int var_counter = 0;
CnfClause* clauses = nullptr;
int nb_clauses = 0;
ExpList* leaves = nullptr;
IntList* leaf_vars = nullptr;
int memo_key = 0;

void add(int a) {
  clauses = new CnfClause(clauses, a);
  ++nb_clauses;
}
void add(int a, int b) {
  clauses = new CnfClause(clauses, a, b);
  ++nb_clauses;
}
void add(int a, int b, int c) {
  clauses = new CnfClause(clauses, a, b, c);
  ++nb_clauses;
}

[[noreturn]] void bad_arity(Exp* e) {
  fprintf(stderr, "unexpected n-ary operator %s with arity %d\n", nodekey(e->kind()), e->arity());
  exit(1);
}

Exp* nor_of(int n, Exp** ops) {
  if (n == 1) return net->not_exp(ops[0]);
  Exp* rest = (*net->exp_maker())(NOR_n, n - 1, ops + 1);
  return net->and_exp(net->not_exp(ops[0]), rest);
}

Exp* at_most_one_of(int n, Exp** ops) {
  if (n == 2) return net->or_exp(net->not_exp(ops[0]), net->not_exp(ops[1]));
  Exp* rest = (*net->exp_maker())(DIESE_n, n - 1, ops + 1);
  Exp* none = (*net->exp_maker())(NOR_n, n - 1, ops + 1);
  return net->or_exp(net->and_exp(net->not_exp(ops[0]), rest), net->and_exp(ops[0], none));
}

// A free variable for e, listed with the leaves.
int new_leaf(Exp* e) {
  int v = ++var_counter;
  leaves = ExpList::append(leaves, e);
  append_list(leaf_vars, v);
  return v;
}

// How a node gets its literal once its children have theirs.
enum Mode { GATE, NEGATE, ALIAS };

struct Frame {
  Exp* e;
  Mode mode;
  int v;  // the gate's own variable
  int nb_children;
  Exp* children[3];
  int lits[3];
  int next;  // the next child to encode
};

// Gives e its literal at once when it needs no child (the memo, leaves, the
// true constant), else answers 0 and fills the frame. Variables are taken
// here, on entry, as a recursive encoder would take them.
int enter(Exp* e, Frame* f) {
  int known = e->get_int_info(memo_key);
  if (known != 0) return known;
  f->e = e;
  f->mode = GATE;
  f->v = 0;
  f->nb_children = 0;
  f->next = 0;
  f->lits[0] = f->lits[1] = f->lits[2] = 0;
  int lit = 0;
  // A node with an operand count its kind does not take has no encoding.
  int arity = e->arity();
  switch (e->kind()) {
    case NOT_n:
      if (arity != 1) unexpected_operator(e);
      break;
    case AND_n:
    case OR_n:
    case IMPL_n:
    case XOR_n:
    case NEQ_n:
    case EQUAL_n:
      if (arity != 2) unexpected_operator(e);
      break;
    case IF_n:
      if (arity != 3) unexpected_operator(e);
      break;
    default:
      break;
  }
  if (e == net->true_exp()) {
    lit = ++var_counter;
    add(lit);
  } else if (e == net->false_exp()) {
    f->mode = NEGATE;
    f->children[f->nb_children++] = net->true_exp();
  } else {
    switch (e->kind()) {
      case INPUT_n:
      case LAST_n:
        lit = new_leaf(e);
        break;
      case NOT_n:
        f->mode = NEGATE;
        f->children[f->nb_children++] = e->operand(0);
        break;
      case AND_n:
      case OR_n:
      case IMPL_n:
      case IF_n:
        f->v = ++var_counter;
        for (int i = 0; i < arity; ++i) f->children[f->nb_children++] = e->operand(i);
        break;
      case XOR_n:
      case NEQ_n:
      case EQUAL_n: {
        Exp* a = e->operand(0);
        Exp* b = e->operand(1);
        if (e->kind() != XOR_n && !is_bool(net, a)) {
          // Between integers or reals a comparison is a condition, free like
          // an input: its operands are no propositions.
          lit = new_leaf(e);
          break;
        }
        f->mode = ALIAS;
        if (e->kind() == EQUAL_n)
          f->children[f->nb_children++] =
              net->or_exp(net->and_exp(a, b), net->and_exp(net->not_exp(a), net->not_exp(b)));
        else
          f->children[f->nb_children++] =
              net->and_exp(net->or_exp(a, b), net->or_exp(net->not_exp(a), net->not_exp(b)));
        break;
      }
      case NOR_n:
        if (e->arity() < 1) bad_arity(e);
        f->mode = ALIAS;
        f->children[f->nb_children++] = nor_of(e->arity(), e->operands());
        break;
      case DIESE_n:
        if (e->arity() < 2) bad_arity(e);
        f->mode = ALIAS;
        f->children[f->nb_children++] = at_most_one_of(e->arity(), e->operands());
        break;
      default:
        unexpected_operator(e);
    }
  }
  if (lit != 0) e->put_int_info(memo_key, lit);
  return lit;
}

// The clauses of a gate whose children are encoded; answers its literal.
int leave(Frame const& f) {
  if (f.mode == NEGATE) return -f.lits[0];
  if (f.mode == ALIAS) return f.lits[0];
  int v = f.v;
  int a = f.lits[0];
  int b = f.lits[1];
  switch (f.e->kind()) {
    case AND_n:
      add(v, -a, -b);
      add(-v, b);
      add(-v, a);
      break;
    case OR_n:
      add(-v, a, b);
      add(v, -b);
      add(v, -a);
      break;
    case IMPL_n:
      add(-v, -a, b);
      add(v, -b);
      add(v, a);
      break;
    default: {  // IF_n: condition, then, else
      int c = f.lits[0];
      int t = f.lits[1];
      int e = f.lits[2];
      add(-v, c, e);
      add(v, c, -e);
      add(-v, -c, t);
      add(v, -c, -t);
      break;
    }
  }
  return v;
}

// An explicit stack: normal forms of long programs nest far deeper than the
// C stack allows.
int encode(Exp* root) {
  std::vector<Frame> stack;
  Frame f;
  int lit = enter(root, &f);
  if (lit != 0) return lit;
  stack.push_back(f);
  for (;;) {
    Frame& top = stack.back();
    if (top.next < top.nb_children) {
      Exp* child = top.children[top.next];
      Frame g;
      int l = enter(child, &g);
      if (l != 0) {
        stack.back().lits[stack.back().next++] = l;
      } else {
        stack.push_back(g);
      }
      continue;
    }
    int done = leave(top);
    top.e->put_int_info(memo_key, done);
    stack.pop_back();
    if (stack.empty()) return done;
    stack.back().lits[stack.back().next++] = done;
  }
}

}  // namespace

int tseitin_encode(Exp* e) { return encode(e); }

void write_cnf(NetInterface* interface, int sat, char const* outname) {
  net = interface;
  the_writer.net = interface;
  var_counter = 0;
  clauses = nullptr;
  nb_clauses = 0;
  leaves = nullptr;
  leaf_vars = nullptr;
  memo_key = take_a_key();

  for (int j = 0; j < net->nb_assertions(); ++j) add(tseitin_encode(net->assertion(j)));
  if (net->nb_outputs() == 0 || !is_bool(net, net->output(0)))
    fail("cannot find a boolean output..\n");
  int property = tseitin_encode(net->output(0));
  add(sat ? property : -property);

  // A comment line cannot be continued: no line is broken.
  PtyStream* out = open_unbroken_output(outname);
  IntIterator vars(leaf_vars);
  for (ExpList* l = leaves; l != nullptr; l = l->tail()) {
    out->put("c vardef %3d=", vars());
    net->print_exp(out, l->head());
    out->put("\n");
  }
  out->put("p cnf %d %d\n", var_counter, nb_clauses);
  for (CnfClause* c = clauses; c != nullptr; c = c->next) {
    if (c->lit2 == 0)
      out->put("%d 0\n", c->lit1);
    else if (c->lit3 == 0)
      out->put("%d %d 0\n", c->lit1, c->lit2);
    else
      out->put("%d %d %d 0\n", c->lit1, c->lit2, c->lit3);
  }
  close_output(out);
}
