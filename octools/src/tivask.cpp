#include "octools/tivask.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "brannick/var_set.h"
#include "kettar/pty_stream.h"
#include "octools/transition_walk.h"

namespace {

// The part files keep their documented names in the current directory, but
// are created exclusively (never through a planted file or link): a stale
// part of our own process id is removed first.
FILE* create_part(const char* name) {
  int fd = open(name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0600);
  if (fd < 0 && errno == EEXIST && unlink(name) == 0)
    fd = open(name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0600);
  FILE* file = fd >= 0 ? fdopen(fd, "w") : nullptr;
  if (file == nullptr) {
    fprintf(stderr, "can't open file '%s'\n", name);
    exit(1);
  }
  return file;
}

void append_file(FILE* out, const char* name, const char* out_name) {
  FILE* in = fopen(name, "r");
  if (in == nullptr) return;
  char buffer[8192];
  size_t length;
  while ((length = fread(buffer, 1, sizeof buffer, in)) > 0) {
    if (fwrite(buffer, 1, length, out) != length) {
      fprintf(stderr, "can't write file '%s'\n", out_name);
      exit(1);
    }
  }
  fclose(in);
}

}  // namespace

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
  char lbl_name[128];
  char vtx_name[128];
  char edg_name[128];
  int pid = static_cast<int>(getpid());
  snprintf(lbl_name, sizeof lbl_name, ".tivask_lbl_%d", pid);
  snprintf(vtx_name, sizeof vtx_name, ".tivask_vtx_%d", pid);
  snprintf(edg_name, sizeof edg_name, ".tivask_edg_%d", pid);
  lbl_stream = new PtyStream(create_part(lbl_name), 1024);
  vtx_stream = new PtyStream(create_part(vtx_name), 1024);
  edg_stream = new PtyStream(create_part(edg_name), 1024);
  nb_edges = 0;
  edges = nullptr;
  long long hint = static_cast<long long>(nb_states) + nb_nodes;
  label_table.init(hint < 1 ? 1 : (hint > 65536 ? 65536 : static_cast<int>(hint)));

  for (int i = 0; i < nb_states; ++i) build_atg_vertex(states[i]);

  const char* module = module_name != nullptr ? module_name : "";
  lbl_stream->put("autograph\n");
  lbl_stream->put("window \"%s\" \"%s\" 100 100 800 600 3000 3000\n", module, module);
  lbl_stream->put("labels %d\n", label_table.card());
  for (int i = 1; i <= label_table.card(); ++i) lbl_stream->put("%d: \"%s\"\n", i - 1, label_table[i]);
  lbl_stream->put("vertices\n");
  vtx_stream->put("edges\n");
  delete lbl_stream;
  delete vtx_stream;
  delete edg_stream;
  lbl_stream = vtx_stream = edg_stream = nullptr;

  FILE* out = fopen(args->outfname(), "w");
  if (out == nullptr) {
    unlink(lbl_name);
    unlink(vtx_name);
    unlink(edg_name);
    fprintf(stderr, "can't open file '%s'\n", args->outfname());
    exit(1);
  }
  append_file(out, lbl_name, args->outfname());
  append_file(out, vtx_name, args->outfname());
  append_file(out, edg_name, args->outfname());
  if (fclose(out) != 0) {
    fprintf(stderr, "can't write file '%s'\n", args->outfname());
    exit(1);
  }
  unlink(lbl_name);
  unlink(vtx_name);
  unlink(edg_name);
}

void Tivask::build_atg_vertex(OcState* state) {
  int n = state->number;
  int v = state2vertex(n);
  vtx_stream->put("%d:", v);
  if (n == startpoint) vtx_stream->put(" initial 100 100");
  vtx_stream->put(" unexpl names name struct ");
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
  if (AtgEdgeList::find(src, dst, index, edges) != nullptr) return;
  edges = new AtgEdgeList(AtgEdge{src, dst, index}, edges);
  edg_stream->put("%d: %d %d names  name behav %d\n", nb_edges, src, dst, index);
  ++nb_edges;
}
