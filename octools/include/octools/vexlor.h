// Graphviz dot writer of an oc automaton.
#ifndef OCTOOLS_VEXLOR_H
#define OCTOOLS_VEXLOR_H

#include "octools/gravik_args.h"
#include "octools/oc_file.h"

class PtyStream;

class Vexlor : public OcFile {
 public:
  explicit Vexlor(GravikArgs* args);

  void build_dot();
  void build_dot_vertex(OcState* state);
  void build_dot_edges(int source, OcDag* node, const VarSet& pos, const VarSet& neg, const VarSet& outs,
                       OcDagList* stack);
  void add_dot_edge(int source, int target, const VarSet& pos, const VarSet& neg, const VarSet& outs);

  // For the transition walk.
  int target_vertex(int dest) const { return dest; }
  // Receives one finished path: the inputs tested present and absent, and the outputs emitted
  // before the goto. The sets belong to the walk and die with the path, so what is needed from
  // them must be taken before returning.
  void edge_sink(int source, int target, const VarSet& pos, const VarSet& neg, const VarSet& outs) {
    add_dot_edge(source, target, pos, neg, outs);
  }
  static const char* walk_name() { return "Vexlor::build_dot_edges"; }

 private:
  GravikArgs* args;
  int nb_transitions;
  PtyStream* out_stream;
};

#endif
