// The command lexer, shared by every level of "exec", and the parser entry.
#ifndef HALVIC_CALC_LEXER_H
#define HALVIC_CALC_LEXER_H

#include <cstdio>

class SymbolTable;

namespace halvic {
class BddInterpret;
}

// The line of the input's last character read, and whether that character
// ends its line.
struct CalcInputPlace {
  int line = 1;
  bool newline_pending = false;
};

void calc_lex_init(halvic::BddInterpret* interpreter, int size);
// Makes file the input and reads its next character; false at its end.
// Another file than the current input is read from its first line.
bool calc_start_input(FILE* file);
// What "exec" keeps aside of the input it suspends, and gives back.
CalcInputPlace calc_input_place();
void calc_resume_input(FILE* file, CalcInputPlace place);
int calc_getc();
int calc_lex();
// One command: 0 after "quit", 1 after another command or a syntax error,
// 2 when the parser stack is exhausted.
int calc_parse();
void calc_error(char const* message);

SymbolTable* calc_symbols();
halvic::BddInterpret* calc_interpreter();
// The semantic value of the last IDENT or STRING token.
int calc_last_symbol();

#endif
