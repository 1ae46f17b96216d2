// Incremental class refinement for the minimiser (both algorithms).
#ifndef OCTOOLS_WENDRAK_REFINE_H
#define OCTOOLS_WENDRAK_REFINE_H

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

class Wendrak;
class OcDag;
class OcState;

class ClassRefiner {
 public:
  explicit ClassRefiner(Wendrak* minimiser);

  // Algorithm 1: rounds of refinement of all classes at once, from one
  // class; ids gets a class per state (not yet numbered in state order).
  // Returns the number of rounds, the last one changing nothing.
  int refine_by_rounds(std::vector<int>& ids);

  // Algorithm 2: the lists start as one class of all states in order;
  // split(k) divides class k as the minimiser's split does, updating cls
  // (the minimiser's class_of), and returns the number of classes made.
  void start_splits();
  int split(int k, int nb_classes, std::vector<int>& cls);
  int class_size(int k) const;
  void lists_of(std::vector<std::vector<OcState*>>& out) const;

 private:
  struct Key {
    int kind;
    int a;
    int b;
    int c;
    bool operator==(const Key& o) const { return kind == o.kind && a == o.a && b == o.b && c == o.c; }
  };
  struct KeyHash {
    size_t operator()(const Key& key) const;
  };

  int term(int kind, int a, int b, int c);
  int sequence(int x, int y);
  int node_code(OcDag* node, const std::vector<int>& cls);
  void mark_predecessors(int s, const std::vector<int>& cls);
  void compact(int k);

  Wendrak* w_;
  int version_;
  std::vector<OcState*> by_number_;
  std::vector<Key> terms_;
  std::unordered_map<Key, int, KeyHash> index_;
  std::vector<int> atoms_;
  std::vector<int> code_;
  std::vector<bool> dirty_;
  std::vector<std::vector<int>> preds_;
  std::vector<std::vector<int>> dirty_lists_;
  // Algorithm 2's class lists: states in order, -1 for one moved away.
  std::vector<std::vector<int>> lists_;
  std::vector<int> heads_;
  std::vector<int> live_;
  std::vector<int> position_;
  std::vector<int> class_code_;
  std::vector<int> recoded_;
  std::vector<int> movers_;
};

#endif
