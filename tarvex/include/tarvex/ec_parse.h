// The ec reader: a hand-written lexer and an LALR(1) parser that fill an
// empty Net from an ec file.
#ifndef TARVEX_EC_PARSE_H
#define TARVEX_EC_PARSE_H

class Net;
class SymbolTable;

// 0 when the file was accepted, 1 when it cannot be opened or after a
// syntax error, 2 when the parser stack would pass 10000 entries. Lexical
// errors, undeclared names and duplicate declarations end the process.
int EcParse(Net* net, SymbolTable* symbols, char const* path);
// One line per token of the file on the standard output.
void EcLexTest(SymbolTable* symbols, char const* path);

// Token codes of the ec lexer.
enum EcToken {
  EC_AND = 258,
  EC_ARROW = 259,
  EC_ASSERT = 260,
  EC_BOOL = 261,
  EC_CONST = 262,
  EC_CURRENT = 263,
  EC_DIV = 264,
  EC_ELSE = 265,
  EC_FUNCTION = 266,
  EC_EXTERN = 267,
  EC_UNSAFE = 268,
  EC_FALSE = 269,
  EC_GTE = 270,
  EC_ICONST = 271,
  EC_IDENT = 272,
  EC_IF = 273,
  EC_INT = 274,
  EC_IMPL = 275,
  EC_LTE = 276,
  EC_LET = 277,
  EC_MOD = 278,
  EC_NEQ = 279,
  EC_NODE = 280,
  EC_NOR = 281,
  EC_NOT = 282,
  EC_OR = 283,
  EC_PRE = 284,
  EC_RCONST = 285,
  EC_REAL = 286,
  EC_RETURNS = 287,
  EC_TEL = 288,
  EC_TYPE = 289,
  EC_THEN = 290,
  EC_TRUE = 291,
  EC_VAR = 292,
  EC_WHEN = 293,
  EC_XOR = 294,
  EC_POWER = 295
};

// The next token code; 0 or less at the end of the file.
int ec_lex();
// Runs the parser on the reader's open file: 0, 1 or 2 as EcParse.
int ec_parse();
// "%s     - at line %d\n" on the standard output.
void ec_error(char const* message);

// The lexer's letter test: a letter, a digit or "_".
int islettre(int c);

#endif
