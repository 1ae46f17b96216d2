/*
 * Prints the name that follows each "node" keyword of a source file. list_nodes opens the file,
 * reads one character ahead and then pulls tokens from next_token until END_t. The lexing methods
 * share current, the first character not yet consumed (-1 at end of file), so each must leave it
 * just past what it took. Spelling travels separately from the token code: lex_word and lex_number
 * leave it in text, which the next word or number overwrites. A lexical error does not return to
 * the caller but ends the process with status 1.
 */
#include "zelmo.h"

#include <sys/stat.h>

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "tarvex/ec_parse.h"

namespace {

// Codes start at 1 because issep1 and issep2 return 0 for "not a separator".
enum Token {
  END_t = 1, DOT_t, SEMICOLON_t, COLON_t, COMMA_t, LPAR_t, RPAR_t, SLASH_t, PERCENT_t,
  PLUS_t, MINUS_t, TIMES_t, DIESE_t, EQUAL_t, LT_t, GT_t, BAR_t, HAT_t, LBRACE_t,
  RBRACE_t, LBRACKET_t, RBRACKET_t, QUOTE_t, AND_t, ARROW_t, ASSERT_t, BOOL_t, CONST_t,
  CURRENT_t, DIV_t, ELSE_t, FUNCTION_t, FALSE_t, GTE_t, INTEGER_t, IDENT_t, IF_t, INT_t,
  IMPL_t, LTE_t, LET_t, MOD_t, NEQ_t, NODE_t, NOR_t, NOT_t, OR_t, PRE_t, REALNUM_t, REAL_t,
  RETURNS_t, TEL_t, TYPE_t, THEN_t, TRUE_t, VAR_t, WHEN_t, XOR_t, POWER_t, LAST_ROW_t
};

// Tables of rows end with a null text, which stops the search loops; the code of that last row is
// never returned.
struct Row {
  char const* text;
  int code;
};

// A word must match a row whole and in the same case, so "nodes" and "Node" are identifiers.
Row const Keywords[] = {
    {"and", AND_t},       {"assert", ASSERT_t},   {"bool", BOOL_t},   {"const", CONST_t},
    {"current", CURRENT_t}, {"div", DIV_t},       {"else", ELSE_t},   {"function", FUNCTION_t},
    {"false", FALSE_t},   {"if", IF_t},           {"int", INT_t},     {"let", LET_t},
    {"mod", MOD_t},       {"node", NODE_t},       {"not", NOT_t},     {"or", OR_t},
    {"nor", NOR_t},       {"pre", PRE_t},         {"real", REAL_t},   {"returns", RETURNS_t},
    {"tel", TEL_t},       {"type", TYPE_t},       {"then", THEN_t},   {"true", TRUE_t},
    {"var", VAR_t},       {"when", WHEN_t},       {"xor", XOR_t},     {nullptr, LAST_ROW_t},
};

// The first character of a pair must be known to issep2, otherwise next_token never tries the
// pair.
Row const Pairs[] = {
    {"->", ARROW_t}, {">=", GTE_t}, {"=>", IMPL_t}, {"<=", LTE_t},
    {"<>", NEQ_t},   {"**", POWER_t}, {nullptr, LAST_ROW_t},
};

bool is_digit(int c) { return c >= '0' && c <= '9'; }

}  // namespace

// These characters are complete tokens whatever follows: ".5" gives DOT_t, then INTEGER_t.
int issep1(int c) {
  switch (c) {
    case '.': return DOT_t;
    case ';': return SEMICOLON_t;
    case ':': return COLON_t;
    case ',': return COMMA_t;
    case ')': return RPAR_t;
    case '%': return PERCENT_t;
    case '+': return PLUS_t;
    case '#': return DIESE_t;
    case '^': return HAT_t;
    case '{': return LBRACE_t;
    case '}': return RBRACE_t;
    case '[': return LBRACKET_t;
    case ']': return RBRACKET_t;
    case '|': return BAR_t;
    case '"': return QUOTE_t;
    default: return 0;
  }
}

int issep2(int c) {
  switch (c) {
    case '(': return LPAR_t;
    case '/': return SLASH_t;
    case '-': return MINUS_t;
    case '*': return TIMES_t;
    case '=': return EQUAL_t;
    case '<': return LT_t;
    case '>': return GT_t;
    default: return 0;
  }
}

// Only the pointer is kept, so the path string must outlive the object.
Zelmo::Zelmo(char* source) : path(source), file(nullptr), line(1), current(-1) {}

