// Hash-consing constructor: the kind takes no part in the hash, so nodes of
// different kinds over the same operands share a bucket.
#include "tarvex/net_ctr.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "kettar/errors.h"
#include "kettar/symbol_table.h"
#include "tarvex/net.h"

namespace {

// Shared nodes are identified by their address, so it serves as hash input and as sort key.
uint64_t address(Exp* e) { return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(e)); }


// Compares pointers, not structure. That is enough because operands are themselves shared nodes.
bool same_operands(Exp* e, int n, Exp** ops) {
  if (e->arity() != n) return false;
  for (int i = 0; i < n; i++)
    if (e->operand(i) != ops[i]) return false;
  return true;
}

// Gives cmpSortItem the signature qsort asks for; the items are only read.
int compare_items(void const* a, void const* b) {
  return cmpSortItem(static_cast<SortItem*>(const_cast<void*>(a)),
                     static_cast<SortItem*>(const_cast<void*>(b)));
}

}  // namespace

// A bucket's chain holds every node entered in it, newest first, and a
// lookup answers its first match. The buckets are fixed in number, so the
// chains grow with the network and walking them would make building a large
// network quadratic. The index finds the same node at once: for a bucket,
// kind, arity and operands (in the exact table also the projection order or
// function) the newest node entered, with its entry number, which picks the
// newer of the two orders of a commutative request. The linear combinations,
// whose coefficients are compared too, still walk their chain.
struct NetCtr::Index {
  // A null node marks a free slot. The full hash is kept so that growing the table needs no
  // rehashing and most mismatches are rejected without touching the node.
  struct Slot {
    Exp* node;
    uint64_t hash;
    uint32_t entry;
    int bucket;
  };
  // Open addressing with linear probing. The size is zero or a power of two, at least half the
  // slots stay free, and entries are never removed, so a probe may stop at the first free slot.
  struct Table {
    bool exact;
    std::vector<Slot> slots;
    size_t used = 0;
  };
  // Ignores the projection order or function; serves the forms that have none. The one-operand
  // forms use the exact table.
  Table any{false, {}, 0};
  Table exact{true, {}, 0};
  uint32_t entries = 0;

  // Operand order counts, since each step multiplies the running value. So (a, b) and (b, a) have
  // different keys even in one bucket, and a commutative request needs two lookups.
  static uint64_t hash(Table const& t, int bucket, int k, int n, Exp* const* ops, int special) {
    uint64_t h = (static_cast<uint64_t>(bucket) << 32) ^ (static_cast<uint64_t>(k) << 20) ^
                 static_cast<uint64_t>(static_cast<uint32_t>(n));
    for (int i = 0; i < n; i++) {
      h = (h ^ address(ops[i])) * 0x9e3779b97f4a7c15ull;
      h ^= h >> 29;
    }
    if (t.exact) h = (h ^ static_cast<uint32_t>(special)) * 0xbf58476d1ce4e5b9ull;
    h ^= h >> 32;
    return h;
  }

  static bool matches(Table const& t, Slot const& s, uint64_t h, int bucket, int k, int n,
                      Exp* const* ops, int special) {
    // Equal hashes do not prove equal keys, so the hash is only a quick first test and every part
    // is compared after it.
    if (s.hash != h || s.bucket != bucket || s.node->kind() != k) return false;
    if (t.exact && s.node->special_info() != special) return false;
    if (s.node->arity() != n) return false;
    for (int i = 0; i < n; i++)
      if (s.node->operand(i) != ops[i]) return false;
    return true;
  }

  // The returned pointer goes into the slot vector, so it must be used before the next record
  // call, which may grow the vector and move the slots.
  static Slot* find(Table& t, int bucket, int k, int n, Exp* const* ops, int special = 0) {
    if (t.slots.empty()) return nullptr;
    uint64_t h = hash(t, bucket, k, n, ops, special);
    size_t mask = t.slots.size() - 1;
    for (size_t i = h & mask; t.slots[i].node; i = (i + 1) & mask)
      if (matches(t, t.slots[i], h, bucket, k, n, ops, special)) return &t.slots[i];
    return nullptr;
  }

