#include "rif/bla_reader.h"

#include <cstdlib>
#include <cstring>

namespace {

// Classes of the C locale, written out so that bytes above 127 and EOF are
// never passed to <cctype>.
bool is_space(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool is_digit(int c) { return c >= '0' && c <= '9'; }
bool is_letter(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_name_char(int c) { return is_letter(c) || is_digit(c) || c == '_'; }
bool is_printable(int c) { return c >= 0x20 && c <= 0x7e; }
bool is_punct(int c) { return is_printable(c) && c != ' ' && !is_letter(c) && !is_digit(c); }

// Stands for a character that was consumed: being white space, it is
// skipped like one, and it spares a read that could block on a terminal.
constexpr int CONSUMED = ' ';

char const* const TOO_LONG_MESSAGE = "token too long (more than %d characters)";

}  // namespace

BlaReader::BlaReader() : stream_(stdin), source_(nullptr) { init(); }

BlaReader::BlaReader(FILE* stream) : stream_(stream), source_(nullptr) { init(); }

BlaReader::BlaReader(CharSource source) : stream_(nullptr), source_(source) { init(); }

void BlaReader::init() {
  std::strcpy(text_, "stream not initialized");
  length_ = 0;
  too_long_ = 0;
  bad_char_ = 0;
  kind_ = BLA_ERROR;
  lookahead_ = CONSUMED;
  nb_pushed_ = 0;
  pragma_name_ = nullptr;
  block_pragma_ = 0;
  line_pragma_ = 0;
}

char const* BlaReader::add_pragma(char const* name) { return pragmas_.add(name); }

char const* BlaReader::token_text() const {
  if (kind_ == BLA_PRAGMA || kind_ == BLA_END_PRAGMA) return pragma_name_ ? pragma_name_ : "";
  return text_;
}

char const* BlaReader::token_name(int kind) {
  static char const* const names[] = {"BLA_EOF",        "BLA_INT",    "BLA_FLOAT", "BLA_PRAGMA",
                                      "BLA_END_PRAGMA", "BLA_STRING", "BLA_ERROR"};
  if (kind < 0 || kind > BLA_ERROR) return "BLA_UNKNOWN";
  return names[kind];
}

void BlaReader::get_char() {
  if (nb_pushed_ > 0) {
    lookahead_ = push_back_[--nb_pushed_];
    return;
  }
  int c = stream_ ? std::fgetc(stream_) : source_ ? source_() : EOF;
  lookahead_ = c < 0 ? EOF : c;
}

void BlaReader::unget_and_restore(int c) {
  if (nb_pushed_ == PUSH_BACK_SIZE) {
    // The grammar never needs more than two; reaching this is a bug.
    std::fprintf(stderr, "Sorry, Internal Error :\nBlaReader::unget_and_restore: push-back stack full\n");
    std::exit(1);
  }
  push_back_[nb_pushed_++] = lookahead_;
  lookahead_ = c;
}

void BlaReader::clear_text() {
  length_ = 0;
  too_long_ = 0;
  bad_char_ = 0;
  text_[0] = '\0';
}

void BlaReader::append(int c) {
  if (length_ >= TEXT_SIZE - 1) {
    too_long_ = 1;
    return;
  }
  text_[length_++] = static_cast<char>(c);
  text_[length_] = '\0';
}

// A text that did not fit, or that a C string cannot carry, must not reach
// the client as some other, shorter value.
int BlaReader::finish(int kind) {
  if (too_long_) return error_token(TOO_LONG_MESSAGE, TEXT_SIZE - 1);
  if (bad_char_) return error_token("unexpected control char code '0x%X'", 0);
  return kind_ = kind;
}

int BlaReader::error_token(char const* format, int code) {
  std::snprintf(text_, TEXT_SIZE, format, code);
  length_ = static_cast<int>(std::strlen(text_));
  too_long_ = 0;
  bad_char_ = 0;
  return kind_ = BLA_ERROR;
}

int BlaReader::next_token(char** text) {
  int kind = next_token();
  if (text) *text = text_;
  return kind;
}

int BlaReader::next_token() {
  for (;;) {
    clear_text();
    if (line_pragma_) {
      while (lookahead_ != '\n' && is_space(lookahead_)) get_char();
      if (lookahead_ == '\n') {
        // The new line stays the lookahead: the next call skips it.
        line_pragma_ = 0;
        return kind_ = BLA_END_PRAGMA;
      }
    } else {
      while (is_space(lookahead_)) get_char();
    }

    if (block_pragma_ && lookahead_ == '@') {
      get_char();
      if (lookahead_ == '#') {
        lookahead_ = CONSUMED;
        block_pragma_ = 0;
        return kind_ = BLA_END_PRAGMA;
      }
      append('@');
      return kind_ = BLA_STRING;
    }

    int c = lookahead_;
    if (c == EOF) return kind_ = BLA_EOF;
    if (is_digit(c)) return read_number();
    if (c == '+' || c == '-') {
      get_char();
      append(c);
      if (is_digit(lookahead_)) return read_number();
      return kind_ = BLA_STRING;
    }
    if (c == '"') return read_string();
    if (c == '#') {
      int kind = read_pragma();
      if (kind >= 0) return kind;
      continue;
    }
    if (is_punct(c) && c != '_') {
      append(c);
      lookahead_ = CONSUMED;
      return kind_ = BLA_STRING;
    }
    if (!is_printable(c)) {
      lookahead_ = CONSUMED;
      return error_token("unexpected control char code '0x%X'", c);
    }
    return read_word();
  }
}

// The lookahead is a digit; the text may already hold a sign.
int BlaReader::read_number() {
  int kind = BLA_INT;
  while (is_digit(lookahead_)) {
    append(lookahead_);
    get_char();
  }
  if (lookahead_ == '.') {
    get_char();
    if (!is_digit(lookahead_)) {
      unget_and_restore('.');
      return finish(kind);
    }
    append('.');
    while (is_digit(lookahead_)) {
      append(lookahead_);
      get_char();
    }
    kind = BLA_FLOAT;
  }
  if (lookahead_ == 'e' || lookahead_ == 'E') {
    int letter = lookahead_;
    get_char();
    if (is_digit(lookahead_)) {
      append(letter);
    } else if (lookahead_ == '+' || lookahead_ == '-') {
      int sign = lookahead_;
      get_char();
      if (!is_digit(lookahead_)) {
        unget_and_restore(sign);
        unget_and_restore(letter);
        return finish(kind);
      }
      append(letter);
      append(sign);
    } else {
      unget_and_restore(letter);
      return finish(kind);
    }
    while (is_digit(lookahead_)) {
      append(lookahead_);
      get_char();
    }
    kind = BLA_FLOAT;
  }
  return finish(kind);
}

int BlaReader::read_word() {
  while (is_name_char(lookahead_)) {
    append(lookahead_);
    get_char();
  }
  return finish(BLA_STRING);
}

// A new line or the end of input closes the string too, and stays the
// lookahead.
int BlaReader::read_string() {
  get_char();
  for (;;) {
    int c = lookahead_;
    if (c == EOF || c == '\n') break;
    get_char();
    if (c == '"') {
      if (lookahead_ != '"') break;
      get_char();
    } else if (c == '\0') {
      bad_char_ = 1;
      continue;
    }
    append(c);
  }
  return finish(BLA_STRING);
}

int BlaReader::read_pragma() {
  get_char();
  int block = lookahead_ == '@';
  if (block) get_char();

  if (is_name_char(lookahead_)) {
    while (is_name_char(lookahead_)) {
      append(lookahead_);
      get_char();
    }
  } else if (is_punct(lookahead_)) {
    append(lookahead_);
    lookahead_ = CONSUMED;
  } else {
    skip_pragma(block);
    return -1;
  }

  if (too_long_) {
    // No registered name can be trusted to match a cut one.
    pragma_name_ = nullptr;
    skip_pragma(block);
    return error_token(TOO_LONG_MESSAGE, TEXT_SIZE - 1);
  }
  pragma_name_ = pragmas_.find(text_);
  if (!pragma_name_) {
    skip_pragma(block);
    return -1;
  }
  block_pragma_ = block;
  line_pragma_ = !block;
  return kind_ = BLA_PRAGMA;
}

// A line comment ends with its new line, a block comment with the next
// number sign; both consume that character.
void BlaReader::skip_pragma(int block) {
  int end = block ? '#' : '\n';
  while (lookahead_ != end && lookahead_ != EOF) get_char();
  if (lookahead_ == end) lookahead_ = CONSUMED;
}
