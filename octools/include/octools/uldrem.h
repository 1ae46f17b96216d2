// aut transition-list writer of an oc automaton.
#ifndef OCTOOLS_ULDREM_H
#define OCTOOLS_ULDREM_H

#include "octools/gravik_args.h"
#include "octools/oc_file.h"

class PtyStream;
class TmpPtyStream;

class Uldrem : public OcFile {
 public:
  explicit Uldrem(GravikArgs* args);

  void build_aut();
  void build_aut_state(OcState* state);
  void build_aut_edges(int source, OcDag* node, const VarSet& pos, const VarSet& neg, const VarSet& outs,
                       OcDagList* stack);
  void add_aut_edge(int source, int target, const VarSet& pos, const VarSet& neg, const VarSet& outs);

  // The walk checks dest against nb_states before calling this. The state number is used
  // unchanged: a goto to 3 has target 3.
  int target_vertex(int dest) const { return dest; }
  // The walk calls this once for each root-to-goto path, so two paths to one target arrive as two
  // calls with their own sets.
  void edge_sink(int source, int target, const VarSet& pos, const VarSet& neg, const VarSet& outs) {
    add_aut_edge(source, target, pos, neg, outs);
  }
  static const char* walk_name() { return "Uldrem::build_aut_edges"; }

 private:
  GravikArgs* args;
  int nb_edges;
  TmpPtyStream* tmp_stream;
  PtyStream* out_stream;
};

#endif
