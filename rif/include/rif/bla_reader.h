#pragma once

#include <cstdio>

#include "rif/bla_string_table.h"

enum BlaTokenKind {
  BLA_EOF = 0,
  BLA_INT = 1,
  BLA_FLOAT = 2,
  BLA_PRAGMA = 3,
  BLA_END_PRAGMA = 4,
  BLA_STRING = 5,
  BLA_ERROR = 6,
};

// Cuts a character stream into the tokens of RIF text: numbers, words,
// quoted strings, punctuation, and the pragmas whose names the client
// registered (every other pragma is a comment).
class BlaReader {
public:
  typedef int (*CharSource)();

  static constexpr int TEXT_SIZE = 1024;  // holds 1023 characters and a zero
  static constexpr int PUSH_BACK_SIZE = 5;

  BlaReader();                          // reads the standard input
  explicit BlaReader(FILE* stream);
  explicit BlaReader(CharSource source);

  BlaReader(BlaReader const&) = delete;
  BlaReader& operator=(BlaReader const&) = delete;

  char const* add_pragma(char const* name);

  int next_token();
  int next_token(char** text);

  int token_kind() const { return kind_; }
  char const* token_text() const;

  static char const* token_name(int kind);
  static char const* version() { return "1"; }

  void get_char();
  void unget_and_restore(int c);

protected:
  char const* current_pragma() const { return pragma_name_; }

private:
  void init();
  int read_number();
  int read_word();
  int read_string();
  int read_pragma();  // a token kind, or -1 when the pragma was skipped
  void skip_pragma(int block);
  int error_token(char const* format, int code);

  // Token text building: never writes past the buffer, remembers a cut.
  void clear_text();
  void append(int c);
  int finish(int kind);

  FILE* stream_;
  CharSource source_;
  BlaStringTable pragmas_;
  char text_[TEXT_SIZE];
  int length_;
  int too_long_;
  int bad_char_;  // a character a C string cannot carry, met inside a string
  int kind_;
  int lookahead_;
  int push_back_[PUSH_BACK_SIZE];
  int nb_pushed_;
  char const* pragma_name_;
  int block_pragma_;
  int line_pragma_;
};
