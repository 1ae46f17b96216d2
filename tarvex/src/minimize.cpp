// Minimisation by partition refinement: classes of normal expressions are
// split until every member of a class has the representative's operator,
// clock and operand classes; then one shared box is built per class.
//
// bary_split is the plain split: one pass over the class, the members that
// differ from the representative going, in reverse order, to one new class.
// Repeated until a pass over all classes splits none, it is quadratic: a
// class of n additions of n different constants (an adder chain) loses one
// member per split. minimize() makes the same splits in the same order, so
// the class numbers, representatives and chains are those of the plain
// loop, but a split costs only its smaller side:
// - a member's signature is its operator, clock and the blocks of its
//   operands; a member is bisimilar to the representative exactly when the
//   signatures are equal, so each block keeps its members grouped by
//   signature, and a class splits exactly when its block has two groups;
// - the side that leaves (the members unlike the representative) takes the
//   next class number and reversed order. When it is the larger side it
//   stays where it is: its block takes the new number and reads its chain
//   backwards, and the representative's group moves to a new block;
// - only the readers of the members that moved get a new signature.
// Each member moves only when its side is at most half its block, so it
// moves a logarithmic number of times.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <unordered_map>
#include <vector>

#include "kettar/errors.h"
#include "tarvex/norm_net.h"

namespace {

// Class numbers, with the least one from a given number on: bits in 64-bit
// words, and a bit per word that has any.
class LabelSet {
 public:
  void resize(int n) {
    words_.assign(static_cast<size_t>(n) / 64 + 1, 0);
    summary_.assign(words_.size() / 64 + 1, 0);
  }
  void insert(int x) {
    words_[x >> 6] |= uint64_t{1} << (x & 63);
    summary_[x >> 12] |= uint64_t{1} << ((x >> 6) & 63);
  }
  void erase(int x) {
    uint64_t& w = words_[x >> 6];
    w &= ~(uint64_t{1} << (x & 63));
    if (!w) summary_[x >> 12] &= ~(uint64_t{1} << ((x >> 6) & 63));
  }
  // The least member at least x, or -1.
  int next(int x) const {
    size_t wi = static_cast<size_t>(x) >> 6;
    if (wi >= words_.size()) return -1;
    uint64_t w = words_[wi] & (~uint64_t{0} << (x & 63));
    if (w) return static_cast<int>((wi << 6) + __builtin_ctzll(w));
    size_t from = wi + 1;
    size_t si = from >> 6;
    if (si >= summary_.size()) return -1;
    uint64_t s = summary_[si] & (~uint64_t{0} << (from & 63));
    while (!s) {
      if (++si >= summary_.size()) return -1;
      s = summary_[si];
    }
    size_t found = (si << 6) + __builtin_ctzll(s);
    return static_cast<int>((found << 6) + __builtin_ctzll(words_[found]));
  }

 private:
  std::vector<uint64_t> words_;
  std::vector<uint64_t> summary_;
};

}  // namespace

struct NormNet::Refinement {
  // Normal expressions by creation, with their cells.
  std::vector<Exp*> exps;
  std::vector<ExpSet*> cells;
  // Operands of each, after resolving references, from op_start[m]: a
  // member number, or a leaf as a negative code (leaves compare by address).
  std::vector<int> op_start;
  std::vector<int> ops;
  // Operator, projection or function, arity and clock as one number; each
  // call of an unsafe function has a number of its own.
  std::vector<int> nature;
  std::vector<char> commutes;
  // Members reading each member, from parent_start[m].
  std::vector<int> parent_start;
  std::vector<int> parents;

  // Per member: its block and group, its links in the block's chain and
  // in the group, and its place in the chain (growing along next).
  struct Member {
    int block, group, next, prev, gnext, gprev, pos, stamp;
  };
  std::vector<Member> mem;
  int walk = 0;

