// Handles and their live list, the manager's initialisation, the queries on
// handles, the marks, the unary result slots and the library's reporting.
#include <cstdarg>
#include <cstdlib>
#include <cstring>

#include "gbdd_manager.h"

// The constexpr constructor links the sentinel to itself before any dynamic initialisation, so
// handles built by static initialisers in other sources can already join the list.
GBdd GBdd::live_list_{GBdd::SentinelTag{}};
GBddManager gbdd_manager;

namespace {

char const true_text[] = "true_bdd";
char const false_text[] = "false_bdd";
void* const default_true_value = const_cast<char*>(true_text);
void* const default_false_value = const_cast<char*>(false_text);

void exit_hook() { exit(1); }

// Runs the manager's first initialisation during static initialisation; a
// client that builds diagrams earlier triggers it through ensure_init.
struct StaticInit {
  StaticInit() { gbdd_manager.ensure_init(); }
} static_init;

}  // namespace

// ---------------------------------------------------------------- reporting

void gbdd_internal_error(char const* format, ...) {
  fputs("Internal Error :\n", stderr);
  va_list ap;
  va_start(ap, format);
  vfprintf(stderr, format, ap);
  va_end(ap);
  fputs("\n", stderr);
  fflush(stderr);
  // The hook is null until a client sets one, since the manager starts zeroed. A client's hook may
  // return, which is why the callers below go on to return a fallback value.
  void (*hook)() = gbdd_manager.error_hook ? gbdd_manager.error_hook : exit_hook;
  hook();
}

// Unlike an internal error, a warning calls no hook and simply returns to its caller.
void gbdd_warning(char const* format, ...) {
  fputs("Gbdd Warning :\n", stderr);
  va_list ap;
  va_start(ap, format);
  vfprintf(stderr, format, ap);
  va_end(ap);
  fputs("\n", stderr);
}

int gbdd_verbose(char const* format, ...) {
  if (gbdd_manager.verbose) {
    va_list ap;
    va_start(ap, format);
    vfprintf(stderr, format, ap);
    va_end(ap);
    fflush(stderr);
  }
  return gbdd_manager.verbose;
}

void GBdd::set_error_handler(void (*hook)()) { gbdd_manager.error_hook = hook ? hook : exit_hook; }

int GBdd::set_verbose(int flag) {
  int previous = gbdd_manager.verbose;
  gbdd_manager.verbose = flag;
  return previous;
}

// ------------------------------------------------------------ node records

void GBddManager::init_leaf(GBddNode* n, void* value, uint32_t successor) {
  n->index = GBddNode::leaf_index();
  n->then_edge = 0;
  n->else_edge = reinterpret_cast<Edge>(value);
  n->next = successor;
  n->gc_marked = 0;
  n->has_client_results = 0;
  // A new serial makes the node's cold record stale: cold_ready sees the difference and resets
  // marks and results left by an earlier node in the same place.
  n->serial = serial_counter++;
}

void GBddManager::init_internal(GBddNode* n, int i, Edge then_part, Edge else_part,
                                uint32_t successor) {
  n->index = i;
  n->else_edge = else_part;
  n->then_edge = then_part;
  n->next = successor;
  n->gc_marked = 0;
  n->has_client_results = 0;
  n->serial = serial_counter++;
}

// ----------------------------------------------------------------- manager

void GBddManager::ensure_init() {
  if (inits_done == 0) {
    // Starting at 1 keeps the first serial different from the 0 in a zeroed cold record, which
    // would otherwise pass as ready.
    serial_counter = 1;
    GBddMemory::reset();
    init(default_page_size, default_true_value, default_false_value);
  }
}

int GBddManager::init(int size, void* tv, void* fv) {
  // The size is page size times page count, so initialisation can be repeated until the first page
  // is added. The refusal comes before anything is changed.
  if (mem_size() != 0) return 0;
  GBddMemory::reset();
  set_table_size(12);  // 4096 chains; the table grows with the nodes
  table_count = 0;
  GBddMemory::init(size);
  true_value = tv;
  false_value = fv;
  init_leaf(&true_leaf, tv, 0);
  // Both constants share this one leaf and differ only in the complement bit. With the leaf at an
  // address ending in hex 20, true ends in 22 and false in 23, so negation is a flip of bit 0.
  true_edge = make_edge(&true_leaf, true, false);
  false_edge = make_edge(&true_leaf, true, true);
  generation = 0;
  in_use = peak_in_use = 0;
  fit_cache();
  cache_clear();
  // The constant handles are made once. The leaf is a member of the manager and keeps its address,
  // so these handles and client references to them stay valid when init runs again.
  if (inits_done == 0) {
    true_handle = new GBdd(raw_of(true_edge));
    false_handle = new GBdd(raw_of(false_edge));
    null_handle = new GBdd();
  }
  ++inits_done;
  // Marks restart at 0, which cannot match the -1 of a freshly reset slot. The two support marks
  // take 0 and 1, so the next new_mark gives 2.
  mark_counter = 0;
  dag_mark_counter = 0;
  support_mark = GBdd::new_mark();
  support_cube_mark = GBdd::new_mark();
  shift_mark = rename_mark = smooth_mark = -1;
  shift_offset = smooth_var = 0;
  rename_function = nullptr;
  return 1;
}

