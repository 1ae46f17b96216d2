// Process-wide state of the ec reader, shared by its lexer and its parser.
// One reading at a time per process.
#ifndef TARVEX_EC_READER_H
#define TARVEX_EC_READER_H

#include <cstdio>

class Net;
class SymbolTable;

enum { EC_TOKEN_BUFFER = 1024, EC_TOKEN_MAX = 255 };

struct EcReaderState {
  Net* net;
  SymbolTable* symbols;
  FILE* file;
  int current;  // one character of look-ahead
  int line;     // from 1
  int count;    // characters read
  int int2real_declared;
  int real2int_declared;
  char text[EC_TOKEN_BUFFER];  // text of the last word or number
};

extern EcReaderState ec_reader;

// Points the lexer at an open file: line 1, first character read.
void ec_lex_start(FILE* file);
// fopen for reading that refuses a directory, which would read as an empty file.
FILE* ec_open(char const* path);
// Text of a keyword or two-character operator code, null for other codes.
char const* ec_token_text(int code);
// Refuses, through Error, a program read whole that breaks the typing or
// the clocking of the language.
void ec_check_program(Net* net);

#endif
