// The command lexer: reads characters through libedit on a terminal, else
// from a FILE, and turns them into the parser's tokens.
#include "calc_lexer.h"

#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include <editline/readline.h>

#include "bdd_interpret.h"
#include "calc_grammar.hpp"
#include "kettar/symbol_table.h"

namespace {

struct LexerState {
  FILE* input = nullptr;
  bool readline_mode = false;
  int current = ' ';
  char* line = nullptr;      // the line that readline gave, in readline mode
  size_t position = 0;
  bool line_done = true;     // its final new line has been returned
  bool terminal_ended = false;
  bool after_semi = false;   // the last token returned was a ";"
  CalcInputPlace place;      // line of the last character read from the input
  int token_line = 1;        // line where the last token returned starts
  halvic::BddInterpret* interpreter = nullptr;
  SymbolTable* symbols = nullptr;
  int last_symbol = 0;
  std::string text;          // the token text; grows with long names
};

LexerState lexer;

struct Keyword {
  char const* text;
  int token;
};

Keyword const KEYWORDS[] = {
    {"help", TOK_HELP}, {"syntax", TOK_SYNTAX}, {"echo", TOK_ECHO}, {"noecho", TOK_NOECHO},
    {"quit", TOK_QUIT}, {"exec", TOK_EXEC}, {"print", TOK_PRINT}, {"size", TOK_SIZE},
    {"tree_size", TOK_TREE_SIZE}, {"unsigned_size", TOK_UNSIGNED_SIZE}, {"del", TOK_DEL},
    {"list", TOK_LIST}, {"set", TOK_SET}, {"reed", TOK_REED}, {"cnf", TOK_CNF}, {"dnf", TOK_DNF},
    {"not", TOK_NOT}, {"-", TOK_NOT}, {"!", TOK_NOT},
    {"and", TOK_AND}, {".", TOK_AND},
    {"or", TOK_OR}, {"+", TOK_OR},
    {"xor", TOK_XOR}, {"<>", TOK_XOR},
    {"nor", TOK_NOR}, {"if", TOK_IF}, {"then", TOK_THEN}, {"else", TOK_ELSE},
    {"exist", TOK_EXIST}, {"forall", TOK_FORALL}, {"let", TOK_LET}, {"in", TOK_IN},
    {"=", TOK_EQUIV}, {"=>", TOK_IMPL}, {":=", TOK_ASSIGN},
    {"#", TOK_DIESE}, {"(", TOK_LPAR}, {")", TOK_RPAR}, {";", TOK_SEMI}, {",", TOK_COMMA},
};

// The keyword token of a text, or 0.
int keyword(char const* text) {
  for (Keyword const& k : KEYWORDS) {
    if (std::strcmp(k.text, text) == 0) return k.token;
  }
  return 0;
}

bool is_word_char(int c) {
  return c >= 0 && (std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '\'');
}

// The line editor's reader of terminal bytes. A Ctrl-D typed while the
// editor is not reading (a command still running, the run starting) meets
// the terminal in its line mode, which keeps it as a NUL byte for the
// editor's next read: that byte is taken as the Ctrl-D it was, so that the
// end of input always ends the run.
int terminal_getc(FILE* input) {
  unsigned char c;
  for (;;) {
    ssize_t n = read(fileno(input), &c, 1);
    if (n == 1) return c == '\0' ? 4 : c;
    if (n < 0 && errno == EINTR) continue;
    return EOF;
  }
}

void set_readline_mode() {
  lexer.readline_mode = lexer.interpreter && lexer.interpreter->allow_readline() &&
                        lexer.input == stdin && isatty(fileno(stdin));
}

void advance() { lexer.current = calc_getc(); }

int lexical_error(int c) {
  lexer.interpreter->interactive_message("lexical error : unknown char '%c' (%d)\n",
                                         std::isprint(c) ? c : ' ', c);
  return TOK_LEX_ERROR;
}

int intern_text() {
  lexer.last_symbol = lexer.symbols->add("%s", lexer.text.c_str());
  return lexer.last_symbol;
}

}  // namespace

void calc_lex_init(halvic::BddInterpret* interpreter, int size) {
  lexer.input = interpreter->input();
  lexer.interpreter = interpreter;
  lexer.place = CalcInputPlace();
  set_readline_mode();
  delete lexer.symbols;  // a previous run's, in the same process
  lexer.symbols = new SymbolTable(size);
  rl_getc_function = terminal_getc;
}

bool calc_start_input(FILE* file) {
  if (file != lexer.input) lexer.place = CalcInputPlace();
  lexer.input = file;
  set_readline_mode();
  advance();
  return lexer.current != -1;
}

CalcInputPlace calc_input_place() { return lexer.place; }

