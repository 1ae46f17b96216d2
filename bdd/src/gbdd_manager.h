// The library's internal level: node records, the node memory, the unique
// table, the computed table and the manager whose recursions work on raw edge
// values. Only the library's sources and its white-box tests include this.
#ifndef BDD_SRC_GBDD_MANAGER_H
#define BDD_SRC_GBDD_MANAGER_H

#include <cstdint>
#include <cstddef>
#include <vector>

#include "bdd/gbdd.h"

using Edge = uintptr_t;

inline Edge edge_of(void* v) { return reinterpret_cast<Edge>(v); }
inline void* raw_of(Edge e) { return reinterpret_cast<void*>(e); }

// One entry per polarity: "direct" serves complemented edges, "indirect"
// regular ones.
struct GBddUnaryRes {
  int direct_mark;
  int indirect_mark;
  Edge direct_result;
  Edge indirect_result;

  void reset() {
    direct_mark = indirect_mark = -1;
    direct_result = indirect_result = 0;
  }
  Edge get_direct(int m) const { return direct_mark == m ? direct_result : 0; }
  Edge get_indirect(int m) const { return indirect_mark == m ? indirect_result : 0; }
  void set_direct(int m, Edge r) { direct_mark = m, direct_result = r; }
  void set_indirect(int m, Edge r) { indirect_mark = m, indirect_result = r; }
};

// The node record is split in two. The part that every lookup and recursion
// reads (index, children, chain link, serial) is a 32-byte record, two to a
// cache line; what only printers, sizes, marks and the unary slots use lives
// at the same position of a second range (see GBddManager::cold_of).
struct GBddNodeCold {
  // Reset on first use after the node's creation, when ready_serial differs
  // from the node's serial: creating a node does not touch this record.
  uint32_t ready_serial;
  int traversal_mark;
  // Slot 0 is valid only in the collection generation it was written in:
  // a collection empties every slot 0 without visiting the nodes.
  uint32_t slot0_generation;
  GBddUnaryRes unary[2];
  int slot_mark[2];  // complemented, regular
  long long slot_value[2];
};

class alignas(32) GBddNode {
 public:
  static constexpr int leaf_index() { return 0x7fffffff; }
  // Index of a record on the free list; never a variable.
  static constexpr int free_index() { return -0x7fffffff - 1; }

  bool is_leaf() const { return index == leaf_index(); }
  // A leaf has no children: its client value takes the else field.
  void* leaf_value() const { return reinterpret_cast<void*>(else_edge); }

  int index;
  // Successor in a unique-table chain or on the free list, as a node number
  // (the node's position in the node memory); 0 for none.
  uint32_t next;
  uint32_t serial;
  uint8_t gc_marked;           // unused: the collector marks in a bitmap
  uint8_t has_client_results;  // slot 1 was written since creation
  uint8_t unused[2];
  Edge else_edge;
  Edge then_edge;
};

static_assert(sizeof(GBddNode) == 32, "two node records to a cache line");

// A direct-mapped table of operation results, two entries to a cache line.
// The operation code rides in the top byte of the third key, above any
// address or variable index. Every collection empties the table.
struct alignas(32) GBddCacheEntry {
  Edge a, b, c, result;
};

enum GBddOp : uint32_t {
  op_none = 0,
  op_and = 1,
  op_xor = 2,
  op_restrict = 3,
  op_constrain = 4,
  op_ite,
  op_pos_cofactor,
  op_neg_cofactor,
  op_forall,
  op_forall_x2max,
  op_forall_cube,
  op_test_impl,
  op_test_and,
  op_depends_on,
  op_constrain_td,
};

// All pages lie one after the other in one reserved address range, so that a
// node is named by its number in it: chains, buckets and the free list hold
// 32-bit numbers. Record 0 is never used: number 0 means none.
class GBddMemory {
 public:
  void reset();
  void init(int size) { page_size = size; }
  long long mem_size() const { return static_cast<long long>(page_size) * page_count; }
  int add_page();
  GBddNode* node_at(uint32_t k) const { return nodes + k; }
  uint32_t number_of(GBddNode const* n) const { return static_cast<uint32_t>(n - nodes); }
  void free_pages();

  int page_count;
  int page_size;
  // The next free record, 0 when there is none. The free records are those
  // whose mark is clear, taken in address order from free_list up to
  // free_end, then from the waiting range (a collection followed by a new
  // page: the new page's records come first).
  uint32_t free_list;
  uint32_t free_end;
  uint32_t waiting_begin, waiting_end;
  long long alloc_count;

  // The reserved ranges: node records, and their cold records at the same
  // positions of a second range.
  GBddNode* nodes;
  GBddNodeCold* colds;
  size_t capacity;        // records a range can hold
  size_t committed;       // records made usable in both ranges
  size_t pages_end;       // records 1 to pages_end - 1 belong to pages
};