GBddManager::~GBddManager() {
  free_pages();
  // The buckets hold numbers of records in the pages just freed, so they are emptied too.
  for (int i = 0; i < hash_size; ++i) buckets[i] = 0;
  table_count = 0;
}

int GBdd::init_module(int page_size, void* true_value, void* false_value) {
  // Must come first: it starts the serial counter, and it uses up the default initialisation,
  // which could otherwise run later over the client's values.
  gbdd_manager.ensure_init();
  // A page size of 0 would keep mem_size at 0 and so defeat the refusal in init.
  if (page_size < 1) {
    gbdd_internal_error("GBdd::init_module : can't initialize, page size %d is below 1", page_size);
    return 0;
  }
  if (!gbdd_manager.init(page_size, true_value, false_value)) {
    gbdd_internal_error("GBdd::init_module : can't initialize, memory not empty");
    return 0;
  }
  return 1;
}

int GBdd::init_module(int page_size) {
  return init_module(page_size, default_true_value, default_false_value);
}

int GBdd::init_module(void* true_value, void* false_value) {
  return init_module(GBddManager::default_page_size, true_value, false_value);
}

int GBdd::init_module() {
  return init_module(GBddManager::default_page_size, default_true_value, default_false_value);
}

// ------------------------------------------------------------------ queries

GBdd const& GBdd::true_gbdd() {
  gbdd_manager.ensure_init();
  return *gbdd_manager.true_handle;
}

GBdd const& GBdd::false_gbdd() {
  gbdd_manager.ensure_init();
  return *gbdd_manager.false_handle;
}

bool GBdd::root_ok(char const* op) const {
  if (value_) return true;
  gbdd_internal_error("GBdd %s:: called on null gbdd", op);
  return false;
}

int GBdd::is_leaf() const {
  // If the error hook returns, a null handle counts as a leaf, which stops a descent there.
  if (!root_ok("is_leaf")) return 1;
  return node(value_)->is_leaf();
}

// No null check is needed here: once the manager is initialised neither constant edge is 0, so a
// null handle is neither true nor false.
int GBdd::is_true() const { return edge_of(value_) == gbdd_manager.true_edge; }
int GBdd::is_false() const { return edge_of(value_) == gbdd_manager.false_edge; }

int GBdd::index() const {
  if (!root_ok("index")) return GBddNode::leaf_index();
  return node(value_)->index;
}

GBdd GBdd::high() const {
  if (!root_ok("high")) return GBdd();
  if (node(value_)->is_leaf()) {
    gbdd_internal_error("GBdd high:: cannot be called on leafs");
    return GBdd();
  }
  // then_of passes the complement bit on to the child: from a complemented edge, a stored child
  // edge ending in hex 62 is returned as 63.
  return GBdd(raw_of(then_of(edge_of(value_))));
}

GBdd GBdd::low() const {
  if (!root_ok("low")) return GBdd();
  if (node(value_)->is_leaf()) {
    gbdd_internal_error("GBdd low:: cannot be called on leafs");
    return GBdd();
  }
  return GBdd(raw_of(else_of(edge_of(value_))));
}

void* GBdd::leaf_value() const {
  if (!root_ok("leaf_value")) return nullptr;
  Edge e = edge_of(value_);
  // The constants are tested before the node is read, because they share one leaf and its value
  // field holds only the true value. An internal node gives null without an error report.
  if (e == gbdd_manager.true_edge) return gbdd_manager.true_value;
  if (e == gbdd_manager.false_edge) return gbdd_manager.false_value;
  GBddNode* n = node(value_);
  return n->is_leaf() ? n->leaf_value() : nullptr;
}