  struct Block {
    int label;
    int head, tail, size;
    // The chain reads from tail to head.
    bool backwards;
    int groups, first_group;
    int stamp;
  };
  std::vector<Block> blocks;
  std::vector<int> block_of_label;

  struct Key {
    // Up to three operands are kept in place.
    int len = 0;
    int small[4];
    std::vector<int> big;
    int const* data() const { return len <= 4 ? small : big.data(); }
    void set(std::vector<int> const& k) {
      len = static_cast<int>(k.size());
      if (len <= 4)
        std::copy(k.begin(), k.end(), small);
      else
        big = k;
    }
    bool equals(std::vector<int> const& k) const {
      return len == static_cast<int>(k.size()) && std::equal(k.begin(), k.end(), data());
    }
  };
  // Members of one block with one signature; the key holds the nature and
  // the operand codes at the time the group was made, which stay true for
  // every member still in it.
  struct Group {
    int block;
    int head, tail, size;
    int bnext, bprev;
    // Hash of the key, and of the key within the block.
    uint64_t key_hash, hash;
    int hnext;
    Key key;
  };
  std::vector<Group> groups;
  std::vector<int> free_groups;
  // Groups by hash: chains through hnext from a power-of-two array.
  std::vector<int> table;
  int nb_live_groups = 0;
  // Labels of the blocks with more than one group: the classes a split
  // would change.
  LabelSet splittable;

  std::vector<int> scratch_key;
  std::vector<int> moved, readers, touched;

  int first_member(int b) const { return blocks[b].backwards ? blocks[b].tail : blocks[b].head; }

  void signature(int m, std::vector<int>& key) const {
    key.clear();
    key.push_back(nature[m]);
    for (int i = op_start[m]; i < op_start[m + 1]; i++)
      key.push_back(ops[i] >= 0 ? mem[ops[i]].block : ops[i]);
    if (commutes[m] && key.size() == 3 && key[2] < key[1]) std::swap(key[1], key[2]);
  }

  static uint64_t hash_of(std::vector<int> const& key) {
    uint64_t h = 0x9e3779b97f4a7c15ull;
    for (int v : key) {
      h ^= static_cast<uint32_t>(v);
      h *= 0xff51afd7ed558ccdull;
      h ^= h >> 32;
    }
    return h;
  }

  static uint64_t hash_in(int b, uint64_t key_hash) {
    uint64_t h = key_hash ^ static_cast<uint64_t>(static_cast<uint32_t>(b)) * 0x9e3779b97f4a7c15ull;
    h ^= h >> 29;
    h *= 0xbf58476d1ce4e5b9ull;
    h ^= h >> 32;
    return h;
  }

  size_t bucket(uint64_t h) const { return static_cast<size_t>(h) & (table.size() - 1); }

  void table_insert(int g) {
    if (static_cast<size_t>(++nb_live_groups) > table.size()) {
      std::vector<int> old;
      old.swap(table);
      table.assign(old.empty() ? 1024 : 2 * old.size(), -1);
      for (int head : old)
        for (int x = head; x >= 0;) {
          int following = groups[x].hnext;
          size_t b = bucket(groups[x].hash);
          groups[x].hnext = table[b];
          table[b] = x;
          x = following;
        }
    }
    size_t b = bucket(groups[g].hash);
    groups[g].hnext = table[b];
    table[b] = g;
  }

  void table_remove(int g) {
    nb_live_groups--;
    int* link = &table[bucket(groups[g].hash)];
    while (*link != g) link = &groups[*link].hnext;
    *link = groups[g].hnext;
  }

  void link_group(int g, int b) {
    Group& G = groups[g];
    G.block = b;
    G.bprev = -1;
    G.bnext = blocks[b].first_group;
    if (G.bnext >= 0) groups[G.bnext].bprev = g;
    blocks[b].first_group = g;
    blocks[b].groups++;
  }

