/*
 * Builds and frees the calculator's expression trees. Each constructor takes ownership of its
 * operands and then raises the node's depth above that of the deepest one, so operands must be
 * complete before they are passed in. Deleting a node frees its whole subtree by recursion.
 */
#include "calc_exp.h"

namespace halvic {

void CalcExp::set_operands(int n) {
  nb_operands = n;
  operands = n ? new CalcExp*[n] : nullptr;
}

void CalcExp::set_depth() {
  for (int i = 0; i < nb_operands; ++i) {
    if (operands[i]->depth >= depth) depth = operands[i]->depth + 1;
  }
}

CalcExp::CalcExp(unsigned kind, CalcExp* a) : kind(kind) {
  set_operands(1);
  operands[0] = a;
  set_depth();
}

CalcExp::CalcExp(unsigned kind, CalcExp* a, CalcExp* b) : kind(kind) {
  set_operands(2);
  operands[0] = a;
  operands[1] = b;
  set_depth();
}

CalcExp::CalcExp(unsigned kind, CalcExp* a, CalcExp* b, CalcExp* c) : kind(kind) {
  set_operands(3);
  operands[0] = a;
  operands[1] = b;
  operands[2] = c;
  set_depth();
}

CalcExp::CalcExp(unsigned kind, int symbol, CalcExp* list) : kind(kind), symbol(symbol) {
  int n = 0;
  for (CalcExp* e = list; e; e = e->next) ++n;
  set_operands(n);
  int i = 0;
  for (CalcExp* e = list; e;) {
    CalcExp* following = e->next;
    // The array owns the element from here on, so its list link is cut; an empty list leaves no
    // operands.
    e->next = nullptr;
    operands[i++] = e;
    e = following;
  }
  set_depth();
}

CalcExp::~CalcExp() {
  for (int i = 0; i < nb_operands; ++i) delete operands[i];
  delete[] operands;
}

void delete_list(CalcExp* list) {
  while (list) {
    // Read before the deletion, because a node's destructor does not follow its list link.
    CalcExp* following = list->next;
    delete list;
    list = following;
  }
}

}  // namespace halvic
