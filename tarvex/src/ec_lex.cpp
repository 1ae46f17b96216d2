// The hand-written lexer of the ec reader, and its token dump.
#include <sys/stat.h>

#include <cctype>
#include <cerrno>  // program_invocation_short_name
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "ec_grammar.hpp"
#include "ec_reader.h"
#include "kettar/errors.h"
#include "tarvex/ec_parse.h"

// Turns an open ec program into token codes, one for each call of ec_lex. The scanner works from a
// single character of look-ahead, ec_reader.current, which next_char refreshes and ec_lex_start
// must fill before the first call. Words and numbers gather in ec_reader.text through take, and
// hand_text copies them to ec_lval when the parser needs the spelling. A lexical error prints its
// message and ends the process. EcLexTest drives the same scanner alone and prints each token.
EcReaderState ec_reader;

namespace {

struct KeywordRow {
  char const* text;
  int code;
  int keep;  // the parser also gets the text
};

// lex_word compares whole words and minds the case, so "If" is an identifier. ec_token_text reads
// the table the other way, from code to spelling.
KeywordRow const Keywords[] = {
    {"and", EC_AND, 0},         {"assert", EC_ASSERT, 0},   {"bool", EC_BOOL, 1},
    {"const", EC_CONST, 0},     {"current", EC_CURRENT, 0}, {"div", EC_DIV, 0},
    {"else", EC_ELSE, 0},       {"function", EC_FUNCTION, 0}, {"false", EC_FALSE, 1},
    {"if", EC_IF, 0},           {"int", EC_INT, 1},         {"let", EC_LET, 0},
    {"mod", EC_MOD, 0},         {"node", EC_NODE, 0},       {"not", EC_NOT, 0},
    {"or", EC_OR, 0},           {"nor", EC_NOR, 0},         {"pre", EC_PRE, 0},
    {"real", EC_REAL, 1},       {"returns", EC_RETURNS, 0}, {"tel", EC_TEL, 0},
    {"type", EC_TYPE, 0},       {"then", EC_THEN, 0},       {"true", EC_TRUE, 1},
    {"var", EC_VAR, 0},         {"when", EC_WHEN, 0},       {"xor", EC_XOR, 0},
    {"extern", EC_EXTERN, 0},   {"unsafe", EC_UNSAFE, 0},
};

// ec_lex compares exactly two characters of each row, and only after a first character whose case
// in its switch reads a second one. A new operator needs both.
KeywordRow const SpecKeywords[] = {
    {"->", EC_ARROW, 0}, {">=", EC_GTE, 0}, {"=>", EC_IMPL, 0},
    {"<=", EC_LTE, 0},   {"<>", EC_NEQ, 0}, {"**", EC_POWER, 0},
};

// The program that runs, as the user typed its name without the directory:
// the name given to the error channel, else the process's own.
char const* running_program() {
  char const* name = errors_tool_name();
  if (name == nullptr) name = program_invocation_short_name;
  char const* slash = std::strrchr(name, '/');
  return slash ? slash + 1 : name;
}

// On the standard error stream, so that a redirected output holds only the
// program's text.
[[noreturn]] __attribute__((format(printf, 1, 2))) void lex_error(char const* format, ...) {
  // Puts the tokens already printed ahead of the message when both streams go to the same place.
  std::fflush(stdout);
  std::fprintf(stderr, "%s lex error : ", running_program());
  va_list args;
  va_start(args, format);
  std::vfprintf(stderr, format, args);
  va_end(args);
  std::exit(1);
}

// The end of file is stored as look-ahead but not counted. The line number moves on as soon as the
// newline becomes the look-ahead, before any token uses it.
int next_char() {
  int c = std::getc(ec_reader.file);
  ec_reader.current = c;
  if (c == EOF) return c;
  ec_reader.count += 1;
  if (c == '\n') ec_reader.line += 1;
  // Reading goes on after this report: a comment skips the null character, while ec_lex refuses it
  // as unknown anywhere else.
  if (c == 0) std::fprintf(stderr, "ICI (car %d)\n", ec_reader.count);
  return c;
}

[[noreturn]] void too_long() {
  lex_error("token longer than %d characters, line '%d'\n", EC_TOKEN_MAX, ec_reader.line);
}

// Appends the current character to the token text and reads the next one.
void take(int& length) {
  // Tested before storing: the 255th character goes to index 254 and the terminator to 255, and a
  // 256th is refused.
  if (length >= EC_TOKEN_MAX) too_long();
  ec_reader.text[length++] = static_cast<char>(ec_reader.current);
  ec_reader.text[length] = '\0';
  next_char();
}

// One byte of ec_lval.text is held back for the terminator, so a text too long for it would be
// cut, not overrun it.
void hand_text() {
  std::size_t n = strnlen(ec_reader.text, sizeof ec_lval.text - 1);
  std::memcpy(ec_lval.text, ec_reader.text, n);
  ec_lval.text[n] = '\0';
}

int is_digit(int c) { return c >= '0' && c <= '9'; }
int is_alpha(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Entered on a digit. "12" gives EC_ICONST, while "12.", "12.5" and "12e-3" give EC_RCONST. A
// number cannot start with a point, which ec_lex returns as a token of its own.
int lex_number() {
  int length = 0;
  int is_real = 0;
  ec_reader.text[0] = '\0';
  while (is_digit(ec_reader.current)) take(length);
  if (ec_reader.current == '.') {
    is_real = 1;
    take(length);
    while (is_digit(ec_reader.current)) take(length);
  }
  if (ec_reader.current == 'e' || ec_reader.current == 'E') {
    is_real = 1;
    take(length);
    if (ec_reader.current == '+' || ec_reader.current == '-') take(length);
    // An e right after the digits is taken as an exponent whatever follows, so "1e+" stops here,
    // and so does "3else".
    if (!is_digit(ec_reader.current)) {
      lex_error("bad real syntax, line '%d'\n", ec_reader.line);
    }
    while (is_digit(ec_reader.current)) take(length);
  }
  if (!is_real) {
    // The value is read back with "%d" later: refuse what does not fit.
    long long value = 0;
    for (char const* p = ec_reader.text; *p; ++p) {
      value = value * 10 + (*p - '0');
      // Checking after each digit keeps value within INT_MAX before the next multiplication, so
      // the long long cannot overflow however many digits there are. With a 32-bit int, 2147483647
      // passes and 2147483648 is refused.
      if (value > INT_MAX) {
        lex_error("integer '%s' out of range, line '%d'\n", ec_reader.text, ec_reader.line);
      }
    }
  }
  hand_text();
  return is_real ? EC_RCONST : EC_ICONST;
}

int lex_word() {
  int length = 0;
  ec_reader.text[0] = '\0';
  while (islettre(ec_reader.current)) take(length);
  for (KeywordRow const& row : Keywords) {
    if (std::strcmp(row.text, ec_reader.text) == 0) {
      // For the other keywords ec_lval keeps what an earlier token left there; the code alone
      // identifies them.
      if (row.keep) hand_text();
      return row.code;
    }
  }
  hand_text();
  return EC_IDENT;
}

}  // namespace


void ec_lex_start(FILE* file) {
  ec_reader.file = file;
  ec_reader.line = 1;
  ec_reader.count = 0;
  ec_reader.text[0] = '\0';
  // Must follow the resets: a newline as first character already moves the line to 2.
  next_char();
}

char const* ec_token_text(int code) {
  for (KeywordRow const& row : Keywords)
    if (row.code == code) return row.text;
  for (KeywordRow const& row : SpecKeywords)
    if (row.code == code) return row.text;
  return nullptr;
}

// On entry the look-ahead is the first unread character, and on return it is the one just after
// the token. Single-character tokens are returned as their own character code, and 0 means the end
// of the file.
int ec_lex() {
  for (;;) {
    int c = ec_reader.current;
    while (c != EOF && std::isspace(c)) c = next_char();
    if (c == EOF) return 0;
    if (is_digit(c)) return lex_number();
    if (is_alpha(c) || c == '_') return lex_word();
    switch (c) {
      case '%': case ')': case '+': case ',': case '.':
      case '/': case ':': case ';': case '#': case '&':
        next_char();
        return c;
      case '(': case '-': case '<': case '=': case '>': case '*': {
        int second = next_char();
        if (c == '(' && second == '*') {
          // The star of the opening pair may close the comment: "(*)".
          int previous = '*';
          int d = next_char();
          // Comments do not nest: the first star followed by a closing parenthesis ends them.
          while (d != EOF && !(previous == '*' && d == ')')) {
            previous = d;
            d = next_char();
          }
          if (d != EOF) next_char();
          continue;
        }
        // The newline that ends this comment is left as look-ahead for the blank-skipping loop. A
        // minus followed by '>' goes on to the table below.
        if (c == '-' && second == '-') {
          int d = second;
          while (d != EOF && d != '\n') d = next_char();
          continue;
        }
        for (KeywordRow const& row : SpecKeywords) {
          if (row.text[0] == c && row.text[1] == second) {
            next_char();
            return row.code;
          }
        }
        // No pair matched, so second stays as look-ahead and starts the next token: "<5" gives
        // '<', then the number 5.
        return c;
      }
      default:
        lex_error("unknown char '%d' (%c), line '%d'\n", c, c, ec_reader.line);
    }
  }
}

FILE* ec_open(char const* path) {
  FILE* file = std::fopen(path, "r");
  struct stat status;
  // Tested on the opened stream because fopen in "r" mode can succeed on a directory. If fstat
  // itself fails, the stream is still returned; the caller closes it.
  if (file && fstat(fileno(file), &status) == 0 && S_ISDIR(status.st_mode)) {
    std::fclose(file);
    return nullptr;
  }
  return file;
}

void EcLexTest(SymbolTable* symbols, char const* path) {
  FILE* file = ec_open(path);
  if (!file) {
    std::fprintf(stderr, "EcLexTest : Can't open file '%s'\n", path);
    return;
  }
  ec_reader.symbols = symbols;
  ec_lex_start(file);
  for (int code = ec_lex(); code > 0; code = ec_lex()) {
    // Codes under 256 are the characters themselves; the named tokens of the grammar lie above
    // them.
    if (code < 256)
      std::printf("%c\n", code);
    else if (code == EC_RCONST)
      std::printf("%s (*XRConst*)\n", ec_reader.text);
    else if (code == EC_ICONST)
      std::printf("%s (*XIConst*)\n", ec_reader.text);
    else if (code == EC_IDENT)
      std::printf("%s (*XIdf*)\n", ec_reader.text);
    else
      std::printf("%s\n", ec_token_text(code));
  }
  std::fclose(file);
  // Leaves no pointer to the closed stream in the shared state.
  ec_reader.file = nullptr;
}