  void unlink_group(int g) {
    Group& G = groups[g];
    Block& B = blocks[G.block];
    if (G.bprev >= 0)
      groups[G.bprev].bnext = G.bnext;
    else
      B.first_group = G.bnext;
    if (G.bnext >= 0) groups[G.bnext].bprev = G.bprev;
    B.groups--;
  }

  int find_group(int b, std::vector<int> const& key, uint64_t h) const {
    if (table.empty()) return -1;
    for (int g = table[bucket(h)]; g >= 0; g = groups[g].hnext)
      if (groups[g].hash == h && groups[g].block == b && groups[g].key.equals(key)) return g;
    return -1;
  }

  void join(int m, int g) {
    Group& G = groups[g];
    mem[m].group = g;
    mem[m].gnext = -1;
    mem[m].gprev = G.tail;
    if (G.tail >= 0)
      mem[G.tail].gnext = m;
    else
      G.head = m;
    G.tail = m;
    G.size++;
  }

  void leave(int m) {
    int g = mem[m].group;
    Group& G = groups[g];
    if (mem[m].gprev >= 0)
      mem[mem[m].gprev].gnext = mem[m].gnext;
    else
      G.head = mem[m].gnext;
    if (mem[m].gnext >= 0)
      mem[mem[m].gnext].gprev = mem[m].gprev;
    else
      G.tail = mem[m].gprev;
    G.size--;
    mem[m].group = -1;
    if (G.size == 0) {
      table_remove(g);
      unlink_group(g);
      free_groups.push_back(g);
    }
  }

  // Puts m in the group of its present signature within its block.
  void place(int m) {
    signature(m, scratch_key);
    uint64_t kh = hash_of(scratch_key);
    uint64_t h = hash_in(mem[m].block, kh);
    int g = find_group(mem[m].block, scratch_key, h);
    if (g < 0) {
      if (free_groups.empty()) {
        g = static_cast<int>(groups.size());
        groups.emplace_back();
      } else {
        g = free_groups.back();
        free_groups.pop_back();
      }
      Group& G = groups[g];
      G.head = G.tail = -1;
      G.size = 0;
      G.hash = h;
      G.key_hash = kh;
      G.key.set(scratch_key);
      link_group(g, mem[m].block);
      table_insert(g);
    }
    join(m, g);
  }

  void move_group(int g, int b) {
    table_remove(g);
    unlink_group(g);
    link_group(g, b);
    groups[g].hash = hash_in(b, groups[g].key_hash);
    table_insert(g);
  }

  void unchain(int m) {
    Block& B = blocks[mem[m].block];
    if (mem[m].prev >= 0)
      mem[mem[m].prev].next = mem[m].next;
    else
      B.head = mem[m].next;
    if (mem[m].next >= 0)
      mem[mem[m].next].prev = mem[m].prev;
    else
      B.tail = mem[m].prev;
    B.size--;
  }

  // A new block whose chain is the members in the order given.
  int new_block(int label, std::vector<int> const& members) {
    int b = static_cast<int>(blocks.size());
    blocks.push_back(Block{label, -1, -1, 0, false, 0, -1, 0});
    for (int m : members) {
      mem[m].block = b;
      mem[m].pos = blocks[b].size++;
      mem[m].next = -1;
      mem[m].prev = blocks[b].tail;
      if (blocks[b].tail >= 0)
        mem[blocks[b].tail].next = m;
      else
        blocks[b].head = m;
      blocks[b].tail = m;
    }
    return b;
  }

  void touch(int b) {
    if (blocks[b].stamp == walk) return;
    blocks[b].stamp = walk;
    touched.push_back(b);
  }

  void split(int k, int fresh);
};

