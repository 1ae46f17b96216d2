// Reader of .iop panel descriptions: a character lexer under a
// recursive-descent parser that builds the panel as it reads.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "kettar/errors.h"
#include "kettar/int_list.h"
#include "ombrin/io_panel.h"

// Turns the text of a panel description into calls on an IOPanel. read_iop hands the open file to
// a Reader, whose parse method asks lex for one token at a time and keeps one character and one
// token of lookahead. A name or string leaves its symbol in value, which the next such token
// overwrites, so the grammar methods copy it before moving on. Panels are created while the text
// is read, hence a reference can name just what stands before it. Syntax errors travel back as
// return values, while lexical and naming errors go to Error.
enum IopToken {
  T_END = 0,
  T_MODULE = 258,
  T_INPUTS = 259,
  T_OUTPUTS = 260,
  T_PANELS = 261,
  T_COL = 262,
  T_LINE = 263,
  T_LBRACE = 264,
  T_RBRACE = 265,
  T_COMMA = 266,
  T_COLON = 267,
  T_SEMI = 268,
  T_EQUAL = 269,
  T_DOLLAR = 270,
  T_BOX = 271,
  T_POPUP = 272,
  T_TOP = 273,
  T_STRING = 274,
  T_IDENT = 275,
  T_ERROR = -1,
};

// Serves both directions, text to code in lex and code to text in iop_keyword. The words here are
// reserved: an input called box is read as T_BOX and refused as a name.
static struct {
  char const* text;
  int code;
} const KEYWORDS[] = {{",", T_COMMA},   {":", T_COLON},  {";", T_SEMI},      {"{", T_LBRACE}, {"}", T_RBRACE},
                      {"=", T_EQUAL},   {"$", T_DOLLAR}, {"box", T_BOX},     {"popup", T_POPUP},
                      {"line", T_LINE}, {"col", T_COL},  {"panels", T_PANELS}, {"inputs", T_INPUTS},
                      {"outputs", T_OUTPUTS}, {"module", T_MODULE}, {"top", T_TOP}};

// Codes without a fixed text, such as T_IDENT, T_STRING and T_END, give null.
char const* iop_keyword(int code) {
  for (auto const& k : KEYWORDS)
    if (k.code == code) return k.text;
  return nullptr;
}

// The length is tested after a character is added, so 255 characters pass and the 256th is an
// error.
static size_t const MAX_WORD = 255;

namespace {

// read_iop initialises the first four fields by position, so their order must not change.
struct Reader {
  IOPanel* panel;
  FILE* file;
  int line = 1;
  // The next character not yet consumed, or EOF.
  int look;
  int token = T_END;
  int value = 0;
  // Number of expressions being read inside one another; it bounds the recursion of expression().
  int depth = 0;

  int get() {
    int c = look;
    // The count goes up when the newline is consumed, not when it is seen, so an error found at
    // the end of a line still reports that line.
    if (c == '\n') line++;
    look = fgetc(file);
    return c;
  }

  // Digits, dots and hyphens may stand anywhere in a word, so 3.5 and -1 come out as T_IDENT and
  // can be modifier values without quotes.
  bool word_char(int c) { return isalnum(c) || c == '_' || c == '.' || c == '-'; }

  void too_long(char const* what) {
    Error("lexical error : %s longer than %d characters, line '%d'\n", what, static_cast<int>(MAX_WORD), line);
  }