  static void record(Table& t, int bucket, Exp* e, uint32_t entry) {
    // An equal key already present is pointed at the newer node, which keeps the answer equal to
    // the first match in a newest-first chain.
    if (Slot* s = find(t, bucket, e->kind(), e->arity(), e->operands(), e->special_info())) {
      s->node = e;
      s->entry = entry;
      return;
    }
    // Keeps the table at most half full. The first entry allocates 1024 slots, which hold 512
    // keys; the 513th gives 2 * 513 = 1026 > 1024 and doubles the size.
    if (2 * (t.used + 1) > t.slots.size()) {
      std::vector<Slot> old;
      old.swap(t.slots);
      t.slots.assign(old.empty() ? 1024 : 2 * old.size(), Slot{nullptr, 0, 0, 0});
      size_t mask = t.slots.size() - 1;
      for (Slot const& s : old) {
        if (!s.node) continue;
        // Positions depend on the mask, so each slot is placed anew from its stored hash. Keys are
        // distinct already and only a free place is sought.
        size_t i = s.hash & mask;
        while (t.slots[i].node) i = (i + 1) & mask;
        t.slots[i] = s;
      }
    }
    uint64_t h = hash(t, bucket, e->kind(), e->arity(), e->operands(), e->special_info());
    size_t mask = t.slots.size() - 1;
    size_t i = h & mask;
    while (t.slots[i].node) i = (i + 1) & mask;
    t.slots[i] = Slot{e, h, entry, bucket};
    t.used++;
  }

  // Both tables get the same entry number, counted from 1, so a larger number means a newer node.
  void enter(int bucket, Exp* e) {
    entries++;
    record(any, bucket, e, entries);
    record(exact, bucket, e, entries);
  }
};

// Compares instead of subtracting, because a 64-bit difference does not fit the int result. The
// order follows memory addresses, so it can differ from run to run.
int cmpSortItem(SortItem* a, SortItem* b) {
  uint64_t x = address(a->exp), y = address(b->exp);
  return x < y ? -1 : (x > y ? 1 : 0);
}

NetCtr::NetCtr() : index_(new Index), net_(nullptr) {
  for (int i = 0; i < NB_BUCKETS; i++) buckets_[i] = nullptr;
}

// The nodes themselves live as long as the process.
NetCtr::~NetCtr() { delete index_; }

void NetCtr::init(Net* net) { net_ = net; }

int NetCtr::unary_hash_code(Exp* e) { return static_cast<int>(address(e) % NB_BUCKETS); }

// The sum is symmetric, so a, b and b, a fall in the same bucket. The commutative lookup depends
// on that: it searches both orders with one bucket number.
int NetCtr::binary_hash_code(Exp* a, Exp* b) {
  return static_cast<int>(((address(a) >> 2) + (address(b) >> 2)) % NB_BUCKETS);
}

int NetCtr::ternary_hash_code(Exp* a, Exp* b, Exp* c) {
  return static_cast<int>(((address(a) >> 4) + (address(b) >> 4) + (address(c) >> 4)) %
                          NB_BUCKETS);
}

// Uses at most the last 16 operands; longer lists that differ only before those share a bucket.
// With three operands and A = address >> 2, the sum is A0 + 4*A1 + 16*A2. No operands give bucket
// 0.
int NetCtr::tuple_hash_code(int n, Exp** ops) {
  uint64_t h = 0;
  for (int i = n - 1, taken = 0; i >= 0 && taken < 16; i--, taken++)
    h = (address(ops[i]) >> 2) + h * 4;
  return static_cast<int>(h % NB_BUCKETS);
}

// Chain and index are updated together; a node in only one of them would be missed by some
// lookups.
void NetCtr::enter(int bucket, Exp* e) {
  buckets_[bucket] = new ExpList(e, buckets_[bucket]);
  index_->enter(bucket, e);
}

Exp* NetCtr::operator()(ExpNature k, Exp* a) {
  int h = unary_hash_code(a);
  if (Index::Slot* s = Index::find(index_->exact, h, k, 1, &a, 0)) return s->node;
  Exp* e = new Exp(k, a);
  enter(h, e);
  return e;
}

