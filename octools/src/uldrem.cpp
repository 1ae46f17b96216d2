/*
 * Writes the automaton loaded by OcFile as text, with a des(...) header and one (source, label,
 * target) line per call of add_aut_edge. The header holds the transition count, so the lines go to
 * a temporary stream first and are copied behind the header once the states are done.
 */
#include "octools/uldrem.h"

#include "brannick/var_set.h"
#include "kettar/pty_stream.h"
#include "octools/transition_walk.h"

Uldrem::Uldrem(GravikArgs* args_in)
    : OcFile(args_in->infname()), args(args_in), nb_edges(0), tmp_stream(nullptr), out_stream(nullptr) {
  build_aut();
}

void Uldrem::build_aut() {
  nb_edges = 0;
  tmp_stream = new TmpPtyStream(80, "");
  for (int i = 0; i < nb_states; ++i) build_aut_state(states[i]);
  out_stream = new PtyStream(args->outfname(), 80, "");
  // nb_edges is final only after the loop above, which is why the real output is opened this late.
  out_stream->put("des(%d, %d, %d)\n", startpoint, nb_edges, nb_states);
  out_stream->put(tmp_stream);
  delete tmp_stream;
  tmp_stream = nullptr;
  delete out_stream;
  out_stream = nullptr;
}

void Uldrem::build_aut_state(OcState* state) {
  VarSet pos(nb_signals), neg(nb_signals), outs(nb_signals);
  build_aut_edges(state->number, state->dag, pos, neg, outs, nullptr);
}

void Uldrem::build_aut_edges(int source, OcDag* node, const VarSet& pos, const VarSet& neg,
                             const VarSet& outs, OcDagList* stack) {
  build_edges(this, source, node, pos, neg, outs, stack);
}

void Uldrem::add_aut_edge(int source, int target, const VarSet& pos, const VarSet& neg,
                          const VarSet& outs) {
  const char* label = args->build_label(nb_signals, signals, pos, neg, outs);
  ++nb_edges;
  tmp_stream->put("(%d, %s, %d)\n", source, label, target);
}