// Class k splits into the representative's group, which keeps k, and the
// rest, which becomes class fresh with its chain reversed.
void NormNet::Refinement::split(int k, int fresh) {
  int b = block_of_label[k];
  int rep_group = mem[first_member(b)].group;
  int same = groups[rep_group].size;
  int other = blocks[b].size - same;
  splittable.erase(k);
  walk++;
  moved.clear();
  touch(b);
  bool backwards = blocks[b].backwards;
  // Chain order of b, or its reverse.
  auto in_chain_order = [this, backwards](int x, int y) {
    return backwards ? mem[x].pos > mem[y].pos : mem[x].pos < mem[y].pos;
  };
  auto against_chain_order = [this, backwards](int x, int y) {
    return backwards ? mem[x].pos < mem[y].pos : mem[x].pos > mem[y].pos;
  };
  int nb;
  if (same <= other) {
    for (int m = groups[rep_group].head; m >= 0; m = mem[m].gnext) moved.push_back(m);
    std::sort(moved.begin(), moved.end(), in_chain_order);
    for (int m : moved) unchain(m);
    nb = new_block(k, moved);
    move_group(rep_group, nb);
    blocks[b].label = fresh;
    blocks[b].backwards = !backwards;
    block_of_label[k] = nb;
    block_of_label[fresh] = b;
  } else {
    for (int g = blocks[b].first_group; g >= 0; g = groups[g].bnext)
      if (g != rep_group)
        for (int m = groups[g].head; m >= 0; m = mem[m].gnext) moved.push_back(m);
    std::sort(moved.begin(), moved.end(), against_chain_order);
    for (int m : moved) unchain(m);
    nb = new_block(fresh, moved);
    for (int g = blocks[b].first_group; g >= 0;) {
      int following = groups[g].bnext;
      if (g != rep_group) move_group(g, nb);
      g = following;
    }
    block_of_label[fresh] = nb;
  }
  touch(nb);
  // The readers of the members that moved see another block.
  readers.clear();
  for (int m : moved)
    for (int i = parent_start[m]; i < parent_start[m + 1]; i++) {
      int p = parents[i];
      if (mem[p].stamp == walk) continue;
      mem[p].stamp = walk;
      readers.push_back(p);
    }
  for (int p : readers) leave(p);
  for (int p : readers) {
    place(p);
    touch(mem[p].block);
  }
  for (int t : touched) {
    if (blocks[t].groups > 1)
      splittable.insert(blocks[t].label);
    else
      splittable.erase(blocks[t].label);
  }
  touched.clear();
}

NormNet::~NormNet() { delete refine_; }

ExpSet* NormNet::class_members(int i) const {
  if (!classes_ || i < 1 || i > nb_classes_) return nullptr;
  return classes_[i - 1];
}

Exp* NormNet::box(int i) const {
  if (!boxes_ || i < 1 || i > nb_classes_) return nullptr;
  return boxes_[i - 1];
}

void NormNet::init_classes() {
  if (!norm_list_) {
    nb_classes_ = 0;
    return;
  }
  nb_classes_ = 0;
  classes_ = new ExpSet*[nb_norm_exps_];
  int by_kind[NB_EXP_NATURES] = {0};
  ExpSet* cell = norm_list_;
  while (cell) {
    ExpSet* next = cell->next;
    Exp* e = through_ref(cell->exp);
    int k = e->kind();
    if (by_kind[k]) {
      cell->next = classes_[by_kind[k] - 1];
      classes_[by_kind[k] - 1] = cell;
    } else {
      nb_classes_++;
      cell->next = nullptr;
      classes_[nb_classes_ - 1] = cell;
      by_kind[k] = nb_classes_;
    }
    cell->exp->set_class(by_kind[k]);
    cell = next;
  }
  norm_list_ = nullptr;
}

void NormNet::init_classes_0() {
  if (!norm_list_) {
    nb_classes_ = 0;
    return;
  }
  classes_ = new ExpSet*[nb_norm_exps_];
  classes_[0] = norm_list_;
  for (ExpSet* c = norm_list_; c; c = c->next) c->exp->set_class(1);
  nb_classes_ = 1;
  norm_list_ = nullptr;
}

