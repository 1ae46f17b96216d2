// The class refinement of the minimiser, computed incrementally: a state's
// code changes only when a state it goes to changes class, so each round
// (algorithm 1) or split (algorithm 2) recodes only the states that go to a
// state just moved. Codes are compared as shared terms, equal exactly when
// the minimiser's code texts are; the texts are made once, for the result.
#include "octools/wendrak_refine.h"

#include <algorithm>
#include <unordered_map>

#include "kettar/errors.h"
#include "kettar/stack_room.h"
#include "octools/wendrak.h"

namespace {

// The kinds start at 1 because 0 is the kind of the empty code, entry 0 of terms_. No built term
// can then be taken for the empty one.
enum { kGoto = 1, kAct = 2, kTest = 3, kSeq = 4 };

}  // namespace

// The product wraps modulo 2^64 and carries differences upwards only, so the last line folds the
// high bits back into the low ones. The casts to uint32_t keep a negative part from being
// sign-extended over the whole word.
size_t ClassRefiner::KeyHash::operator()(const Key& key) const {
  uint64_t h = static_cast<uint32_t>(key.kind);
  for (int part : {key.a, key.b, key.c}) h = h * 0x9E3779B97F4A7C15ull + static_cast<uint32_t>(part);
  return static_cast<size_t>(h ^ (h >> 31));
}

// State numbers index by_number_ and all the tables sized n, so they must lie in 0..n-1. Every
// state starts dirty because no code has been computed yet.
ClassRefiner::ClassRefiner(Wendrak* minimiser) : w_(minimiser), version_(1) {
  int n = w_->nb_states;
  by_number_.assign(n, nullptr);
  for (OcState* state = w_->state_list; state != nullptr; state = state->next) by_number_[state->number] = state;
  terms_.push_back(Key{0, 0, 0, 0});  // 0: the empty code
  code_.assign(n, 0);
  dirty_.assign(n, true);
  preds_.assign(n, std::vector<int>());
  // Who goes where, each pair once.
  std::unordered_map<OcDag*, int> seen;
  // last_pred[d] is the last state recorded as going to d. States are walked one after the other,
  // so this one value is enough to drop repeats: if state 2 jumps to 5 twice, the second jump
  // finds last_pred[5] == 2 and adds nothing.
  std::vector<int> last_pred(n, -1);
  std::vector<OcDag*> stack;
  for (int s = 0; s < n; ++s) {
    stack.assign(1, by_number_[s]->dag);
    while (!stack.empty()) {
      OcDag* node = stack.back();
      stack.pop_back();
      if (node == nullptr) continue;
      // Nodes are shared between states, so seen holds the last state that walked a node, not a
      // plain flag. The node is walked again for each state that reaches it, but once per state.
      auto mark = seen.emplace(node, s);
      if (!mark.second) {
        if (mark.first->second == s) continue;
        mark.first->second = s;
      }
      if (OcGoto* jump = node->as_goto()) {
        int d = jump->dest();
        // node_code later indexes the classes with these same destinations and has no check of its
        // own.
        if (d < 0 || d >= n) Error("Wendrak::class_code : goto to unknown state %d", d);
        if (last_pred[d] != s) {
          last_pred[d] = s;
          preds_[d].push_back(s);
        }
      } else if (OcTest* test = node->as_test()) {
        stack.push_back(test->seq());
        stack.push_back(test->low());
        stack.push_back(test->high());
      } else {
        stack.push_back(node->seq());
      }
    }
  }
}

// Gives equal keys the same id, so comparing two codes is comparing two ints. An id is an index
// into terms_, which only grows, so ids stay valid across rounds and splits.
int ClassRefiner::term(int kind, int a, int b, int c) {
  Key key{kind, a, b, c};
  auto found = index_.find(key);
  if (found != index_.end()) return found->second;
  int id = static_cast<int>(terms_.size());
  terms_.push_back(key);
  index_.emplace(key, id);
  return id;
}

// x followed by y, as one flat sequence (y is never empty).
int ClassRefiner::sequence(int x, int y) {
  if (x == 0) return y;
  // atoms_ is a scratch member kept to save allocations. term does not touch it, and sequence does
  // not call itself.
  atoms_.clear();
  while (terms_[x].kind == kSeq) {
    atoms_.push_back(terms_[x].a);
    x = terms_[x].b;
  }
  atoms_.push_back(x);
  int result = y;
  // Rebuilt from the right, so grouping leaves no trace: x = (A, B) followed by C gives (B, C),
  // then (A, (B, C)), the same id as A followed by (B, C).
  for (size_t i = atoms_.size(); i-- > 0;) result = term(kSeq, atoms_[i], result, 0);
  return result;
}

