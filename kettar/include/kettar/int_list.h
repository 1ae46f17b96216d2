// Counted singly linked lists of integers. The empty list is the null
// pointer: use the static forms (IntList::length(l), IntList::append(l, v),
// ...) on a list that may be empty; members need a real cell.
#ifndef KETTAR_INT_LIST_H
#define KETTAR_INT_LIST_H

class IntList {
 public:
  explicit IntList(int v);
  IntList(int v, IntList* tail);
  // The n values in order; n must be at least 1.
  IntList(const int* values, int n);

  void init(int v);
  void init(int v, IntList* tail);

  int head() const { return head_; }
  IntList* tail() const { return tail_; }
  int length() const { return length_; }

  // Links other (not null) after the last cell, in place.
  void concat(IntList* other);
  // concat for a list that may be null; returns the joined list.
  IntList* append(IntList* other);
  IntList* append(int v);
  // Stores the value at position i (0-based) and returns 0; 1 past the end.
  int extract(int i, int* value) const;
  // 1 when the list holds exactly values[0..n-1] in order.
  int compare(const int* values, int n) const;
  // "{ 1, 2, ... }\n" on the standard output, ten values a line.
  void print() const;

  // Null-safe forms: a null list is the empty list.
  static int length(const IntList* list);
  static IntList* append(IntList* list, IntList* other);
  static IntList* append(IntList* list, int v);
  static int extract(const IntList* list, int i, int* value);
  static int compare(const IntList* list, const int* values, int n);
  static int equal(const IntList* a, const IntList* b);
  static void print(const IntList* list);

 private:
  int head_;
  int length_;
  IntList* tail_;
};

int operator==(const IntList& a, const IntList& b);

// Appends v at the end of list, making list that cell when it is null.
void append_list(IntList*& list, int v);

// Yields the values of a list in order, then 0 at every further call.
class IntIterator {
 public:
  IntIterator();
  explicit IntIterator(IntList* list);
  IntIterator(const IntIterator& other);
  IntIterator& operator=(const IntIterator& other);

  void reset(IntList* list);
  int operator()();

 private:
  const IntList* current_;
  IntList dummy_;
};

#endif