int NormNet::exp_nature_cmp(Exp* a, Exp* b) {
  a = through_ref(a);
  b = through_ref(b);
  if (a->kind() != b->kind()) return 0;
  if (a->kind() == PROJ_n || a->kind() == CALL_n) {
    if (a->special_info() != b->special_info()) return 0;
    if (a->kind() == CALL_n &&
        (is_unsafe_func_id(a->special_info()) || is_unsafe_func_id(b->special_info())))
      return 0;
  }
  return a->arity() == b->arity() ? 1 : 0;
}

int NormNet::exp_cmp(Exp* a, Exp* b, int k) {
  a = through_ref(a);
  b = through_ref(b);
  int ca = a->get_class();
  int cb = b->get_class();
  if (ca == 0 || cb == 0) return a == b ? 1 : 0;
  if (ca > nb_classes_) ca = k;
  if (cb > nb_classes_) cb = k;
  return ca == cb ? 1 : 0;
}

int NormNet::exp_bisim(Exp* a, Exp* b, int k) {
  if (!exp_nature_cmp(a, b)) return 0;
  if (norm_clock(a) != norm_clock(b)) return 0;
  if (is_commutative(a->kind())) {
    if (exp_cmp(a->operand(0), b->operand(0), k) && exp_cmp(a->operand(1), b->operand(1), k))
      return 1;
    return exp_cmp(a->operand(1), b->operand(0), k) && exp_cmp(a->operand(0), b->operand(1), k);
  }
  for (int i = 0; i < a->arity(); i++)
    if (!exp_cmp(a->operand(i), b->operand(i), k)) return 0;
  return 1;
}

// Members are numbered in creation order, so that an equation's nodes and
// the nodes they read are mostly close in memory.
void NormNet::start_refinement(std::vector<Exp*> const& created) {
  delete refine_;
  refine_ = new Refinement;
  Refinement& R = *refine_;
  int index_key = take_a_key();
  R.exps = created;
  int n = static_cast<int>(R.exps.size());
  for (int m = 0; m < n; m++) R.exps[m]->put_int_info(index_key, m + 1);
  R.cells.assign(n, nullptr);
  for (int i = 0; i < nb_classes_; i++)
    for (ExpSet* c = classes_[i]; c; c = c->next) R.cells[c->exp->get_int_info(index_key) - 1] = c;
  R.mem.assign(n, Refinement::Member{0, -1, -1, -1, -1, -1, 0, 0});
  R.nature.assign(n, 0);
  R.commutes.assign(n, 0);
  R.op_start.assign(n + 1, 0);

  // Natures are numbered by first sight; leaves by address.
  struct NatureKey {
    int kind, special, arity, clock;
    bool operator==(NatureKey const& o) const {
      return kind == o.kind && special == o.special && arity == o.arity && clock == o.clock;
    }
  };
  struct NatureHash {
    size_t operator()(NatureKey const& k) const {
      return (static_cast<size_t>(k.kind) * 1000003u + static_cast<size_t>(k.special)) * 1000003u +
             static_cast<size_t>(k.arity) * 7919u + static_cast<size_t>(k.clock);
    }
  };
  std::unordered_map<NatureKey, int, NatureHash> natures;
  std::unordered_map<Exp*, int> leaves;
  int nb_natures = 0;
  std::vector<int> nb_parents(n, 0);
  for (int m = 0; m < n; m++) {
    Exp* e = R.exps[m];
    int k = e->kind();
    bool numbered = k == PROJ_n || k == CALL_n;
    if (k == CALL_n && is_unsafe_func_id(e->special_info())) {
      R.nature[m] = nb_natures++;
    } else {
      NatureKey key{k, numbered ? e->special_info() : 0, e->arity(), norm_clock(e)};
      auto it = natures.emplace(key, nb_natures);
      if (it.second) nb_natures++;
      R.nature[m] = it.first->second;
    }
    if (is_commutative(k)) R.commutes[m] = e->arity() == 2;
    for (int j = 0; j < e->arity(); j++) {
      Exp* op = through_ref(e->operand(j));
      int code;
      int o = op->get_class() != 0 ? op->get_int_info(index_key) - 1 : -1;
      if (o >= 0) {
        code = o;
        nb_parents[o]++;
      } else {
        // A leaf, compared by address. (Every node with a class is a member.)
        auto it = leaves.emplace(op, -1 - static_cast<int>(leaves.size()));
        code = it.first->second;
      }
      R.ops.push_back(code);
    }
    R.op_start[m + 1] = static_cast<int>(R.ops.size());
  }
  R.parent_start.assign(n + 1, 0);
  for (int m = 0; m < n; m++) R.parent_start[m + 1] = R.parent_start[m] + nb_parents[m];
  R.parents.assign(R.parent_start[n], 0);
  for (int m = 0; m < n; m++) nb_parents[m] = R.parent_start[m];
  for (int m = 0; m < n; m++)
    for (int i = R.op_start[m]; i < R.op_start[m + 1]; i++)
      if (R.ops[i] >= 0) R.parents[nb_parents[R.ops[i]]++] = m;

  // One block per initial class, its chain in the class's order.
  R.block_of_label.assign(nb_norm_exps_ + 2, -1);
  R.splittable.resize(nb_norm_exps_ + 2);
  std::vector<int> members;
  for (int i = 0; i < nb_classes_; i++) {
    members.clear();
    for (ExpSet* c = classes_[i]; c; c = c->next)
      members.push_back(c->exp->get_int_info(index_key) - 1);
    R.block_of_label[i + 1] = R.new_block(i + 1, members);
  }
  for (int x = 0; x < n; x++) R.place(x);
  for (int b = 0; b < nb_classes_; b++)
    if (R.blocks[b].groups > 1) R.splittable.insert(b + 1);
}

