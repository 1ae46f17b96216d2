// Node memory in pages, the allocation policy and the mark-and-sweep
// collector rooted in the live handles (and the client's unary slot 1).
#include <cstdlib>
#include <cstring>

#include <sys/mman.h>

#include "gbdd_manager.h"

// ---------------------------------------------------------------- the pages

namespace {

// Address space reserved for the node records; only what the pages use is
// ever made readable and writable.
constexpr size_t max_records = size_t(1) << 30;
constexpr size_t commit_step = size_t(1) << 15;  // records

}  // namespace

void GBddMemory::reset() {
  page_count = 0;
  free_list = free_end = waiting_begin = waiting_end = 0;
  alloc_count = 0;
  pages_end = 1;
  init(GBddManager::default_page_size);
}

namespace {

void* reserve(size_t bytes) {
  void* range = mmap(nullptr, bytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  return range == MAP_FAILED ? nullptr : range;
}

}  // namespace

int GBddMemory::add_page() {
  // Smaller reservations for systems that limit the address space.
  for (size_t records = max_records; !nodes && records >= (size_t(1) << 16); records >>= 2) {
    void* hot = reserve(records * sizeof(GBddNode));
    void* cold = hot ? reserve(records * sizeof(GBddNodeCold)) : nullptr;
    if (cold) {
      nodes = static_cast<GBddNode*>(hot);
      colds = static_cast<GBddNodeCold*>(cold);
      capacity = records;
      committed = 0;
    } else if (hot) {
      munmap(hot, records * sizeof(GBddNode));
    }
  }
  if (!nodes) return 0;
  size_t size = static_cast<size_t>(page_size);
  if (pages_end + size > capacity) return 0;
  if (pages_end + size > committed) {
    size_t target = (pages_end + size + commit_step - 1) / commit_step * commit_step;
    if (target > capacity) target = capacity;
    // The cold range starts zeroed: a ready serial of 0 matches no node,
    // whose serials start at 1.
    if (mprotect(nodes + committed, (target - committed) * sizeof(GBddNode),
                 PROT_READ | PROT_WRITE) != 0 ||
        mprotect(colds + committed, (target - committed) * sizeof(GBddNodeCold),
                 PROT_READ | PROT_WRITE) != 0)
      return 0;
    committed = target;
  }
  uint32_t first = static_cast<uint32_t>(pages_end);
  uint32_t end = static_cast<uint32_t>(pages_end + size);
  for (uint32_t k = first; k < end; ++k) {
    GBddNode* n = node_at(k);
    n->index = GBddNode::free_index();
    n->gc_marked = 0;
    n->next = 0;
  }
  // Records already free stay so, after the new page's.
  if (free_list) {
    waiting_begin = free_list;
    waiting_end = free_end;
  }
  free_list = first;
  free_end = end;
  pages_end += size;
  ++page_count;
  return 1;
}

// The ranges stay reserved; their records become unusable.
void GBddMemory::free_pages() {
  if (nodes && committed) {
    mprotect(nodes, committed * sizeof(GBddNode), PROT_NONE);
    mprotect(colds, committed * sizeof(GBddNodeCold), PROT_NONE);
  }
  committed = 0;
  page_count = 0;
  pages_end = 1;
  free_list = free_end = waiting_begin = waiting_end = 0;
}

// ---------------------------------------------------- tables sized to nodes

void GBddManager::set_table_size(int log2_size) {
  free(buckets);
  hash_size = 1 << log2_size;
  hash_shift = 64 - log2_size;
  buckets = static_cast<uint32_t*>(calloc(static_cast<size_t>(hash_size), sizeof(uint32_t)));
  if (!buckets) {
    gbdd_internal_error("GBddManager : no memory for a unique table of %d chains", hash_size);
    exit(1);
  }
}

// Chains are kept short by giving the table at least one chain per node of
// memory, grown with the pages; that only changes where a node is looked up,
// never which node is found.
void GBddManager::grow_table() {
  int log2_size = 64 - hash_shift;
  while ((1ll << log2_size) < mem_size() && log2_size < 31) ++log2_size;
  if (log2_size == 64 - hash_shift) return;
  size_t size = size_t(1) << log2_size;
  uint32_t* fresh = static_cast<uint32_t*>(calloc(size, sizeof(uint32_t)));
  if (!fresh) return;  // the old table stays correct, only slower
  uint32_t* old = buckets;
  int old_size = hash_size;
  buckets = fresh;
  hash_size = static_cast<int>(size);
  hash_shift = 64 - log2_size;
  for (int b = 0; b < old_size; ++b) {
    uint32_t k = old[b];
    while (k) {
      GBddNode* n = node_at(k);
      uint32_t next = n->next;
      size_t c = bucket_of(n);
      n->next = buckets[c];
      buckets[c] = k;
      k = next;
    }
  }
  free(old);
}

void GBddManager::fit_cache() {
  long long want = 1 << 12;
  while (want < (1 << 24) && want * 8 < mem_size()) want <<= 1;
  if (cache && static_cast<long long>(cache_mask) + 1 >= want) return;
  void* fresh = aligned_alloc(alignof(GBddCacheEntry), static_cast<size_t>(want) * sizeof(GBddCacheEntry));
  if (!fresh) return;  // the old table, if any, keeps serving
  free(cache);
  cache = static_cast<GBddCacheEntry*>(fresh);
  cache_mask = static_cast<uint32_t>(want - 1);
  cache_clear();
}

// No key has a null first operand, so a zeroed entry never matches.
void GBddManager::cache_clear() {
  if (cache) memset(static_cast<void*>(cache), 0, (static_cast<size_t>(cache_mask) + 1) * sizeof(GBddCacheEntry));
}

// --------------------------------------------------------------- allocation

GBddNode* GBddManager::new_node() {
  GBddNode* n = get_free();
  if (!n) {
    if (garbage_collect() < 10 && add_page()) {
      fit_marks();
      grow_table();
      fit_cache();
    }
    n = get_free();
    if (!n) {
      gbdd_internal_error("%s %d", "garbage collect has failed, memory size was ",
                          static_cast<int>(mem_size()));
      return nullptr;
    }
  }
  count_in_use();
  return n;
}

// --------------------------------------------------------------- collection

// Marks in a bitmap by node number: a collection tests and sets the marks
// of the children without touching their records, and the records of the
// nodes to visit are fetched ahead of their turn in a queue. The order of
// the visits does not matter: only the set of marked nodes does.
void GBddManager::mark_from(GBddNode* root) {
  auto push = [this](GBddNode* n) {
    if (n == &true_leaf) return;
    uint32_t k = number_of(n);
    uint64_t bit = uint64_t(1) << (k & 63);
    if (mark_bits[k >> 6] & bit) return;
    mark_bits[k >> 6] |= bit;
    mark_queue[mark_tail++] = k;
  };
  push(root);
  size_t const ahead = 64;
  while (mark_head < mark_tail) {
    if (mark_head + ahead < mark_tail) __builtin_prefetch(node_at(mark_queue[mark_head + ahead]));
    GBddNode* n = node_at(mark_queue[mark_head++]);
    if (n->is_leaf()) continue;
    push(node_of(n->then_edge));
    push(node_of(n->else_edge));
    if (n->has_client_results) {
      GBddUnaryRes const& u = cold_ready(n)->unary[1];
      if (u.indirect_result) push(node_of(u.indirect_result));
      if (u.direct_result) push(node_of(u.direct_result));
    }
  }
}

bool GBddManager::is_marked(Edge e) const {
  GBddNode const* n = node_of(e);
  if (n == &true_leaf) return true;
  uint32_t k = number_of(n);
  return (mark_bits[k >> 6] >> (k & 63)) & 1;
}

// Room for one mark and one queue entry per record; new marks are clear.
void GBddManager::fit_marks() {
  size_t words = (pages_end + 63) / 64;
  if (words <= mark_words) return;
  size_t capacity = mark_words ? mark_words : 1;
  while (capacity < words) capacity *= 2;
  void* bits = realloc(mark_bits, capacity * sizeof(uint64_t));
  if (bits) mark_bits = static_cast<uint64_t*>(bits);
  void* queue = bits ? realloc(mark_queue, capacity * 64 * sizeof(uint32_t)) : nullptr;
  if (!queue) {
    gbdd_internal_error("GBddManager::garbage_collect : no memory to mark nodes");
    exit(1);
  }
  mark_queue = static_cast<uint32_t*>(queue);
  memset(mark_bits + mark_words, 0, (capacity - mark_words) * sizeof(uint64_t));
  mark_words = capacity;
}

void GBddManager::ready_marks() {
  fit_marks();
  memset(mark_bits, 0, mark_words * sizeof(uint64_t));
  mark_head = mark_tail = 0;
}

// The first record at or after from whose mark is clear, in the current
// range and then in the waiting one.
void GBddManager::next_free(uint32_t from) {
  for (;;) {
    uint32_t k = from;
    while (k < free_end) {
      uint64_t clear = ~mark_bits[k >> 6] & (~uint64_t(0) << (k & 63));
      if (clear) {
        k = (k & ~63u) + static_cast<uint32_t>(__builtin_ctzll(clear));
        break;
      }
      k = (k | 63u) + 1;
    }
    if (k < free_end) {
      free_list = k;
      return;
    }
    if (!waiting_end) {
      free_list = 0;
      return;
    }
    from = waiting_begin;
    free_end = waiting_end;
    waiting_begin = waiting_end = 0;
  }
}

// Takes a record freed by a collection out of the chain it still is in.
void GBddManager::unlink(GBddNode* n, uint32_t k) {
  uint32_t* link = &buckets[bucket_of(n)];
  while (*link != k) link = &node_at(*link)->next;
  *link = n->next;
}

// The computed table loses every entry that names a node about to be freed,
// and every entry of an operation whose recomputation could build nodes
// other than those of its result. What stays are conjunctions, exclusive
// ors and if-then-elses between surviving nodes: each node such a recursion
// builds is a node of its result, so recomputing an entry whose result
// survives finds every node in the table and allocates nothing. Keeping the
// entry changes no allocation, no serial number and no later collection;
// it only spares an operation that a collection interrupts its work so far.
void GBddManager::keep_closed_results() {
  if (!cache) return;
  Edge const operand_bits = (Edge(1) << 56) - 1;
  auto alive = [this](Edge e) { return is_marked(e); };
  for (size_t k = 0, n = static_cast<size_t>(cache_mask) + 1; k < n; ++k) {
    GBddCacheEntry& x = cache[k];
    if (!x.a) continue;
    Edge op = x.c >> 56;
    bool keep = (op == op_and || op == op_xor || op == op_ite) && alive(x.a) && alive(x.b) &&
                alive(x.result) && (op != op_ite || alive(x.c & operand_bits));
    if (!keep) x.a = 0;  // no key has a null first operand
  }
}

int GBddManager::garbage_collect() {
  long long memory = mem_size();
  if (memory == 0) return 0;
  gbdd_verbose("GBdd garbage collect ... ");
  ++generation;

  ready_marks();
  GBdd* sentinel = &GBdd::live_list_;
  for (GBdd* h = sentinel->next_; h != sentinel; h = h->next_)
    if (h->value_) mark_from(GBdd::node(h->value_));
  keep_closed_results();

  // A record whose mark is now clear is free; the free records are taken in
  // address order. When nearly all of the nodes survive (the collections
  // that add a page, and come again a page later), nothing is swept: a freed
  // record leaves its chain only when it is taken again (lookups pass over
  // it until then), so that the collection costs the live nodes. Otherwise
  // one pass over the pages rebuilds the chains from the survivors, cheaper
  // than taking each of many freed records out of its chain. The new
  // generation alone empties every unary slot 0.
  long long marked = static_cast<long long>(mark_tail);
  long long freed = in_use - marked;
  if (freed * 8 >= marked) {
    memset(buckets, 0, static_cast<size_t>(hash_size) * sizeof(uint32_t));
    for (uint32_t k = static_cast<uint32_t>(pages_end - 1); k >= 1; --k) {
      GBddNode* n = node_at(k);
      if (in_use_record(k)) {
        size_t b = bucket_of(n);
        n->next = buckets[b];
        buckets[b] = k;
      } else {
        n->index = GBddNode::free_index();
      }
    }
  }
  in_use = marked;
  table_count = marked;
  waiting_begin = waiting_end = 0;
  free_end = static_cast<uint32_t>(pages_end);
  next_free(1);

  int percent = static_cast<int>(freed * 100 / memory);
  gbdd_verbose("done : %d%% (%lld on %lld)\n", percent, freed, memory);
  return percent;
}

int GBdd::garbage_collect() {
  gbdd_manager.ensure_init();
  return gbdd_manager.garbage_collect();
}

long long GBdd::alloc_count() { return gbdd_manager.alloc_count; }

int gbdd_count_nodes(GBddNode* n, int mark);

int GBdd::count_alive_nodes() {
  int m = new_mark();
  int count = 0;
  for (GBdd* h = live_list_.next_; h != &live_list_; h = h->next_)
    if (h->value_) count += gbdd_count_nodes(node(h->value_), m);
  return count;
}

// ------------------------------------------------------- live-list checks

void GBdd::check_alive_list(GBdd const* r) {
  gbdd_verbose("**********************\n");
  gbdd_verbose("* Alives GBdd refs : *\n");
  gbdd_verbose("**********************\n");
  GBdd* h = &live_list_;
  do {
    if (r && r == h)
      gbdd_warning("GBdd reference 0x%x already in alive list",
                   static_cast<unsigned>(reinterpret_cast<uintptr_t>(r)));
    gbdd_verbose("ADDRESS: 0x%x ", static_cast<unsigned>(reinterpret_cast<uintptr_t>(h)));
    gbdd_verbose("(next: 0x%x pred: 0x%x)\n",
                 static_cast<unsigned>(reinterpret_cast<uintptr_t>(h->next_)),
                 static_cast<unsigned>(reinterpret_cast<uintptr_t>(h->prev_)));
    if (h->prev_->next_ != h || h->next_->prev_ != h) {
      gbdd_internal_error("gbdd::bad alive list");
      return;
    }
    h = h->next_;
  } while (h != &live_list_);
}

void GBdd::print_alive_list() { check_alive_list(nullptr); }
