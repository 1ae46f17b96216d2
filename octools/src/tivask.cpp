/*
 * Turns the automaton loaded by OcFile into an autograph text file, all from within the
 * constructor. Each state becomes a vertex and its dag is handed to build_edges, while
 * add_atg_edge writes edges under a label number. State names and edge labels share label_table,
 * whose content is complete only after the last state. The output is therefore gathered in three
 * temporary streams and joined as labels, vertices, edges.
 */
#include "octools/tivask.h"


#include "brannick/var_set.h"
#include "kettar/pty_stream.h"
#include "octools/transition_walk.h"

const AtgEdge* AtgEdgeList::find(int src, int dst, int label, const AtgEdgeList* list) {
  for (; list != nullptr; list = list->tail())
    if (list->head_.src == src && list->head_.dst == dst && list->head_.label == label) return &list->head_;
  return nullptr;
}

Tivask::Tivask(GravikArgs* args_in)
    : OcFile(args_in->infname()),
      lbl_stream(nullptr),
      vtx_stream(nullptr),
      edg_stream(nullptr),
      args(args_in),
      nb_edges(0),
      edges(nullptr) {
  build_atg();
}

void Tivask::build_atg() {
  // The three parts are anonymous temporary files: nothing is named in the
  // current directory, and nothing is left when the run stops.
  lbl_stream = new TmpPtyStream(1024);
  vtx_stream = new TmpPtyStream(1024);
  edg_stream = new TmpPtyStream(1024);
  nb_edges = 0;
  edges = nullptr;
  // The sum is made in long long so that two large counts cannot overflow int, then clamped to
  // 1..65536 as the initial table size.
  long long hint = static_cast<long long>(nb_states) + nb_nodes;
  label_table.init(hint < 1 ? 1 : (hint > 65536 ? 65536 : static_cast<int>(hint)));

  for (int i = 0; i < nb_states; ++i) build_atg_vertex(states[i]);

  const char* module = module_name != nullptr ? module_name : "";
  lbl_stream->put("autograph\n");
  lbl_stream->put("window \"%s\" \"%s\" 100 100 800 600 3000 3000\n", module, module);
  lbl_stream->put("labels %d\n", label_table.card());
  for (int i = 1; i <= label_table.card(); ++i) lbl_stream->put("%d: \"%s\"\n", i - 1, label_table[i]);
  lbl_stream->put("vertices\n");
  // Each part ends with the heading of the part that follows it, so the three streams must be
  // joined in this order.
  vtx_stream->put("edges\n");

  PtyStream* out = new PtyStream(args->outfname(), 1024);
  out->put(lbl_stream);
  out->put(vtx_stream);
  out->put(edg_stream);
  delete lbl_stream;
  delete vtx_stream;
  delete edg_stream;
  lbl_stream = vtx_stream = edg_stream = nullptr;
  delete out;
}

void Tivask::build_atg_vertex(OcState* state) {
  int n = state->number;
  int v = state2vertex(n);
  vtx_stream->put("%d:", v);
  if (n == startpoint) vtx_stream->put(" initial 100 100");
  vtx_stream->put(" unexpl names name struct ");
  // The table counts from 1 and the file from 0: the first name added, at index 1, is written as
  // label 0.
  int name_index = label_table.add("s%d", n) - 1;
  vtx_stream->put("%d 1 -10\n", name_index);
  VarSet pos(nb_signals), neg(nb_signals), outs(nb_signals);
  build_atg_edges(v, state->dag, pos, neg, outs, nullptr);
}

void Tivask::build_atg_edges(int source, OcDag* node, const VarSet& pos, const VarSet& neg,
                             const VarSet& outs, OcDagList* stack) {
  build_edges(this, source, node, pos, neg, outs, stack);
}

void Tivask::add_atg_edge(int src, int dst, const VarSet& pos, const VarSet& neg, const VarSet& outs) {
  const char* label = args->build_label(nb_signals, signals, pos, neg, outs);
  int index = label_table.add("%s", label) - 1;
  // The list keeps the edges; the set answers whether one is already there.
  if (!edge_set.insert(AtgEdgeKey{src, dst, index}).second) return;
  edges = new AtgEdgeList(AtgEdge{src, dst, index}, edges);
  edg_stream->put("%d: %d %d names  name behav %d\n", nb_edges, src, dst, index);
  ++nb_edges;
}