// Computes the code of a dag bottom up under the classes in cls; a null node gives 0, the empty
// code. The result is cached in the node and shared by all states that reach it, so version_ must
// be raised whenever cls changes, before the next call.
int ClassRefiner::node_code(OcDag* node, const std::vector<int>& cls) {
  check_stack_room();
  if (node == nullptr) return 0;
  // Cached per version of the classes, apart from the text codes' stamps.
  if (node->stamp == -version_) return node->code;
  int result = 0;
  if (OcGoto* jump = node->as_goto()) {
    // Only the class of the destination enters the code, so jumps to two different states of one
    // class are equal. This is also why a state needs recoding only when a destination changes
    // class.
    result = term(kGoto, cls[jump->dest()], 0, 0);
  } else if (OcAct* act = node->as_act()) {
    int c = node_code(act->seq(), cls);
    int d = term(kAct, act->act(), 0, 0);
    result = c == 0 ? d : sequence(d, c);
  } else if (OcTest* test = node->as_test()) {
    int c = node_code(test->seq(), cls);
    int h = node_code(test->high(), cls);
    int l = node_code(test->low(), cls);
    // A test whose branches have equal codes decides nothing and is replaced by the branch: test 3
    // with both sides going to class 2 codes as the plain goto. If both are empty the result is 0,
    // and sequence then returns the continuation alone.
    result = h == l ? h : term(kTest, test->test(), h, l);
    if (c != 0) result = sequence(result, c);
  }
  node->stamp = -version_;
  node->code = result;
  return result;
}

// Files each predecessor under its present class, so cls must already hold the new classes. The
// dirty flag keeps a state from being listed twice.
void ClassRefiner::mark_predecessors(int s, const std::vector<int>& cls) {
  for (int p : preds_[s]) {
    if (dirty_[p]) continue;
    dirty_[p] = true;
    dirty_lists_[cls[p]].push_back(p);
  }
}

// ---------------------------------------------------------------- algorithm 1

int ClassRefiner::refine_by_rounds(std::vector<int>& ids) {
  // Starts with all states in class 0 and repeats until a round moves nothing; that last round is
  // counted in the result.
  int n = w_->nb_states;
  ids.assign(n, 0);
  std::vector<int> class_code(n, -1);  // the code all of a class share (-1: not known)
  std::vector<int> size(n, 0);
  size[0] = n;
  dirty_lists_.assign(n, std::vector<int>());
  for (int s = 0; s < n; ++s) dirty_lists_[0].push_back(s);
  std::vector<int> touched{0};
  int next_id = 1;
  int classes = 1;
  int step = 0;
  for (;;) {
    ++step;
    if (Verbose() > 0)
      for (int s = 0; s < n; ++s)
        Verbose("\rsteps %5d classes : %5d (state : %5d)    ", step, classes, s);
    // Recode under the classes of the previous round, then split.
    for (int c : touched)
      for (int s : dirty_lists_[c]) code_[s] = node_code(by_number_[s]->dag, ids);
    std::vector<std::pair<int, int>> moves;  // state, new class
    for (int c : touched) {
      std::vector<int>& list = dirty_lists_[c];
      std::unordered_map<int, int> groups;  // code -> new class
      // Members not recoded still have the class's known code. In a class of 3 with code 7, two
      // recoded to 9 and 4 both leave, as the third still holds 7; if all three become 9, 9, 4,
      // then 9 takes over the class and only the last leaves.
      int stay = class_code[c];
      size_t movers = 0;
      for (int s : list)
        if (code_[s] != stay) ++movers;
      if (stay < 0 || movers == static_cast<size_t>(size[c])) {
        // No member keeps the known code: the first one's code keeps the class.
        stay = code_[list[0]];
      }
      class_code[c] = stay;
      for (int s : list) {
        // Cleared before the moves are applied, so that a state recoded in this round can be
        // marked again for the next.
        dirty_[s] = false;
        if (code_[s] == stay) continue;
        auto group = groups.emplace(code_[s], next_id);
        if (group.second) {
          class_code[next_id] = code_[s];
          ++next_id;
          ++classes;
        }
        moves.emplace_back(s, group.first->second);
      }
      list.clear();
    }
    touched.clear();
    if (moves.empty()) break;
    ++version_;
    // All moves are applied before any predecessor is marked, since the marking below files states
    // by their new class.
    for (auto& move : moves) {
      --size[ids[move.first]];
      ids[move.first] = move.second;
      ++size[move.second];
    }
    for (auto& move : moves)
      for (int p : preds_[move.first]) {
        if (dirty_[p]) continue;
        dirty_[p] = true;
        // The lists were emptied above, so a class enters touched once, with its first dirty
        // state.
        if (dirty_lists_[ids[p]].empty()) touched.push_back(ids[p]);
        dirty_lists_[ids[p]].push_back(p);
      }
  }
  return step;
}

