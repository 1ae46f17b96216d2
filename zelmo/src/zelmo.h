// The node lister: a small lexer of Ormel source text, no parser.
#ifndef ZELMO_ZELMO_H
#define ZELMO_ZELMO_H

#include <cstdio>
#include <string>

class Zelmo {
 public:
  explicit Zelmo(char* path);
  Zelmo(Zelmo const&) = delete;
  Zelmo& operator=(Zelmo const&) = delete;

  // The "nodes" command; false when the file cannot be opened.
  bool list_nodes();

  int next_char();
  int next_token();

 private:
  [[noreturn]] void lexical_error_bad_real();
  [[noreturn]] void lexical_error_unknown_char();
  void skip_comment(int closing);
  void skip_line();
  int lex_number();
  int lex_word();

  char* path;
  FILE* file;
  int line;
  int current;
  // Grows with the token, so long names are printed whole.
  std::string text;
};

// Codes of the single-character separators, and of the characters that may
// begin a two-character token; 0 for any other character.
int issep1(int c);
int issep2(int c);

#endif