class GBddManager : public GBddMemory {
 public:
  static constexpr int default_page_size = 10000;

  int init(int page_size, void* true_value, void* false_value);
  void ensure_init();
  ~GBddManager();

  // Memory and collection.
  GBddNode* new_node();
  int garbage_collect();
  // A record of the free sequence, marked in use; null when there is none.
  // A record freed by the last collection leaves its chain only now.
  GBddNode* get_free() {
    uint32_t k = free_list;
    if (!k) return nullptr;
    mark_bits[k >> 6] |= uint64_t(1) << (k & 63);
    next_free(k + 1);
    ++alloc_count;
    GBddNode* n = node_at(k);
    if (n->index != GBddNode::free_index()) unlink(n, k);
    return n;
  }
  // In use: marked by the last collection or allocated since.
  bool in_use_record(uint32_t k) const { return (mark_bits[k >> 6] >> (k & 63)) & 1; }

  // Construction.
  static Edge make_edge(GBddNode* n, bool boolean, bool complemented) {
    Edge e = reinterpret_cast<Edge>(n);
    if (boolean) e |= complemented ? 3 : 2;
    return e;
  }
  Edge get_node(int i, GBdd const& then_part, GBdd const& else_part);
  Edge find_node(int i, Edge then_edge, Edge else_edge);
  void count_in_use() {
    if (++in_use > peak_in_use) peak_in_use = in_use;
  }
  Edge get_leaf(void* v);
  static Edge app_not(Edge e) { return e ^ 1; }
  // The terminal cases are tested inline, before any call: most calls of a
  // recursion end there.
  Edge app_and(Edge a, Edge b) {
    if (a == true_edge || b == false_edge) return b;
    if (b == true_edge || a == false_edge || a == b) return a;
    if ((a ^ b) <= 1) return false_edge;
    return app_and_rec(a, b);
  }
  Edge app_xor(Edge a, Edge b) {
    if (a == true_edge) return b ^ 1;
    if (a == false_edge) return b;
    if (b == true_edge) return a ^ 1;
    if (b == false_edge) return a;
    if (a == b) return false_edge;
    if ((a ^ b) <= 1) return true_edge;
    return app_xor_rec(a, b);
  }
  Edge app_and_rec(Edge a, Edge b);
  Edge app_xor_rec(Edge a, Edge b);
  Edge app_ite(Edge f, Edge g, Edge h);

  // Node records.
  GBddNodeCold* cold_of(GBddNode const* n) const {
    if (n == &true_leaf) return const_cast<GBddNodeCold*>(&true_leaf_cold);
    return colds + number_of(n);
  }
  void init_leaf(GBddNode* n, void* value, uint32_t successor);
  void init_internal(GBddNode* n, int i, Edge then_edge, Edge else_edge, uint32_t successor);
  GBddNodeCold* cold_ready(GBddNode const* n) {
    GBddNodeCold* c = cold_of(n);
    if (c->ready_serial != n->serial) {
      c->ready_serial = n->serial;
      c->traversal_mark = -1;
      c->slot0_generation = generation;
      c->unary[0].reset();
      c->unary[1].reset();
      c->slot_mark[0] = c->slot_mark[1] = -1;
      c->slot_value[0] = c->slot_value[1] = 0;
    }
    return c;
  }
  GBddUnaryRes& unary_slot(GBddNode const* n, int slot) {
    GBddNodeCold* c = cold_ready(n);
    if (slot == 0 && c->slot0_generation != generation) {
      c->unary[0].reset();
      c->slot0_generation = generation;
    }
    return c->unary[slot];
  }

  // Computed table.
  Edge cache_lookup(uint32_t op, Edge a, Edge b, Edge c) const {
    Edge key = c | (Edge(op) << 56);
    GBddCacheEntry const& x = cache[cache_slot(a, b, key)];
    return x.a == a && x.b == b && x.c == key ? x.result : 0;
  }
  void cache_store(uint32_t op, Edge a, Edge b, Edge c, Edge r) {
    Edge key = c | (Edge(op) << 56);
    GBddCacheEntry& x = cache[cache_slot(a, b, key)];
    x.a = a, x.b = b, x.c = key, x.result = r;
  }
  void cache_clear();

  // Quantification, restriction, constraint and tests.
  Edge app_pos_cofactor(Edge f, int v);
  Edge app_neg_cofactor(Edge f, int v);
  int app_depends_on(Edge f, int v);
  Edge app_constrain(Edge f, Edge c);
  Edge app_restrict(Edge f, Edge c);
  Edge app_forall(int v, Edge f);
  Edge app_forall_x2max(int v, Edge f);
  Edge app_forall_cube(Edge q, Edge f, int last);  // last: the cube's last variable
  int app_test_impl(Edge a, Edge b);
  int app_test_and(Edge a, Edge b);