// The blocks become ExpSet chains again, reusing the cells in chain order,
// and every member takes its class number.
void NormNet::end_refinement() {
  Refinement& R = *refine_;
  for (int i = 1; i <= nb_classes_; i++) {
    Refinement::Block const& B = R.blocks[R.block_of_label[i]];
    ExpSet* head = nullptr;
    ExpSet* tail = nullptr;
    int m = B.backwards ? B.tail : B.head;
    for (; m >= 0; m = B.backwards ? R.mem[m].prev : R.mem[m].next) {
      ExpSet* c = R.cells[m];
      c->exp->set_class(i);
      c->next = nullptr;
      if (tail)
        tail->next = c;
      else
        head = c;
      tail = c;
    }
    classes_[i - 1] = head;
  }
  delete refine_;
  refine_ = nullptr;
}

// The plain split, the reference of minimize(); the caller raises the class
// count after a split.
int NormNet::bary_split(int k) {
  if (!classes_ || k < 1 || k > nb_classes_ || !classes_[k - 1]) return 0;
  ExpSet* kept = classes_[k - 1];
  Exp* r = kept->exp;
  int fresh = nb_classes_ + 1;
  ExpSet* fresh_chain = nullptr;
  for (ExpSet* c = kept->next; c; c = kept->next) {
    if (exp_bisim(c->exp, r, k)) {
      kept = c;
      continue;
    }
    kept->next = c->next;
    c->next = fresh_chain;
    fresh_chain = c;
    c->exp->set_class(fresh);
  }
  if (!fresh_chain) return 0;
  classes_[fresh - 1] = fresh_chain;
  return 1;
}

int NormNet::split(int k) { return bary_split(k); }

