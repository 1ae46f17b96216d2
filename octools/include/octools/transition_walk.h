// Enumerates the root-to-goto paths of a state's dag. Each converter
// instantiates it with its own numbering of targets, edge sink and name:
//   int Converter::target_vertex(int dest)
//   void Converter::edge_sink(int src, int dst, const VarSet&, const VarSet&, const VarSet&)
//   static const char* Converter::walk_name()
#ifndef OCTOOLS_TRANSITION_WALK_H
#define OCTOOLS_TRANSITION_WALK_H

#include <deque>

#include "brannick/var_set.h"
#include "kettar/errors.h"
#include "octools/oc_file.h"

template <class Converter>
void build_edges(Converter* converter, int source, OcDag* node, const VarSet& pos, const VarSet& neg,
                 const VarSet& outs, OcDagList* stack) {
  // Paths are taken then-branch first, with an explicit stack of the
  // branches still to take, so that no depth of dag exhausts the C stack.
  struct Branch {
    OcDag* node;
    VarSet pos;
    VarSet neg;
    VarSet outs;
    OcDagList* stack;
  };
  std::deque<OcDagList> cells;  // the continuations of the tests passed
  std::deque<Branch> branches;  // references stay valid as it grows
  branches.push_back(Branch{node, VarSet(pos), VarSet(neg), VarSet(outs), stack});
  while (!branches.empty()) {
    Branch& path = branches.back();
    while (path.node == nullptr) {
      if (path.stack == nullptr) Error("%s : dag ending whithout goto statement", Converter::walk_name());
      path.node = path.stack->head();
      path.stack = path.stack->tail();
    }
    if (OcGoto* jump = path.node->as_goto()) {
      // A target that is no state of the file would be drawn as a vertex of
      // nothing (and overflow the autograph numbering).
      if (jump->dest() < 0 || jump->dest() >= converter->nb_states)
        Error("%s : goto to unknown state %d", Converter::walk_name(), jump->dest());
      converter->edge_sink(source, converter->target_vertex(jump->dest()), path.pos, path.neg, path.outs);
      branches.pop_back();
    } else if (OcAct* act = path.node->as_act()) {
      OcSig* sig = converter->find_sig(act->act());
      if (sig != nullptr && sig->is_output()) path.outs.add(sig->sig_index() + 1);
      path.node = act->seq();
    } else if (OcTest* test = path.node->as_test()) {
      OcSig* sig = converter->find_sig(test->test());
      bool input = sig != nullptr && sig->is_input();
      OcDagList* inner = path.stack;
      if (test->seq() != nullptr) {
        cells.emplace_back(test->seq(), path.stack);
        inner = &cells.back();
      }
      // This branch becomes the else-branch, taken after the then-branch.
      branches.push_back(Branch{test->high(), VarSet(path.pos), VarSet(path.neg), VarSet(path.outs), inner});
      Branch& low = branches[branches.size() - 2];
      Branch& high = branches.back();
      if (input) {
        high.pos.add(sig->sig_index() + 1);
        low.neg.add(sig->sig_index() + 1);
      }
      low.node = test->low();
      low.stack = inner;
    } else {
      IError("%s : unknown nature", Converter::walk_name());
    }
  }
}

#endif