int Zelmo::next_char() {
  current = std::getc(file);
  if (current == EOF) {
    current = -1;
  } else if (current == '\n') {
    // Counted when the newline is read, so while current is the newline, line is already the
    // number of the next line.
    line += 1;
  }
  return current;
}

void Zelmo::lexical_error_bad_real() {
  std::printf("ormel lexical error : bad real syntax, line '%d'\n", line);
  std::exit(1);
}

void Zelmo::lexical_error_unknown_char() {
  std::printf("ormel lexical error : unknown char '%d', line '%d'\n", current, line);
  std::exit(1);
}

// Skips a bracketed comment whose opening "*" is the current character, up
// to the first closing character that directly follows a "*".
void Zelmo::skip_comment(int closing) {
  // Starting from the opening "*" makes "(*)" a complete comment. A comment left open ends
  // silently at end of file.
  int previous = current;
  while (next_char() != -1) {
    if (previous == '*' && current == closing) break;
    previous = current;
  }
}

void Zelmo::skip_line() {
  while (current != -1 && current != '\n') next_char();
}

// Takes digits, an optional fraction and an optional exponent: "12" is INTEGER_t, while "3." and
// "12.5e-3" are REALNUM_t.
int Zelmo::lex_number() {
  bool real = false;
  text.clear();
  while (is_digit(current)) {
    text += static_cast<char>(current);
    next_char();
  }
  if (current == '.') {
    real = true;
    text += '.';
    next_char();
    while (is_digit(current)) {
      text += static_cast<char>(current);
      next_char();
    }
  }
  if (current == 'e' || current == 'E') {
    real = true;
    text += static_cast<char>(current);
    next_char();
    if (current == '+' || current == '-') {
      text += static_cast<char>(current);
      next_char();
    }
    // An exponent needs at least one digit, so "1e+" ends the process here.
    if (!is_digit(current)) lexical_error_bad_real();
    while (is_digit(current)) {
      text += static_cast<char>(current);
      next_char();
    }
  }
  return real ? REALNUM_t : INTEGER_t;
}

int Zelmo::lex_word() {
  text.clear();
  while (current != -1 && islettre(current)) {
    text += static_cast<char>(current);
    next_char();
  }
  for (Row const* row = Keywords; row->text != nullptr; ++row)
    if (text == row->text) return row->code;
  return IDENT_t;
}

int Zelmo::next_token() {
  for (;;) {
    while (current != -1 && std::isspace(current)) next_char();
    if (current == -1) return END_t;
    if (is_digit(current)) return lex_number();
    if (islettre(current)) return lex_word();
    if (int const code = issep1(current)) {
      next_char();
      return code;
    }
    int const first_code = issep2(current);
    if (first_code == 0) lexical_error_unknown_char();
    // Saved because next_char overwrites current, and both characters are needed to recognise a
    // comment or a pair.
    int const first = current;
    next_char();
    if (first == '(' && current == '*') {
      skip_comment(')');
    } else if (first == '/' && current == '*') {
      skip_comment('/');
    } else if (first == '-' && current == '-') {
      skip_line();
    } else {
      // The longer token wins: "<=" gives LTE_t, while "<3" gives LT_t and leaves "3" as current.
      for (Row const* row = Pairs; row->text != nullptr; ++row) {
        if (row->text[0] == first && row->text[1] == current) {
          next_char();
          return row->code;
        }
      }
      return first_code;
    }
    // Reached only after a comment: steps over its closing character or newline before looking for
    // a token again.
    next_char();
  }
}

bool Zelmo::list_nodes() {
  file = std::fopen(path, "r");
  struct stat status;
  // fopen can succeed on a directory, whose reads then fail and would look like an empty file.
  if (file != nullptr && fstat(fileno(file), &status) == 0 && S_ISDIR(status.st_mode)) {
    std::fclose(file);
    file = nullptr;
  }
  if (file == nullptr) {
    std::fprintf(stderr, "Zelmo : can't open '%s'\n", path);
    return false;
  }
  line = 1;
  next_char();
  // The token after "node" is consumed whatever it is, so "node node b"
  // lists nothing.
  for (int token = next_token(); token != END_t; token = next_token()) {
    // text still holds the name because lex_word was the last to write it. If the file ends after
    // "node", current stays -1 and the loop's next call returns END_t again.
    if (token == NODE_t && next_token() == IDENT_t) std::printf("%s\n", text.c_str());
  }
  std::fclose(file);
  file = nullptr;
  return true;
}
