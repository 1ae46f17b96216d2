// The lexer of the ec text and the parse entries.
#include <cctype>
#include <cstdio>
#include <cstring>

#include "ec_grammar.hpp"
#include "prandel/ec_prg.h"

namespace prandel {

namespace {

// Turns ec text from a file or a string into tokens for the generated parser and wraps that parser
// in the public parse entries. Each entry goes through run, which points the parser's globals at
// the program, resets the lexer state and parses. The first token is an artificial one that tells
// the grammar whether to expect a whole program or a single expression. The state is global, so
// only one parse can be under way at a time.
struct Keyword {
  const char* word;
  int code;
};

// Searched from start to end, so the order does not matter. ::ASSERT is qualified because plain
// ASSERT would find the IdentMode enumerator of this namespace instead of the token.
const Keyword Keywords[] = {
    {"const", CONST},     {"type", TYPE},     {"function", FUNCTION}, {"returns", RETURNS},
    {"node", NODE},       {"var", VAR},       {"let", LET},           {"tel", TEL},
    {"assert", ::ASSERT},   {"when", WHEN},     {"bool", BOOL},         {"int", INT},
    {"real", REAL},       {"true", TRUE},     {"false", FALSE},       {"not", NOT},
    {"pre", PRE},         {"current", CURRENT}, {"if", IF},           {"then", THEN},
    {"else", ELSE},       {"xor", XOR},       {"or", OR},             {"and", AND},
    {"mod", MOD},         {"div", DIV},       {"nor", NOR},
};

}  // namespace

// Two-character operators. lex reaches this table only for first characters in its "(-<=>*" set,
// so an operator starting with another character must extend that set too.
const Keyword SpecKeywords[] = {
    {"->", ARROW}, {">=", GTE}, {"=>", IMPL}, {"<=", LTE}, {"<>", NEQ}, {"**", POWER},
};

namespace {

FILE* input_file = nullptr;
const char* input_text = nullptr;
// One character of lookahead: after a token it already holds the character that follows it.
int current = EOF;
int line = 1;
int boot_token = 0;
int last_result = 0;
char token_text[1024];

void next_char() {
  if (input_file != nullptr) {
    current = getc(input_file);
  } else if (input_text != nullptr && *input_text != '\0') {
    current = static_cast<unsigned char>(*input_text++);
  } else {
    current = EOF;
  }
  // Counts a newline when it becomes the lookahead, not when it is skipped as blank space.
  if (current == '\n') line++;
}

void init_lexer(int boot, FILE* file, const char* text) {
  input_file = file;
  input_text = text;
  line = 1;
  boot_token = boot;
  last_result = 0;
  token_text[0] = '\0';
  ecprg_lexical_error = 0;
  // Loads the first lookahead character; lex expects current to be valid on entry.
  next_char();
}

// The message is already in the program's error text.
int lexical_error() {
  // Makes ecprg_error stay silent for this parse, so the parser's general message does not replace
  // the more exact one.
  ecprg_lexical_error = 1;
  return LEX_ERROR;
}

// Appends the current character to the token text; 1 when it is full.
int keep(size_t& length) {
  // Leaves room for the terminator, so the longest token is 1023 characters. On failure the
  // character is not consumed.
  if (length + 1 >= sizeof token_text) return 1;
  token_text[length++] = static_cast<char>(current);
  token_text[length] = '\0';
  next_char();
  return 0;
}

int too_long() {
  ecprg_program->error("lexical error: token too long, line '%d'", line);
  return lexical_error();
}

// Returns the next token code, or 0 at the end of the input, which the parser takes as the end
// marker. Single-character tokens are their own character code.
int lex() {
  last_result = boot_token;
  // Hands out the boot token once, then clears it so that later calls read real text.
  if (boot_token != 0) {
    boot_token = 0;
    return last_result;
  }
  for (;;) {
    while (current == ' ' || current == '\t' || current == '\n' || current == '\v' ||
           current == '\f' || current == '\r')
      next_char();
    if (current == EOF) return 0;
    size_t length = 0;
    token_text[0] = '\0';
    // A point or an exponent makes the literal real: "12" is an integer, while "12." and "1e-3"
    // are real. In "12ab" the number ends at 12 and ab becomes an identifier.
    if (isdigit(current)) {
      int real = 0;
      while (isdigit(current))
        if (keep(length)) return too_long();
      if (current == '.') {
        real = 1;
        if (keep(length)) return too_long();
        while (isdigit(current))
          if (keep(length)) return too_long();
      }
      if (current == 'e' || current == 'E') {
        real = 1;
        if (keep(length)) return too_long();
        if (current == '+' || current == '-')
          if (keep(length)) return too_long();
        // An exponent needs at least one digit, so "1e" and "1e+" are rejected here.
        if (!isdigit(current)) {
          ecprg_program->error("lexical error: bad real syntax, line '%d'", line);
          return lexical_error();
        }
        while (isdigit(current))
          if (keep(length)) return too_long();
      }
      // The literal's own text becomes the symbol, so "1.0" and "1.00" are two different
      // constants.
      ecprg_lval.sym = ecprg_symbols->add("%s", token_text);
      return last_result = real ? REAL_LITERAL : INTEGER_LITERAL;
    }
    if (isalpha(current) || current == '_') {
      while (isalnum(current) || current == '_')
        if (keep(length)) return too_long();
      // Compared only once the whole word is read, so "iffy" is an identifier and not IF followed
      // by more.
      for (const Keyword& k : Keywords)
        if (strcmp(k.word, token_text) == 0) return last_result = k.code;
      ecprg_lval.sym = ecprg_symbols->add("%s", token_text);
      return last_result = IDENTIFIER;
    }
    if (strchr("%),./:;+#", current) != nullptr) {
      last_result = current;
      next_char();
      return last_result;
    }
    if (strchr("(-<=>*", current) != nullptr) {
      int first = current;
      last_result = first;
      next_char();
      // Comments must be recognised before the operator table and the single-character return, or
      // "(*" would come out as two tokens. An unclosed comment runs to the end of the input, and
      // the next round of the loop returns 0.
      if (first == '(' && current == '*') {
        // The star of the opening pair may close the comment too.
        int previous = '*';
        last_result = current;
        for (;;) {
          if (previous == '*' && current == ')') {
            last_result = current;
            next_char();
            break;
          }
          if (current == EOF) break;
          previous = current;
          next_char();
          if (current != EOF) last_result = current;
        }
        last_result = last_result == EOF ? 0 : last_result;
        continue;
      }
      // A second minus starts a comment up to the end of the line; "->" does not match here and is
      // found in SpecKeywords below.
      if (first == '-' && current == '-') {
        while (current != EOF && current != '\n') {
          last_result = current;
          next_char();
        }
        if (current == '\n') next_char();
        continue;
      }
      for (const Keyword& k : SpecKeywords)
        if (k.word[0] == first && k.word[1] == current) {
          next_char();
          return last_result = k.code;
        }
      // No pair matched: "<" followed by a blank returns '<', and the blank stays as lookahead.
      return first;
    }
    ecprg_program->error("lexical error: unknown char '%d' (%c), line '%d'", current, current, line);
    return lexical_error();
  }
}

// Text of the latest token for syntax messages. Codes below 256 are plain characters; the rest are
// looked up. The result may point to a static buffer, so use it before the next call.
const char* near_text() {
  static char one[2];
  if (last_result > 0 && last_result < 256) {
    one[0] = static_cast<char>(last_result);
    one[1] = '\0';
    return one;
  }
  if (last_result == IDENTIFIER || last_result == INTEGER_LITERAL || last_result == REAL_LITERAL)
    return token_text;
  for (const Keyword& k : Keywords)
    if (k.code == last_result) return k.word;
  for (const Keyword& k : SpecKeywords)
    if (k.code == last_result) return k.word;
  return "(unknown lexeme...)";
}

int run(EcPrg* p, SymbolTable* st, int boot, FILE* f, const char* text) {
  ecprg_program = p;
  ecprg_symbols = st;
  // Cleared so that a failed parse cannot hand back the expression of an earlier one.
  ecprg_result = nullptr;
  int errors_before = p->error_count();
  init_lexer(boot, f, text);
  int result = ecprg_parse();
  // Errors reported through EcPrg::error do not by themselves stop the parser, so a growing count
  // turns a completed parse into a failure.
  if (result == 0 && p->error_count() != errors_before) result = 1;
  return result;
}

}  // namespace

int EcParseFile(EcPrg* p, SymbolTable* st, FILE* f) { return run(p, st, BOOT_PROGRAM, f, nullptr); }

int EcParse(EcPrg* p, SymbolTable* st, const char* path) {
  FILE* f = fopen(path, "r");
  if (f == nullptr) {
    // This failure goes to stderr only; the program's error text and error count are left
    // unchanged.
    fprintf(stderr, "EcParse : Can't open file '%s'\n", path);
    return 1;
  }
  int result = EcParseFile(p, st, f);
  fclose(f);
  return result;
}

int EcExpParseFile(EcPrg* p, SymbolTable* st, FILE* f, Exp** result) {
  int status = run(p, st, BOOT_EXPRESSION, f, nullptr);
  *result = status == 0 ? ecprg_result : nullptr;
  // A null expression counts as failure even when the parser itself finished without complaint.
  return *result == nullptr ? 1 : 0;
}

int EcExpParseString(EcPrg* p, SymbolTable* st, const char* text, Exp** result) {
  int status = run(p, st, BOOT_EXPRESSION, nullptr, text);
  *result = status == 0 ? ecprg_result : nullptr;
  return *result == nullptr ? 1 : 0;
}

// Applies the lexer's character and keyword rules without running it, so the state of a parse is
// not disturbed. An empty text fails at the first test.
bool is_ec_identifier(const char* text) {
  if (!isalpha(static_cast<unsigned char>(text[0])) && text[0] != '_') return false;
  size_t length = 0;
  for (; text[length] != '\0'; length++)
    if (!isalnum(static_cast<unsigned char>(text[length])) && text[length] != '_') return false;
  if (length + 1 >= sizeof token_text) return false;
  for (const Keyword& k : Keywords)
    if (strcmp(k.word, text) == 0) return false;
  return true;
}

}  // namespace prandel

// The generated parser calls ecprg_lex and ecprg_error by these global names, hence the
// definitions outside the namespace.
int ecprg_lex() { return prandel::lex(); }

void ecprg_error(const char* message) {
  // A lexical error has already left its own message.
  if (prandel::ecprg_lexical_error) return;
  prandel::ecprg_program->error("%s line %d near '%s'", message, prandel::line, prandel::near_text());
}