void NormNet::minimize() {
  Verbose("start minimal network generation .");
  std::vector<Exp*> created;
  created.reserve(nb_norm_exps_);
  for (ExpSet* c = norm_list_; c; c = c->next) created.push_back(c->exp);
  std::reverse(created.begin(), created.end());
  init_classes();
  if (nb_classes_ > 0) {
    start_refinement(created);
    Refinement& R = *refine_;
    int k = 1;
    bool changed = false;
    for (;;) {
      int next = R.splittable.next(k);
      if (next < 0) {
        if (!changed) break;
        Verbose(".");
        changed = false;
        k = 1;
        continue;
      }
      k = next;
      R.split(k, nb_classes_ + 1);
      nb_classes_++;
      changed = true;
      VerboseWheel(100);
      k++;
    }
    end_refinement();
  }
  Verbose(" done (%d -> %d nodes)\n", nb_norm_exps_, nb_classes_);
}

void NormNet::no_minimize() {
  if (!norm_list_) {
    nb_classes_ = 0;
    return;
  }
  classes_ = new ExpSet*[nb_norm_exps_];
  nb_classes_ = 0;
  ExpSet* cell = norm_list_;
  while (cell) {
    ExpSet* next = cell->next;
    cell->next = nullptr;
    classes_[nb_classes_++] = cell;
    cell->exp->set_class(nb_classes_);
    cell = next;
  }
  norm_list_ = nullptr;
  Verbose("no network minimization (%d nodes)\n", nb_classes_);
}

void NormNet::build_boxes() {
  if (nb_classes_ <= 0) return;
  boxes_ = new Exp*[nb_classes_];
  for (int i = 0; i < nb_classes_; i++) boxes_[i] = ctr_.getabox();
  std::vector<Exp*> ops;
  for (int i = 0; i < nb_classes_; i++) {
    Exp* r = classes_[i]->exp;
    type(r);
    Exp* b = boxes_[i];
    ctr_.update(b, r);
    int n = r->arity();
    ops.assign(n > 0 ? n : 1, nullptr);
    for (int j = 0; j < n; j++) {
      Exp* op = through_ref(r->operand(j));
      ops[j] = op->get_class() == 0 ? op : boxes_[op->get_class() - 1];
    }
    b->set_operands(n, ops.data());
    ctr_.put_in_hash_tab(b);
  }
}

void NormNet::print_class_op(Exp* e) {
  if (e->get_class() != 0)
    printf("@%d", e->get_class());
  else
    printf("%s", symbol(e->ident()));
}

void NormNet::print_class(Exp* e) {
  int k = e->kind();
  if (k >= PRE_n && k <= INIT_n) {
    printf("%s(", opkey(k));
    print_class_op(e->operand(0));
    printf(")");
  } else if (k >= ARROW_n && k <= POWER_n) {
    printf("(");
    print_class_op(e->operand(0));
    printf(")%s(", opkey(k));
    print_class_op(e->operand(1));
    printf(")");
  } else if (k >= TUPLE_n && k <= EXACTONE) {
    printf("%s(", opkey(k));
    for (int i = 0; i < e->arity(); i++) {
      if (i) printf(", ");
      print_class_op(e->operand(i));
    }
    printf(")");
  } else if (k == IF_n) {
    printf(" if (");
    print_class_op(e->operand(0));
    printf(") then (");
    print_class_op(e->operand(1));
    printf(") else (");
    print_class_op(e->operand(2));
    printf(")");
  } else if (k == PROJ_n) {
    printf("proj_%d(", e->projection_order());
    print_class_op(e->operand(0));
    printf(")");
  } else if (k == CALL_n) {
    printf("%s(", symbol(e->function_ident()));
    Exp* arg = e->operand(0);
    if (arg->kind() == TUPLE_n) {
      for (int i = 0; i < arg->arity(); i++) {
        if (i) printf(", ");
        print_class_op(arg->operand(i));
      }
    } else {
      print_class_op(arg);
    }
    printf(")");
  } else {
    IError("file 'net_norm':\nNormNet::print_class '%s' is not implemented\n", nodekey(k));
  }
}

void NormNet::print_classes() {
  for (int i = 1; i <= nb_classes_; i++) {
    printf("classe @%d <=> ", i);
    ExpSet* c = class_members(i);
    if (c) print_class(through_ref(c->exp));
    printf("\n");
  }
}
