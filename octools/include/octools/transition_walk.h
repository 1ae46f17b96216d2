// Enumerates the root-to-goto paths of a state's dag. Each converter
// instantiates it with its own numbering of targets, edge sink and name:
//   int Converter::target_vertex(int dest)
//   void Converter::edge_sink(int src, int dst, const VarSet&, const VarSet&, const VarSet&)
//   static const char* Converter::walk_name()
#ifndef OCTOOLS_TRANSITION_WALK_H
#define OCTOOLS_TRANSITION_WALK_H

#include "brannick/var_set.h"
#include "kettar/errors.h"
#include "octools/oc_file.h"

template <class Converter>
void build_edges(Converter* converter, int source, OcDag* node, const VarSet& pos, const VarSet& neg,
                 const VarSet& outs, OcDagList* stack) {
  // The continuations left by finished branches are taken in a loop; only
  // real branching recurses.
  while (node == nullptr) {
    if (stack == nullptr) Error("%s : dag ending whithout goto statement", Converter::walk_name());
    node = stack->head();
    stack = stack->tail();
  }
  if (OcGoto* jump = node->as_goto()) {
    // A target that is no state of the file would be drawn as a vertex of
    // nothing (and overflow the autograph numbering).
    if (jump->dest() < 0 || jump->dest() >= converter->nb_states)
      Error("%s : goto to unknown state %d", Converter::walk_name(), jump->dest());
    converter->edge_sink(source, converter->target_vertex(jump->dest()), pos, neg, outs);
    return;
  }
  if (OcAct* act = node->as_act()) {
    OcSig* sig = converter->find_sig(act->act());
    if (sig != nullptr && sig->is_output()) {
      VarSet emitted(converter->nb_signals);
      emitted.unite(outs);
      emitted.add(sig->sig_index() + 1);
      build_edges(converter, source, act->seq(), pos, neg, emitted, stack);
    } else {
      build_edges(converter, source, act->seq(), pos, neg, outs, stack);
    }
    return;
  }
  if (OcTest* test = node->as_test()) {
    VarSet present(converter->nb_signals);
    present.unite(pos);
    VarSet absent(converter->nb_signals);
    absent.unite(neg);
    OcSig* sig = converter->find_sig(test->test());
    if (sig != nullptr && sig->is_input()) {
      present.add(sig->sig_index() + 1);
      absent.add(sig->sig_index() + 1);
    }
    OcDagList* inner = stack;
    OcDagList pushed(test->seq(), stack);
    if (test->seq() != nullptr) inner = &pushed;
    build_edges(converter, source, test->high(), present, neg, outs, inner);
    build_edges(converter, source, test->low(), pos, absent, outs, inner);
    return;
  }
  IError("%s : unknown nature", Converter::walk_name());
}

#endif
