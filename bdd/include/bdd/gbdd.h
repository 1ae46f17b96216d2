// Decision diagrams over integer variables: purely boolean diagrams with
// complement edges, and mixed diagrams whose leaves carry client values.
//
// Clients hold GBdd handles only. Every handle is linked into one live list,
// which is the root set of the garbage collector: a diagram lives as long as
// some handle (or a reachable node's client slot 1) leads to it.
#ifndef BDD_GBDD_H
#define BDD_GBDD_H

#include <cstdint>
#include <cstdio>

class GBddNode;
class GBddManager;

class GBdd {
 public:
  using LeafPrinter = void (*)(FILE*, void*);
  using NameFunction = char* (*)(int);
  using Valuation = int (*)(int);
  using Renaming = int (*)(int);

  // Handle lifetime.
  GBdd() : value_(nullptr) { link(); }
  GBdd(GBdd const& other) : value_(other.value_) { link(); }
  // Handle on a raw edge value, as returned by value().
  explicit GBdd(void* raw) : value_(raw) { link(); }
  ~GBdd() {
    next_->prev_ = prev_;
    prev_->next_ = next_;
  }
  GBdd& operator=(GBdd const& other) {
    value_ = other.value_;
    return *this;
  }
  void* value() const { return value_; }

  // Raw edge values: bit 0 complement, bit 1 purely boolean.
  static GBddNode* node(void* e) {
    return reinterpret_cast<GBddNode*>(reinterpret_cast<uintptr_t>(e) & ~uintptr_t(3));
  }
  static int is_bool(void* e) { return (reinterpret_cast<uintptr_t>(e) >> 1) & 1; }
  static int sign(void* e) { return reinterpret_cast<uintptr_t>(e) & 1; }
  static void set_bool(void*& e) {
    e = reinterpret_cast<void*>(reinterpret_cast<uintptr_t>(e) | 2);
  }
  static void chsign(void*& e) {
    e = reinterpret_cast<void*>(reinterpret_cast<uintptr_t>(e) ^ 1);
  }

  // Constants.
  static GBdd const& true_gbdd();
  static GBdd const& false_gbdd();
  static GBdd null() { return GBdd(); }

  // Queries.
  int is_null() const { return value_ == nullptr; }
  int is_leaf() const;
  int is_bool() const { return is_bool(value_); }
  int is_true() const;
  int is_false() const;
  int index() const;
  GBdd high() const;
  GBdd low() const;
  void* leaf_value() const;
  int operator==(GBdd const& other) const { return value_ == other.value_; }
  int operator!=(GBdd const& other) const { return value_ != other.value_; }
  static int compare(GBdd const& a, GBdd const& b);
  int hash(int n) const;
  long long abs_value() const;

  // Traversal marks and the per-node mark slots.
  static int new_mark();
  static int new_dag_mark();
  long long get_mark(int m) const;
  void put_mark(int m, long long v) const;

  // Unary result slots: 0 belongs to the library, 1 to the client.
  GBdd get_unary_res(int slot, int mark) const;
  void set_unary_res(int slot, int mark, GBdd const& r) const;
  void* get_unary_value(int slot, int mark) const;
  void set_unary_value(int slot, int mark, void* r) const;

  // Initialisation, refused once a node exists; returns 1 on success.
  static int init_module(int page_size, void* true_value, void* false_value);
  static int init_module(int page_size);
  static int init_module(void* true_value, void* false_value);
  static int init_module();

  // Reporting.
  static void set_error_handler(void (*hook)());
  static int set_verbose(int flag);

  // Memory and collection.
  static int garbage_collect();
  static int count_alive_nodes();
  static long long alloc_count();
  static void print_alive_list();
  static void check_alive_list(GBdd const* r);

  // Construction.
  static GBdd leaf(void* v);
  static GBdd var(int i);
  static GBdd nvar(int i);
  static GBdd make_node(int i, GBdd const& then_part, GBdd const& else_part);