  // Unique table.
  uint32_t* buckets;     // node numbers
  int hash_size;          // number of buckets, a power of two
  int hash_shift;         // 64 - log2(hash_size)
  long long table_count;  // nodes in the buckets
  uint32_t generation;  // raised by every collection
  GBddNode true_leaf;
  GBddNodeCold true_leaf_cold;
  void* true_value;
  void* false_value;
  Edge true_edge;
  Edge false_edge;
  GBdd* true_handle;
  GBdd* false_handle;
  GBdd* null_handle;

  GBddCacheEntry* cache;
  uint32_t cache_mask;

  // Peak of nodes in use, for the benchmarks.
  long long in_use;
  long long peak_in_use;

  // Library-wide state.
  void (*error_hook)();
  int verbose;
  unsigned mark_counter;
  unsigned dag_mark_counter;
  uint32_t serial_counter;
  int inits_done;
  int support_mark;
  int support_cube_mark;
  int shift_mark;
  int shift_offset;
  int rename_mark;
  GBdd::Renaming rename_function;
  int smooth_mark;
  int smooth_var;

 private:
  size_t cache_slot(Edge a, Edge b, Edge c) const {
    uint64_t h = (a * 0x9E3779B97F4A7C15ull) ^ (b * 0xC2B2AE3D27D4EB4Full) ^
                 (c * 0x165667B19E3779F9ull);
    h ^= h >> 29;
    return static_cast<size_t>(h) & cache_mask;
  }
  size_t node_bucket(int i, Edge t, Edge e) const {
    uint64_t h = (t * 0x9E3779B97F4A7C15ull) ^ (e * 0xC2B2AE3D27D4EB4Full) ^
                 (uint64_t(uint32_t(i)) * 0x165667B19E3779F9ull);
    return static_cast<size_t>((h ^ (h >> 31)) * 0x94D049BB133111EBull >> hash_shift);
  }
  size_t leaf_bucket(void* v) const {
    uint64_t h = reinterpret_cast<uint64_t>(v) * 0x9E3779B97F4A7C15ull;
    return static_cast<size_t>((h ^ (h >> 31)) * 0x94D049BB133111EBull >> hash_shift);
  }
  size_t bucket_of(GBddNode const* n) const {
    return n->is_leaf() ? leaf_bucket(n->leaf_value())
                        : node_bucket(n->index, n->then_edge, n->else_edge);
  }
  void set_table_size(int log2_size);
  void grow_table();
  void fit_cache();
  void mark_from(GBddNode* root);
  bool is_marked(Edge e) const;
  void fit_marks();
  void ready_marks();
  void keep_closed_results();
  void next_free(uint32_t from);
  void unlink(GBddNode* n, uint32_t k);

  // The manager has no constructor: static storage starts it zeroed, so it is
  // usable even from clients' static initialisers (see ensure_init).
  uint64_t* mark_bits;    // one bit per record of the pages: in use
  size_t mark_words;
  uint32_t* mark_queue;   // node numbers marked and not yet visited
  size_t mark_head, mark_tail;
  friend class GBddMemory;
};

extern GBddManager gbdd_manager;

// Edge helpers of the recursions.
inline GBddNode* node_of(Edge e) { return reinterpret_cast<GBddNode*>(e & ~Edge(3)); }
inline bool is_bool_edge(Edge e) { return (e & 2) != 0; }
inline int index_of(Edge e) { return node_of(e)->index; }
inline bool is_leaf_edge(Edge e) { return node_of(e)->is_leaf(); }
inline Edge then_of(Edge e) { return node_of(e)->then_edge ^ (e & 1); }
inline Edge else_of(Edge e) { return node_of(e)->else_edge ^ (e & 1); }
inline bool same_node(Edge a, Edge b) { return (a ^ b) <= 1; }

// Visits every node reachable from root that does not carry the traversal
// mark yet, marking it: each node before its successors, the then side
// first. The pending nodes are on a stack of its own, as deep as need be.
template <typename Visit>
void gbdd_visit_unmarked(GBddNode* root, int mark, Visit visit) {
  std::vector<GBddNode*> stack{root};
  while (!stack.empty()) {
    GBddNode* n = stack.back();
    stack.pop_back();
    GBddNodeCold* c = gbdd_manager.cold_ready(n);
    if (c->traversal_mark == mark) continue;
    c->traversal_mark = mark;
    visit(n);
    if (n->is_leaf()) continue;
    stack.push_back(node_of(n->else_edge));
    stack.push_back(node_of(n->then_edge));
  }
}

// Statistics for the benchmarks and the white-box tests.
long long gbdd_peak_nodes();
long long gbdd_nodes_in_use();
long long gbdd_mem_size();
int gbdd_generation();

#endif
