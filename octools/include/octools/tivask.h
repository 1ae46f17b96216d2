// Autograph writer of an oc automaton.
#ifndef OCTOOLS_TIVASK_H
#define OCTOOLS_TIVASK_H

#include <cstdint>
#include <unordered_set>

#include "kettar/symbol_table.h"
#include "octools/gravik_args.h"
#include "octools/oc_file.h"

class PtyStream;
class TmpPtyStream;

struct AtgEdge {
  int src;
  int dst;
  int label;
};

class AtgEdgeList {
 public:
  // The new cell goes in front. count and last are taken from the tail's own fields, without a
  // walk: three cells give count 3, and last still names the cell made first.
  AtgEdgeList(const AtgEdge& edge, AtgEdgeList* tail)
      : count(tail != nullptr ? tail->count + 1 : 1),
        last(tail != nullptr ? tail->last : this),
        head_(edge),
        tail_(tail) {}
  const AtgEdge& head() const { return head_; }
  AtgEdgeList* tail() const { return tail_; }
  static const AtgEdge* find(int src, int dst, int label, const AtgEdgeList* list);

 private:
  int count;
  AtgEdgeList* last;
  AtgEdge head_;
  AtgEdgeList* tail_;
};

// State 0 becomes vertex 1 and state 3 vertex 7, so vertex numbers are odd and two states never
// share one. Past n = 1073741823 a 32-bit int overflows.
inline int state2vertex(int n) { return 2 * n + 1; }

struct AtgEdgeKey {
  int src;
  int dst;
  int label;
  bool operator==(const AtgEdgeKey& other) const {
    return src == other.src && dst == other.dst && label == other.label;
  }
};

struct AtgEdgeHash {
  // The casts to 32 bits keep a negative number from spreading its sign into the upper half.
  // Products wrap modulo 2^64, and the last shift folds high bits into the low ones.
  size_t operator()(const AtgEdgeKey& key) const {
    uint64_t h = static_cast<uint32_t>(key.src);
    h = h * 0x9E3779B97F4A7C15ull + static_cast<uint32_t>(key.dst);
    h = h * 0x9E3779B97F4A7C15ull + static_cast<uint32_t>(key.label);
    return static_cast<size_t>(h ^ (h >> 29));
  }
};

class Tivask : public OcFile {
 public:
  explicit Tivask(GravikArgs* args);

  void build_atg();
  void build_atg_vertex(OcState* state);
  void build_atg_edges(int source, OcDag* node, const VarSet& pos, const VarSet& neg, const VarSet& outs,
                       OcDagList* stack);
  void add_atg_edge(int src, int dst, const VarSet& pos, const VarSet& neg, const VarSet& outs);

  int target_vertex(int dest) const { return state2vertex(dest); }
  // dst is already a vertex number here, while src passes through unchanged from the caller of the
  // walk.
  void edge_sink(int src, int dst, const VarSet& pos, const VarSet& neg, const VarSet& outs) {
    add_atg_edge(src, dst, pos, neg, outs);
  }
  static const char* walk_name() { return "Tivask::build_atg_edges"; }

 private:
  TmpPtyStream* lbl_stream;
  TmpPtyStream* vtx_stream;
  TmpPtyStream* edg_stream;
  SymbolTable label_table;
  GravikArgs* args;
  int nb_edges;
  AtgEdgeList* edges;
  std::unordered_set<AtgEdgeKey, AtgEdgeHash> edge_set;
};

#endif