// ---------------------------------------------------------------- algorithm 2

void ClassRefiner::start_splits() {
  // Must run before the first split. There can be at most n classes, so the tables are never
  // resized and references to one list stay valid while another grows.
  int n = w_->nb_states;
  lists_.assign(n, std::vector<int>());
  heads_.assign(n, 0);
  live_.assign(n, 0);
  position_.assign(n, 0);
  class_code_.assign(n, -1);
  dirty_lists_.assign(n, std::vector<int>());
  for (int s = 0; s < n; ++s) {
    lists_[0].push_back(s);
    position_[s] = s;
    dirty_lists_[0].push_back(s);
  }
  live_[0] = n;
}

// Splits class k by code and returns how many classes it created, numbered from nb_classes on. The
// caller must pass the number of classes in use and add the result to it before the next call.
int ClassRefiner::split(int k, int nb_classes, std::vector<int>& cls) {
  // A single state cannot be split, and classes never gain members later, so its code is not
  // needed. Beyond this point a live entry exists, which ends the scan below.
  if (live_[k] <= 1) return 0;
  std::vector<int>& list = lists_[k];
  while (list[heads_[k]] < 0) ++heads_[k];
  int first = list[heads_[k]];
  // Read before the loop below clears the flags.
  bool first_recoded = dirty_[first];
  recoded_.clear();
  for (int s : dirty_lists_[k]) {
    if (!dirty_[s] || cls[s] != k) continue;
    dirty_[s] = false;
    code_[s] = node_code(by_number_[s]->dag, cls);
    recoded_.push_back(s);
  }
  dirty_lists_[k].clear();
  int code0 = code_[first];
  movers_.clear();
  // Members not recoded share class_code_[k]. If the first state still has that code, only recoded
  // states can differ; they are sorted by position so that new classes are numbered in list order,
  // as the full scan in the other branch gives by itself.
  if (!first_recoded || code0 == class_code_[k]) {
    for (int s : recoded_)
      if (code_[s] != code0) movers_.push_back(s);
    std::sort(movers_.begin(), movers_.end(),
              [this](int a, int b) { return position_[a] < position_[b]; });
  } else {
    // The first state's code changed: every other one not recoded differs.
    for (size_t i = static_cast<size_t>(heads_[k]); i < list.size(); ++i)
      if (list[i] >= 0 && code_[list[i]] != code0) movers_.push_back(list[i]);
  }
  class_code_[k] = code0;
  if (movers_.empty()) return 0;
  std::unordered_map<int, int> groups;  // code -> j, in order of first appearance
  int created = 0;
  for (int s : movers_) {
    auto group = groups.emplace(code_[s], created + 1);
    if (group.second) ++created;
    // With nb_classes 5 and movers coded 8, 3, 8, the groups are 1, 2, 1, the targets 5, 6, 5, and
    // the result 2.
    int target = nb_classes + group.first->second - 1;
    // Leaves a hole instead of erasing, which keeps the positions of the others valid. The old
    // position must be used before it is overwritten below.
    list[position_[s]] = -1;
    --live_[k];
    position_[s] = static_cast<int>(lists_[target].size());
    lists_[target].push_back(s);
    ++live_[target];
    class_code_[target] = code_[s];
  }
  // Packs only long lists that are more than half holes: 100 entries with 49 live are packed, with
  // 50 they are not.
  if (list.size() > 64 && static_cast<size_t>(live_[k]) * 2 < list.size()) compact(k);
  ++version_;
  // Every mover gets its class before any marking, because a mover may itself be a predecessor of
  // another.
  for (int s : movers_) cls[s] = cls[s] == k ? nb_classes + groups[code_[s]] - 1 : cls[s];
  for (int s : movers_) mark_predecessors(s, cls);
  return created;
}

// Packs in place: kept never passes i, so no unread entry is overwritten. The order is preserved,
// and position_ follows each state.
void ClassRefiner::compact(int k) {
  std::vector<int>& list = lists_[k];
  size_t kept = 0;
  for (size_t i = static_cast<size_t>(heads_[k]); i < list.size(); ++i) {
    if (list[i] < 0) continue;
    position_[list[i]] = static_cast<int>(kept);
    list[kept++] = list[i];
  }
  list.resize(kept);
  heads_[k] = 0;
}

int ClassRefiner::class_size(int k) const { return live_[k]; }

void ClassRefiner::lists_of(std::vector<std::vector<OcState*>>& out) const {
  // out gets one list per possible class, so those past the last class in use are empty.
  out.assign(lists_.size(), std::vector<OcState*>());
  for (size_t k = 0; k < lists_.size(); ++k)
    for (int s : lists_[k])
      if (s >= 0) out[k].push_back(by_number_[s]);
}