  // Boolean operators.
  GBdd operator!() const;
  GBdd bdd_and(GBdd const& b) const;
  GBdd bdd_or(GBdd const& b) const;
  GBdd impl(GBdd const& b) const;
  GBdd bdd_xor(GBdd const& b) const;
  GBdd ite(GBdd const& g, GBdd const& h) const;

  // Cofactors, simplification under a care function.
  GBdd pos_cofactor(int v) const;
  GBdd neg_cofactor(int v) const;
  int depends_on(int v) const;
  GBdd constrain(GBdd const& c) const;
  GBdd restrict(GBdd const& c) const;
  GBdd gen_cofactor(GBdd const& c) const;
  GBdd constrain_td(GBdd const& c) const;

  // Quantifiers: by index, by cube (static and on the cube), from an index up.
  static GBdd forall(int v, GBdd const& f);
  static GBdd exist(int v, GBdd const& f);
  static GBdd forall(GBdd const& cube, GBdd const& f);
  static GBdd exist(GBdd const& cube, GBdd const& f);
  GBdd forall(GBdd const& f) const;
  GBdd exist(GBdd const& f) const;
  static GBdd forall_x2max(int v, GBdd const& f);
  static GBdd exist_x2max(int v, GBdd const& f);
  GBdd smooth(int v) const;

  // Tests that build nothing, and evaluation.
  int test_impl(GBdd const& b) const;
  int test_and(GBdd const& b) const;
  void* eval(Valuation p) const;
  int eval_bool(Valuation p) const;

  // Support, transforms and sizes.
  GBdd support() const;
  GBdd support_cube() const;
  int last_var() const;
  int support_size() const;
  GBdd shift(int d) const;
  GBdd rename(Renaming p) const;
  int size() const;
  int unsigned_size() const;
  // Saturates at the largest value instead of wrapping.
  unsigned long long tree_size() const;

  // Printers.
  void print_if(FILE* s, LeafPrinter lp) const;
  void print_if() const;
  void print_tree(FILE* s, LeafPrinter lp) const;
  void print_tree() const;
  static void set_sop_strings(char const* true_text, char const* false_text,
                              char const* neg_prefix, char const* literal_sep,
                              char const* product_sep, char const* pos_prefix,
                              char const* product_open, char const* product_close);
  void print_sop(FILE* s, NameFunction names) const;
  void print_sop(FILE* s, char** names) const;
  void print_sop() const;
  void println_sop() const;
  void println_sop(FILE* s, char** names) const;
  void println_sop(FILE* s, NameFunction names) const;
  void print_nodes() const;
  static void print_leaf(FILE* s, void* v);

 private:
  friend class GBddManager;
  friend class GBddLiveList;
  struct SentinelTag {};
  constexpr explicit GBdd(SentinelTag) : value_(nullptr), next_(this), prev_(this) {}

  void link() {
    GBdd* s = &live_list_;
    next_ = s->next_;
    prev_ = s;
    s->next_->prev_ = this;
    s->next_ = this;
  }
  bool root_ok(char const* op) const;

  void* value_;
  GBdd* next_;
  GBdd* prev_;

  static GBdd live_list_;
};

// A singly linked list of diagrams, read by GBddList::size.
class GBddList {
 public:
  explicit GBddList(GBdd const& head, GBddList* tail = nullptr) : head_(head), tail_(tail) {}
  GBdd head() const { return head_; }
  GBddList* tail() const { return tail_; }
  // Distinct internal nodes of all the diagrams of the list from this cell on.
  int size() const;

 private:
  GBdd head_;
  GBddList* tail_;
};

// The equivalence of two purely boolean diagrams.
GBdd eq(GBdd const& a, GBdd const& b);

void gbdd_internal_error(char const* format, ...) __attribute__((format(printf, 1, 2)));
void gbdd_warning(char const* format, ...) __attribute__((format(printf, 1, 2)));
int gbdd_verbose(char const* format, ...) __attribute__((format(printf, 1, 2)));

#endif