  int lex() {
    // Each turn drops white space and at most one comment, then starts again because more of
    // either may follow.
    for (;;) {
      while (look != EOF && look != 0 && strchr(" \t\n\v\f\r", look)) get();
      if (look == EOF) return T_END;
      if (look == '/') {
        get();
        if (look == '/') {
          while (look != EOF && look != '\n') get();
          continue;
        }
        if (look == '*') {
          get();
          int prev = 0;
          while (look != EOF && !(prev == '*' && look == '/')) prev = get();
          if (look == EOF) return T_END;
          get();
          continue;
        }
        // At the end of the file the second character becomes NUL, and the message shows the slash
        // alone.
        char bad[3] = {'/', static_cast<char>(look == EOF ? 0 : look), 0};
        Error("lexical error : bad sequence '%s', line '%d'\n", bad, line);
      }
      break;
    }
    int c = look;
    // A NUL would end the text of a name or string without a word.
    if (c == 0) Error("lexical error : NUL character, line '%d'\n", line);
    // strchr also finds the terminator of its string, so a NUL would match here if the test above
    // did not come first.
    if (strchr(",:;{}=$", c)) {
      get();
      char t[2] = {static_cast<char>(c), 0};
      for (auto const& k : KEYWORDS)
        if (!strcmp(k.text, t)) return k.code;
    }
    if (c == '"') {
      get();
      std::string text;
      for (;;) {
        if (look == EOF) return T_ERROR;  // unterminated string
        int ch = get();
        if (ch == '"') break;
        if (ch == 0) Error("lexical error : NUL character, line '%d'\n", line);
        // Just \" is an escape and gives a plain quote. Before another character the backslash is
        // kept, so \n in the file stays two characters.
        if (ch == '\\') {
          if (look == EOF) return T_ERROR;
          int next = get();
          if (next == 0) Error("lexical error : NUL character, line '%d'\n", line);
          if (next != '"') text.push_back('\\');
          text.push_back(static_cast<char>(next));
        } else {
          text.push_back(static_cast<char>(ch));
        }
        if (text.size() > MAX_WORD) too_long("string");
      }
      value = panel->add_symbol(text.c_str());
      return T_STRING;
    }
    if (word_char(c)) {
      std::string text;
      while (look != EOF && word_char(look)) {
        text.push_back(static_cast<char>(get()));
        if (text.size() > MAX_WORD) too_long("word");
      }
      // Compared once the whole word is read, so boxes is a name and not the keyword box followed
      // by es.
      for (auto const& k : KEYWORDS)
        if (text == k.text) return k.code;
      value = panel->add_symbol(text.c_str());
      return T_IDENT;
    }
    Error("lexical error : unknown char '%c'='%d', line '%d'\n", c, c, line);
  }

  void next() { token = lex(); }
  // Leaves the token in place when it does not match, so that a caller can try one alternative
  // after another.
  bool accept(int t) {
    if (token != t) return false;
    next();
    return true;
  }

  // Declarations: IDENT ":" type modifiers ";"
  bool declaration(bool input) {
    // Copied at once, because the type that follows overwrites value.
    int name = value;
    next();
    if (!accept(T_COLON) || token != T_IDENT) return false;
    int type = value;
    next();
    // Keys and values alternate: "x : int min = 0 max = 9;" collects min, 0, max, 9. The panel is
    // created after the semicolon is accepted, so a malformed declaration creates nothing.
    std::vector<int> pairs;
    while (token == T_IDENT) {
      pairs.push_back(value);
      next();
      if (!accept(T_EQUAL)) return false;
      if (token != T_IDENT && token != T_STRING) return false;
      pairs.push_back(value);
      next();
    }
    if (!accept(T_SEMI)) return false;
    IntList* m = pairs.empty() ? nullptr : new IntList(pairs.data(), static_cast<int>(pairs.size()));
    if (input) panel->createPanelInput(name, type, m);
    else panel->createPanelOutput(name, type, m);
    return true;
  }