Exp* NetCtr::operator()(ExpNature k, Exp* a, int number) {
  // A call to an unsafe function gets a new node each time and is not entered, so two such calls
  // with equal arguments are never merged.
  if (k == CALL_n && net_->is_unsafe_func_id(number)) return new Exp(k, a, number);
  int h = unary_hash_code(a);
  if (Index::Slot* s = Index::find(index_->exact, h, k, 1, &a, number)) return s->node;
  Exp* e = new Exp(k, a, number);
  enter(h, e);
  return e;
}

Exp* NetCtr::operator()(ExpNature k, Exp* a, Exp* b) {
  int h = binary_hash_code(a, b);
  Exp* ab[2] = {a, b};
  Index::Slot* s = Index::find(index_->any, h, k, 2, ab);
  if (is_commutative(k)) {
    // The chain's first match is the newer of the two orders.
    Exp* ba[2] = {b, a};
    Index::Slot* t = Index::find(index_->any, h, k, 2, ba);
    // Both orders can be present because put_in_hash_tab enters nodes without a search. If (a, b)
    // has entry 5 and (b, a) entry 9, the node with entry 9 is returned.
    if (t && (!s || t->entry > s->entry)) s = t;
  }
  if (s) return s->node;
  Exp* e = new Exp(k, a, b);
  enter(h, e);
  return e;
}

Exp* NetCtr::operator()(ExpNature k, Exp* a, Exp* b, Exp* c) {
  int h = ternary_hash_code(a, b, c);
  Exp* ops[3] = {a, b, c};
  if (Index::Slot* s = Index::find(index_->any, h, k, 3, ops)) return s->node;
  Exp* e = new Exp(k, a, b, c);
  enter(h, e);
  return e;
}

Exp* NetCtr::operator()(ExpNature k, int n, Exp** ops) {
  int h = tuple_hash_code(n, ops);
  if (Index::Slot* s = Index::find(index_->any, h, k, n, ops)) return s->node;
  Exp* e = new Exp(k, n, ops);
  enter(h, e);
  return e;
}

// Normalises the sum before looking it up: sort by operand, add up the coefficients of equal
// operands, drop those that reach zero. The result is written back into the caller's ops and
// coefs, so their contents change and only the first m entries count.
Exp* NetCtr::operator()(ExpNature k, int n, Exp** ops, Fract* coefs, Fract c) {
  if (k != RCL_n) IError("NetCtr::operator() RCL_n was expected");
  std::vector<SortItem> items(n > 0 ? n : 0);
  for (int i = 0; i < n; i++) {
    items[i].exp = ops[i];
    items[i].fcoef = coefs[i];
  }
  if (n > 1) qsort(items.data(), n, sizeof(SortItem), compare_items);
  int m = 0;
  for (int i = 0; i < n;) {
    Fract sum;
    int j = i;
    for (; j < n && items[j].exp == items[i].exp; j++) sum = plus(sum, items[j].fcoef);
    if (sum != 0) {
      ops[m] = items[i].exp;
      coefs[m] = sum;
      m++;
    }
    i = j;
  }
  int h = tuple_hash_code(m, ops);
  // The index ignores coefficients and would give only the newest node over these operands, so the
  // chain is searched with the coefficients and the constant compared as well.
  for (ExpList* l = buckets_[h]; l; l = l->tail()) {
    Exp* e = l->head();
    if (e->kind() != k || !same_operands(e, m, ops) || !(e->fract_const() == c)) continue;
    bool same = true;
    for (int i = 0; i < m && same; i++) same = e->fract_coefs()[i] == coefs[i];
    if (same) return e;
  }
  Exp* e = new Exp(k, m, ops, coefs, c);
  enter(h, e);
  return e;
}

