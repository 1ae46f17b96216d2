// The expression tree that the command parser builds and eval reads.
#ifndef HALVIC_CALC_EXP_H
#define HALVIC_CALC_EXP_H

namespace halvic {

enum CalcKind : unsigned {
  CALC_IDENT = 0,
  CALC_NOT = 1,
  CALC_AND = 3,
  CALC_OR = 4,
  CALC_IMPL = 5,
  CALC_EQUIV = 6,
  CALC_EXACTLY_ONE = 7,
  CALC_IF = 8,
  CALC_CALL = 9,
  CALC_LET = 10,
  CALC_NONE = 11,
  CALC_AT_MOST_ONE = 12,
  CALC_EXIST = 13,
  CALC_FORALL = 14,
};

class CalcExp {
 public:
  CalcExp(unsigned kind, int symbol) : kind(kind), symbol(symbol) {}
  CalcExp(unsigned kind, CalcExp* a);
  CalcExp(unsigned kind, CalcExp* a, CalcExp* b);
  CalcExp(unsigned kind, CalcExp* a, CalcExp* b, CalcExp* c);
  // Takes the operands from a list linked through next, in order.
  CalcExp(unsigned kind, int symbol, CalcExp* list);
  ~CalcExp();
  CalcExp(CalcExp const&) = delete;
  CalcExp& operator=(CalcExp const&) = delete;

  unsigned kind;
  int symbol = 0;
  int nb_operands = 0;
  int depth = 1;  // of the tree under this node
  CalcExp** operands = nullptr;
  CalcExp* next = nullptr;  // list link, only while parsing

 private:
  void set_operands(int n);
  void set_depth();
};

// Destroys a whole list linked through next.
void delete_list(CalcExp* list);

// Trees deeper than this are refused by the parser, which keeps the
// recursive evaluation and destruction within the run's stack. Chains of
// "and" or "or" are evaluated along their left spine without recursion.
int const MAX_EXP_DEPTH = 200000;

}  // namespace halvic

#endif