void calc_resume_input(FILE* file, CalcInputPlace place) {
  lexer.input = file;
  lexer.place = place;
}

namespace {

int read_char() {
  if (!lexer.readline_mode) return std::fgetc(lexer.input);
  if (lexer.terminal_ended) return -1;
  for (;;) {
    if (lexer.line && lexer.line[lexer.position] != '\0') {
      return static_cast<unsigned char>(lexer.line[lexer.position++]);
    }
    if (lexer.line && !lexer.line_done) {
      lexer.line_done = true;
      return '\n';
    }
    std::free(lexer.line);
    lexer.line = readline(">>");
    lexer.position = 0;
    lexer.line_done = false;
    if (!lexer.line) {
      lexer.terminal_ended = true;
      return -1;
    }
    if (lexer.line[0] != '\0') add_history(lexer.line);
  }
}

}  // namespace

// A new line counts from the character after it, so that the end of input
// stays on the last line that holds text.
int calc_getc() {
  int c = read_char();
  if (c == -1) return c;
  if (lexer.place.newline_pending) ++lexer.place.line;
  lexer.place.newline_pending = c == '\n';
  return c;
}

int calc_lex() {
  lexer.after_semi = false;
  for (;;) {
    while (lexer.current != -1 && std::isspace(static_cast<unsigned char>(lexer.current))) advance();
    int c = lexer.current;
    lexer.token_line = lexer.place.line;
    if (c == -1) return TOK_QUIT;
    if (is_word_char(c)) {
      lexer.text.clear();
      while (is_word_char(lexer.current)) {
        lexer.text.push_back(static_cast<char>(lexer.current));
        advance();
      }
      if (int token = keyword(lexer.text.c_str())) return token;
      intern_text();
      return TOK_IDENT;
    }
    switch (c) {
      case ';':
        // Nothing is read past the end of a command.
        lexer.current = ' ';
        lexer.after_semi = true;
        return TOK_SEMI;
      case '.':
      case ',':
      case '!':
      case ')':
      case '+':
      case '#': {
        char one[2] = {static_cast<char>(c), '\0'};
        advance();
        return keyword(one);
      }
      case '(':
      case '=':
      case ':':
      case '-':
      case '<':
      case '/': {
        advance();
        int second = lexer.current;
        if (c == '/' && second == '*') {
          int previous = '*';
          for (;;) {
            int d = calc_getc();
            if (d == -1 || (d == '/' && previous == '*')) break;
            previous = d;
          }
          advance();
          continue;
        }
        if (c == '/' && second == '/') {
          int d;
          do {
            d = calc_getc();
          } while (d != -1 && d != '\n');
          lexer.current = d == -1 ? -1 : calc_getc();
          continue;
        }
        if ((c == '=' && second == '>') || (c == ':' && second == '=') || (c == '<' && second == '>')) {
          char two[3] = {static_cast<char>(c), static_cast<char>(second), '\0'};
          advance();
          return keyword(two);
        }
        char one[2] = {static_cast<char>(c), '\0'};
        if (int token = keyword(one)) return token;
        return lexical_error(c);
      }
      case '"': {
        lexer.text.clear();
        for (;;) {
          int d = calc_getc();
          if (d == -1) {
            lexer.current = -1;
            return TOK_LEX_ERROR;
          }
          if (d == '"') break;
          lexer.text.push_back(static_cast<char>(d));
        }
        advance();
        intern_text();
        return TOK_STRING;
      }
      default:
        advance();
        return lexical_error(c);
    }
  }
}

void calc_error(char const* message) {
  halvic::BddInterpret* calc = lexer.interpreter;
  // Outside a terminal the recovery texts are not shown, so the skip is
  // told in one line; a stack exhausted by nesting has been told already.
  if (!calc->allow_readline() && std::strcmp(message, "memory exhausted") != 0) {
    std::fprintf(stderr, "syntax error at line %d, command skipped\n", lexer.token_line);
  }
  calc->interactive_message("recovery on ';'\n");
  // The skip ends at the ";" that ends the bad command, whether the parser
  // has already been given it, it is the character ahead, or it is further on.
  int c = lexer.after_semi || lexer.current == ';' ? ';' : lexer.current == -1 ? -1 : calc_getc();
  while (c != -1 && c != ';') c = calc_getc();
  lexer.after_semi = false;
  lexer.current = c == -1 ? -1 : ' ';
  if (c == ';') {
    calc->interactive_message("error recovered\n");
  } else {
    calc->interactive_message("end of file seen, abort...\n");
  }
}

SymbolTable* calc_symbols() { return lexer.symbols; }
halvic::BddInterpret* calc_interpreter() { return lexer.interpreter; }
int calc_last_symbol() { return lexer.last_symbol; }