// Same steps with int coefficients. For 2x + 3y - 2x the two x entries become neighbours after
// sorting and add up to 0, so only 3y remains, with m = 1.
Exp* NetCtr::operator()(ExpNature k, int n, Exp** ops, int* coefs, int c) {
  if (k != ICL_n) IError("NetCtr::operator() ICL_n was expected");
  std::vector<SortItem> items(n > 0 ? n : 0);
  for (int i = 0; i < n; i++) {
    items[i].exp = ops[i];
    items[i].icoef = coefs[i];
  }
  if (n > 1) qsort(items.data(), n, sizeof(SortItem), compare_items);
  int m = 0;
  for (int i = 0; i < n;) {
    int sum = 0;
    int j = i;
    for (; j < n && items[j].exp == items[i].exp; j++) sum += items[j].icoef;
    if (sum != 0) {
      ops[m] = items[i].exp;
      coefs[m] = sum;
      m++;
    }
    i = j;
  }
  int h = tuple_hash_code(m, ops);
  for (ExpList* l = buckets_[h]; l; l = l->tail()) {
    Exp* e = l->head();
    if (e->kind() != k || !same_operands(e, m, ops) || e->int_const() != c) continue;
    bool same = true;
    for (int i = 0; i < m && same; i++) same = e->int_coefs()[i] == coefs[i];
    if (same) return e;
  }
  Exp* e = new Exp(k, m, ops, coefs, c);
  enter(h, e);
  return e;
}

// Goes through the decimal text, so a computed 3 and a 3 written in the source end in the same
// leaf.
Exp* NetCtr::operator()(int v) {
  char text[32];
  snprintf(text, sizeof text, "%d", v);
  return net_->get_int_const(net_->symbols()->add("%s", text));
}

Exp* NetCtr::operator()(float v) {
  // "%f" keeps six decimals only, which turns small values such as 1e-7 into
  // 0: fall back to enough significant digits to read the same float back.
  char text[512];
  // The buffer has ample room: the largest float has 39 digits before the point, followed by the
  // point and six decimals.
  snprintf(text, sizeof text, "%f", static_cast<double>(v));
  float back = 0;
  // 0.5 gives "0.500000", reads back equal and keeps that text. One third gives "0.333333", which
  // reads back as another float, so it becomes "0.333333343".
  if (sscanf(text, "%f", &back) != 1 || !(back == v))
    snprintf(text, sizeof text, "%.9g", static_cast<double>(v));
  return net_->get_real_const(net_->symbols()->add("%s", text));
}

Exp* NetCtr::true_exp() const { return net_->true_exp(); }
Exp* NetCtr::false_exp() const { return net_->false_exp(); }
Exp* NetCtr::nil_exp() const { return net_->nil_exp(); }

// Folds the constants, leaves nil as it is and cancels a double negation, so a NOT_n node made
// here never stands directly over another NOT_n.
Exp* NetCtr::neg(Exp* e) {
  if (e == net_->true_exp()) return net_->false_exp();
  if (e == net_->false_exp()) return net_->true_exp();
  if (e == net_->nil_exp()) return e;
  if (e->kind() == NOT_n) return e->operand(0);
  return (*this)(NOT_n, e);
}

// An empty node whose address can be used as an operand before its content is known; update fills
// it later. It is not entered in the hash table.
Exp* NetCtr::getabox() { return new Exp(); }

// Copying into the box keeps its address, so nodes that already point to it see the new content
// and their own hash codes stay valid. A box can be filled once: afterwards its kind is no longer
// ERROR_n.
void NetCtr::update(Exp* box, Exp* model) {
  if (box->kind() != ERROR_n)
    IError("file 'netctr':\nbuild_net : NetCtr::update : already updated expression");
  *box = *model;
}

// Enters a node without searching for an equal one, for instance a box after update. Being newest,
// it is what later lookups find in place of an older equal node.
void NetCtr::put_in_hash_tab(Exp* e) {
  int k = e->kind();
  int h;
  // Each group must use the same hash function as the operator() that looks up its kinds, or the
  // node would never be found. The range tests depend on the order of the ExpNature values.
  if ((k >= PRE_n && k <= INIT_n) || k == PROJ_n || k == CALL_n)
    h = unary_hash_code(e->operand(0));
  else if (k >= ARROW_n && k <= POWER_n)
    h = binary_hash_code(e->operand(0), e->operand(1));
  else if (k == IF_n)
    h = ternary_hash_code(e->operand(0), e->operand(1), e->operand(2));
  else if (k >= TUPLE_n && k <= EXACTONE)
    h = tuple_hash_code(e->arity(), e->operands());
  else
    IError("file 'netctr' :\nNetCtr::put_in_hash_tab : unexpected '%s' expression", nodekey(k));
  enter(h, e);
}