// The order follows node addresses, so it may change between runs. Only identical edges give 0; a
// diagram and its complement differ.
int GBdd::compare(GBdd const& a, GBdd const& b) {
  if (a.value_ == b.value_) return 0;
  // The difference of two addresses read as signed 64-bit numbers, wrapping.
  int64_t d = static_cast<int64_t>(edge_of(a.value_) - edge_of(b.value_));
  return d < 0 ? -1 : 1;
}

int GBdd::hash(int n) const {
  uint64_t v = edge_of(value_);
  // Edges without tag bits are aligned addresses whose low two bits are 0 and would not spread
  // over buckets, so they are shifted out: hex 40 becomes 10. Hex 42 is kept whole, and with n =
  // 10 it gives 66 % 10 = 6.
  uint64_t x = (v & 3) ? v : v >> 2;
  if (n == 0) return 0;  // no bucket to choose, and no division by zero
  return static_cast<int>(x % static_cast<uint64_t>(static_cast<int64_t>(n)));
}

long long GBdd::abs_value() const {
  int64_t v = static_cast<int64_t>(edge_of(value_));
  // Negation is done unsigned because negating the smallest signed 64-bit number would overflow.
  return v < 0 ? static_cast<long long>(0 - static_cast<uint64_t>(v)) : v;
}

// -------------------------------------------------------------------- marks

int GBdd::new_mark() { return static_cast<int>(gbdd_manager.mark_counter++); }
int GBdd::new_dag_mark() { return static_cast<int>(gbdd_manager.dag_mark_counter++); }

// Mark slot 0 serves complemented edges, slot 1 regular ones.
long long GBdd::get_mark(int m) const {
  if (!root_ok("get_mark")) return 0;
  GBddNode* n = node(value_);
  if (n->is_leaf()) gbdd_internal_error("GBdd get_mark:: cannot be called on leafs");
  int k = sign(value_) ? 0 : 1;
  GBddNodeCold const* c = gbdd_manager.cold_ready(n);
  // A value stored under another mark reads as 0, so drawing a new mark forgets the old values
  // without visiting nodes. A stored 0 and no value look the same.
  return c->slot_mark[k] == m ? c->slot_value[k] : 0;
}

void GBdd::put_mark(int m, long long v) const {
  if (!root_ok("put_mark")) return;
  GBddNode* n = node(value_);
  if (n->is_leaf()) gbdd_internal_error("GBdd put_mark:: cannot be called on leafs");
  int k = sign(value_) ? 0 : 1;
  GBddNodeCold* c = gbdd_manager.cold_ready(n);
  c->slot_mark[k] = m;
  c->slot_value[k] = v;
}

// ------------------------------------------------------------ unary results

void* GBdd::get_unary_value(int slot, int mark) const {
  if (!root_ok("get_unary_value")) return nullptr;
  GBddNode* n = node(value_);
  // Leaves and other slot numbers have no results: reads give null and writes are dropped
  // silently, so a recursion must settle its leaf cases itself.
  if (n->is_leaf() || (slot != 0 && slot != 1)) return nullptr;
  GBddUnaryRes const& u = gbdd_manager.unary_slot(n, slot);
  // A diagram and its complement share a node but keep separate results. Null means that nothing
  // was stored under this mark.
  return raw_of(sign(value_) ? u.get_direct(mark) : u.get_indirect(mark));
}

void GBdd::set_unary_value(int slot, int mark, void* r) const {
  if (!root_ok("set_unary_value")) return;
  GBddNode* n = node(value_);
  if (n->is_leaf() || (slot != 0 && slot != 1)) return;
  GBddUnaryRes& u = gbdd_manager.unary_slot(n, slot);
  // A new collection generation empties slot 0 but not slot 1, so the node records that a client
  // has written there.
  if (slot == 1) n->has_client_results = 1;
  if (sign(value_))
    u.set_direct(mark, edge_of(r));
  else
    u.set_indirect(mark, edge_of(r));
}

// Wrapping the raw value in a handle makes the result a root for the collector while the caller
// holds it.
GBdd GBdd::get_unary_res(int slot, int mark) const { return GBdd(get_unary_value(slot, mark)); }

void GBdd::set_unary_res(int slot, int mark, GBdd const& r) const {
  set_unary_value(slot, mark, r.value_);
}

// -------------------------------------------------------------- statistics

long long gbdd_peak_nodes() { return gbdd_manager.peak_in_use; }
// Before the first initialisation these counters read 0, as the manager's storage starts zeroed.
long long gbdd_nodes_in_use() { return gbdd_manager.in_use; }
long long gbdd_mem_size() { return gbdd_manager.mem_size(); }
int gbdd_generation() { return static_cast<int>(gbdd_manager.generation); }
