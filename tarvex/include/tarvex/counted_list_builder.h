// Constant-time appends to a counted integer list. Every cell of a counted
// list holds the length from itself to the end, so one append changes the
// count of every cell: walking the list for each one made reading a long
// program quadratic. The builder links each new cell at once (so a list
// pointer handed out earlier sees the new values, as before) and brings the
// counts up to date in one backward pass when the list is next handed out.
#ifndef TARVEX_COUNTED_LIST_BUILDER_H
#define TARVEX_COUNTED_LIST_BUILDER_H

#include <vector>

class IntList;

class CountedListBuilder {
 public:
  CountedListBuilder() : stale_(false) {}

  // Forgets the cells; the list it served is to be restarted from null.
  void reset();
  // list must be the list this builder has served from its start.
  void append(IntList*& list, int v);
  void prepend(IntList*& list, int v);
  // Makes the counted length of every cell right again.
  void settle() const;

 private:
  // The list is front_ in reverse order, then back_ in order.
  std::vector<IntList*> front_;
  std::vector<IntList*> back_;
  mutable bool stale_;
};

#endif