  // Reads one box, reference, popup or form, calling itself for the sons. A null result means that
  // the message is already printed, so the callers just return.
  Panel* expression() {
    // Deep nesting stops like the parser stack limit of the original reader.
    if (++depth > 10000) {
      fprintf(stderr, "%s   line %d\n", "memory exhausted", line);
      return nullptr;
    }
    Panel* result = nullptr;
    if (accept(T_BOX)) {
      result = panel->createPanelBox();
    } else if (accept(T_DOLLAR)) {
      if (token != T_IDENT) return syntax();
      result = panel->get_by_name(value);
      // A panel gets its name after its whole definition is read, so "a = line { $a };" fails here
      // and a panel cannot contain itself.
      if (!result) Error("IOPanel::read_iop: undefined ident '%s' line %d\n", panel->symbol(value), line);
      next();
    } else if (token == T_POPUP) {
      next();
      if (token != T_STRING) return syntax();
      int title = value;
      next();
      Panel* son = expression();
      if (!son) return nullptr;
      result = panel->createPanelPopup(title, son);
    } else if (token == T_LINE || token == T_COL) {
      bool is_line = token == T_LINE;
      next();
      if (!accept(T_LBRACE)) return syntax();
      PanelList* sons = nullptr;
      // The body runs before the brace is tested, so a form needs at least one son and "line { }"
      // is a syntax error.
      do {
        Panel* son = expression();
        if (!son) return nullptr;
        sons = PanelList::append(sons, new PanelList(son));
      } while (token != T_RBRACE);
      next();
      while (token == T_STRING) next();
      // Strings that directly follow the closing brace have been skipped and do not reach the
      // form.
      result = is_line ? panel->createPanelLine(sons) : panel->createPanelCol(sons);
    } else {
      return syntax();
    }
    // The failing returns above leave depth as it is, which does no harm because the whole parse
    // ends with them.
    depth--;
    return result;
  }

  Panel* syntax() {
    fprintf(stderr, "%s   line %d\n", "syntax error", line);
    return nullptr;
  }

  // 0 success, 1 syntax error.
  int parse() {
    next();
    if (token == T_MODULE) {
      next();
      if (token != T_STRING) return syntax(), 1;
      panel->define_module(value);
      next();
    }
    // Both sections are optional but their order is fixed. With outputs first, the second turn
    // reads them and a following inputs heading is left over, which ends in a syntax error.
    for (int part = 0; part < 2; part++) {
      if (token != (part == 0 ? T_INPUTS : T_OUTPUTS)) continue;
      next();
      if (token != T_IDENT) return syntax(), 1;
      while (token == T_IDENT)
        if (!declaration(part == 0)) return syntax(), 1;
    }
    if (token == T_PANELS) {
      next();
      if (token != T_IDENT && token != T_TOP) return syntax(), 1;
      while (token == T_IDENT || token == T_TOP) {
        bool is_top = token == T_TOP;
        // For top this is a leftover symbol of an earlier token; is_top keeps it from being used.
        int name = value;
        next();
        if (!accept(T_EQUAL)) return syntax(), 1;
        Panel* p = expression();
        if (!p) return 1;
        if (!accept(T_SEMI)) return syntax(), 1;
        if (is_top) panel->define_top(p);
        else panel->give_a_name(name, p);
      }
    }
    if (token != T_END) return syntax(), 1;
    // Everything the simulator makes of a panel is named after its module.
    if (panel->module_ident() == NONE_SYMBOL) {
      fprintf(stderr, "%s   line %d\n", "module expected", line);
      return 1;
    }
    return 0;
  }
};

}  // namespace

bool IOPanel::read_iop(char const* path) {
  FILE* f = path ? fopen(path, "r") : nullptr;
  if (!f) {
    Warning("IOPanel::read_iop : can't open '%s'\n", path ? path : "null");
    return false;
  }
  return read_iop(f, path);
}

// Takes over f and closes it whether the file is empty or parsed; path serves for the messages
// alone.
bool IOPanel::read_iop(FILE* f, char const* path) {
  Reader r{this, f, 1, fgetc(f)};
  if (r.look == EOF) {
    fclose(f);
    Warning("IOPanel::read_iop : can't open '%s'\n", path);
    return false;
  }
  int status = r.parse();
  fclose(f);
  if (status != 0) {
    // The line is where reading stopped, which can lie after the faulty text because one token is
    // read ahead.
    Warning("IOPanel::read_iop: file '%s' syntax error line '%d'\n", path, r.line);
    return false;
  }
  return true;
}
