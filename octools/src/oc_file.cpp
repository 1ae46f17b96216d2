/*
 * Reads an oc file front to back: format mark, module name, signal declarations, then the
 * automaton, whose states become dags. Keyword searches work on raw characters, while the lexers
 * keep one look-ahead character in carcour, which must be handed over when a search follows a
 * lexer. parse_automaton pulls tokens and calls parse_dag for each state. Nodes are built children
 * first through the make_ methods and shared in a hash table, so equal subdags are one object and
 * can be compared by pointer. Structural errors end the run instead of giving a partial automaton.
 */
#include "octools/oc_file.h"

#include <cctype>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "kettar/errors.h"
#include "kettar/pty_stream.h"

namespace {

// isspace is defined for unsigned char values and EOF only, so the cast protects bytes above 127;
// the end of the file does not count as blank.
bool is_blank(int c) { return c != -1 && isspace(static_cast<unsigned char>(c)); }
bool is_digit(int c) { return c >= '0' && c <= '9'; }

}  // namespace

// ---------------------------------------------------------------- dag nodes

void OcGoto::print_oc2(PtyStream* stream) const {
  // In oc2 a goto is the number 0 followed by its target: a goto to 5 prints as " 0 5".
  // read_dag_token relies on the same pair.
  stream->put(" 0 %d", dest_);
  if (seq() != nullptr) seq()->print_oc2(stream);
}

void OcGoto::print_oc5(PtyStream* stream) const {
  stream->put(" <%d>", dest_);
  if (seq() != nullptr) seq()->print_oc5(stream);
}

// The comparison goes one level deep: the continuation is compared by address. This works because
// seq is itself a shared node, so equal continuations have equal addresses.
bool OcGoto::equal(const OcDag* other) const {
  const OcGoto* that = const_cast<OcDag*>(other)->as_goto();
  return that != nullptr && that->dest_ == dest_ && that->seq() == seq();
}

uint64_t OcGoto::hash(uint64_t size) const {
  // The continuation is left out of the hash, so gotos to one target that differ only in seq share
  // a bucket and are told apart by equal.
  return (static_cast<uint64_t>(static_cast<int64_t>(dest_)) * 17) % size;
}

void OcAct::print_oc2(PtyStream* stream) const {
  stream->put(" %d", act_);
  if (seq() != nullptr) seq()->print_oc2(stream);
}

void OcAct::print_oc5(PtyStream* stream) const {
  stream->put(" %d", act_);
  if (seq() != nullptr) seq()->print_oc5(stream);
}

bool OcAct::equal(const OcDag* other) const {
  const OcAct* that = const_cast<OcDag*>(other)->as_act();
  return that != nullptr && that->act_ == act_ && that->seq() == seq();
}

uint64_t OcAct::hash(uint64_t size) const {
  // Dividing the address by 4 drops low bits that alignment keeps at zero. As addresses take part,
  // the bucket of a node can differ from run to run.
  return (address(seq()) / 4 + static_cast<uint64_t>(static_cast<int64_t>(act_))) % size;
}

// Test 4 with a goto to 1 in its then-part and a goto to 2 in its else-part prints in oc2 as " 4 (
// 0 1)( 0 2)". A null part leaves its parentheses empty, so the text still has two parts to read
// back.
static void print_test(const OcTest* node, PtyStream* stream, bool oc5) {
  stream->put(" %d (", node->test());
  if (node->high() != nullptr) oc5 ? node->high()->print_oc5(stream) : node->high()->print_oc2(stream);
  stream->put(")(");
  if (node->low() != nullptr) oc5 ? node->low()->print_oc5(stream) : node->low()->print_oc2(stream);
  stream->put(")");
  if (node->seq() != nullptr) oc5 ? node->seq()->print_oc5(stream) : node->seq()->print_oc2(stream);
}

void OcTest::print_oc2(PtyStream* stream) const { print_test(this, stream, false); }
void OcTest::print_oc5(PtyStream* stream) const { print_test(this, stream, true); }

bool OcTest::equal(const OcDag* other) const {
  const OcTest* that = const_cast<OcDag*>(other)->as_test();
  return that != nullptr && that->test_ == test_ && that->high_ == high_ && that->low_ == low_ &&
         that->seq() == seq();
}

uint64_t OcTest::hash(uint64_t size) const {
  // The sum is the same when high and low are swapped, so such tests land in one bucket; equal
  // compares the two branches separately and keeps them apart.
  return (address(high_) / 4 + address(seq()) / 4 + address(low_) / 4 +
          static_cast<uint64_t>(static_cast<int64_t>(test_))) %
         size;
}

// ---------------------------------------------------------------- reader

OcFile::OcFile(const char* name)
    : file_name(name),
      file(nullptr),
      format(0),
      module_name(nullptr),
      carcour(-1),
      token(0),
      token_value(0),
      nb_signals(0),
      signals(nullptr),
      nb_states(0),
      startpoint(0),
      sink(0),
      nb_nodes(0),
      state_list(nullptr),
      states(nullptr),
      dag_table(nullptr),
      reader_name("OcFile"),
      nb_continued(0),
      dag_buckets(0),
      dag_stored(0),
      line(1),
      after_newline_(false) {
  file = fopen(file_name, "r");
  if (file == nullptr) {
    fprintf(stderr, "OcFile::OcFile: can't open '%s'\n", file_name);
    exit(1);
  }
  // The reading steps below depend on this order, as each one starts where the previous one left
  // the file. The format value is 1 for oc2 and 2 for oc5.
  format = read_format();
  if (format == 0) {
    fprintf(stderr, "OcFile::OcFile: bad input format file '%s'\n", file_name);
    exit(1);
  }
  read_module_name();
  find_signals();
  parse_signals();
  if (format == 2)
    find_states();
  else
    find_oc2_automaton();
  nb_states = 0;
  startpoint = 0;
  nb_nodes = 0;
  init_dag_table();
  parse_automaton();
  // The () sets the slots to null, and one slot is made even for no states.
  states = new OcState*[nb_states > 0 ? nb_states : 1]();
  // state_list starts with the state read last, so the array is filled from its end: with three
  // states the list runs 2, 1, 0 and each lands at its own index.
  int position = nb_states;
  for (OcState* state = state_list; state != nullptr; state = state->next) states[--position] = state;
}

// Opens and reads nothing. Before parse_automaton is called, the derived class must set file and
// format, place the file after the automaton's keyword and create the sharing table.
OcFile::OcFile(const char* name, const char* reader)
    : file_name(name),
      file(nullptr),
      format(0),
      module_name(nullptr),
      carcour(-1),
      token(0),
      token_value(0),
      nb_signals(0),
      signals(nullptr),
      nb_states(0),
      startpoint(0),
      sink(0),
      nb_nodes(0),
      state_list(nullptr),
      states(nullptr),
      dag_table(nullptr),
      reader_name(reader),
      nb_continued(0),
      dag_buckets(0),
      dag_stored(0),
      line(1),
      after_newline_(false) {}

int OcFile::next_char() {
  int c = fgetc(file);
  // A newline is counted when the character after it is read, so line is the line of the character
  // just returned: for "a", newline, "b" it is 1, 1 and 2.
  if (after_newline_) ++line;
  after_newline_ = c == '\n';
  return c;
}

int OcFile::get_char() {
  int c = next_char();
  // The end of the file becomes 0, which the search loops test for; a null byte in the file
  // therefore ends a search as well.
  return c == EOF ? 0 : c;
}

void OcFile::syntax_error(int at) {
  Error("%s::parse_automaton : syntax error in '%s' line %d", reader_name, file_name, at > 0 ? at : line);
}

// Returns 1 when it finds "oc2", 2 for "oc5" and 0 when the text ends first. The file is left just
// after the digit.
int OcFile::read_format() {
  int c = get_char();
  while (c != 0) {
    if (c != 'o') {
      c = get_char();
      continue;
    }
    c = get_char();
    if (c != 'c') {
      c = get_char();
      continue;
    }
    c = get_char();
    if (c == '2') return 1;
    if (c == '5') return 2;
    c = get_char();
  }
  return 0;
}

// Raw search for keyword; a mismatching character is consumed and the search
// goes on after it.
bool OcFile::scan_for(const char* keyword, int first) {
  for (;;) {
    // first is a character a lexer has already taken from the file and is used once, in the first
    // round. A value of EOF is not above 0, so reading goes on from the file.
    int c = first > 0 ? first : get_char();
    first = 0;
    if (c == 0) return false;
    if (c != keyword[0]) continue;
    const char* rest = keyword + 1;
    while (*rest != '\0') {
      c = get_char();
      if (c != *rest) break;
      ++rest;
    }
    if (*rest == '\0') return true;
    if (c == 0) return false;
  }
}

void OcFile::read_module_name() {
  // A file without a module name must still show its signals and states to
  // the searches that follow, so a failed search gives its text back.
  long start = ftell(file);
  if (!scan_for("module:")) {
    module_name = nullptr;
    if (start >= 0) fseek(file, start, SEEK_SET);
    return;
  }
  int c = get_char();
  while (c != 0 && is_blank(c)) c = get_char();
  // The name runs to the next blank. If the text ends right after the keyword, module_name is an
  // empty string, whereas null means that the keyword was not found.
  std::string word;
  while (c != 0 && !is_blank(c)) {
    word += static_cast<char>(c);
    c = get_char();
  }
  module_name = strdup(word.c_str());
}

void OcFile::find_signals() {
  if (!scan_for("signals:")) Error("OcFile::find_signals: bad format");
  // Loads the look-ahead character, since read_sig_token begins by looking at carcour, not by
  // reading.
  carcour = next_char();
}

void OcFile::find_oc2_automaton() {
  // The signal lexer's look-ahead character is part of the text searched.
  if (!scan_for("automaton:", carcour)) Error("OcFile::find_oc2_automaton: bad format");
}

void OcFile::find_states() {
  if (!scan_for("states:", carcour)) Error("OcFile::find_states: bad format");
}

void OcFile::put_carcour(std::string& word) {
  word += static_cast<char>(carcour);
  carcour = next_char();
}

void IgnoreSpaces(OcFile* reader) {
  while (is_blank(reader->carcour)) reader->carcour = reader->next_char();
  // A comment runs from one '%' to the next and may span lines. One that is never closed stops at
  // EOF, which stays in carcour for the caller to see.
  if (reader->carcour == '%') {
    do {
      reader->carcour = reader->next_char();
    } while (reader->carcour != '%' && reader->carcour != EOF);
    if (reader->carcour == '%') reader->carcour = reader->next_char();
    while (is_blank(reader->carcour)) reader->carcour = reader->next_char();
  }
}

void NextLine(OcFile* reader) {
  while (reader->carcour != '\n' && reader->carcour != EOF) reader->carcour = reader->next_char();
  if (reader->carcour == '\n') reader->carcour = reader->next_char();
}

// Skips blanks first and needs a digit there. On return carcour is the first character after the
// number, which the token lexers inspect to decide what the number means.
int OcFile::read_int() {
  IgnoreSpaces(this);
  if (!is_digit(carcour)) Error("%s::read_int : integer expected", reader_name);
  long value = 0;
  while (is_digit(carcour)) {
    // Saturates rather than overflowing on absurd numbers.
    if (value < INT_MAX) value = value * 10 + (carcour - '0');
    // With a 64-bit long, "2147483650" reaches that value at its last digit and is cut to
    // 2147483647. Further digits are still consumed but no longer change it.
    if (value > INT_MAX) value = INT_MAX;
    carcour = next_char();
  }
  return static_cast<int>(value);
}

int OcFile::read_sig_token() {
  IgnoreSpaces(this);
  if (carcour == EOF) return TK_END;
  if (is_digit(carcour)) {
    token_value = read_int();
    IgnoreSpaces(this);
    // The colon tells an oc5 index from a plain number: "3:" and "3 :" are TK_LABEL with value 3,
    // while "3" alone is TK_INT.
    if (carcour == ':') {
      carcour = next_char();
      return TK_LABEL;
    }
    return TK_INT;
  }
  if (carcour == '-') {
    carcour = next_char();
    return TK_DASH;
  }
  std::string word;
  const char* keyword = nullptr;
  int keyword_token = 0;
  if (carcour == 'i') {
    keyword = "input:";
    keyword_token = TK_INPUT;
  } else if (carcour == 'o') {
    keyword = "output:";
    keyword_token = TK_OUTPUT;
  } else if (carcour == 'l') {
    keyword = "local:";
    keyword_token = TK_LOCAL;
  }
  if (keyword != nullptr) {
    const char* expected = keyword;
    // Characters are kept in word while they match, so a failed match loses nothing: "index"
    // matches "in", then the loop below adds "dex" and the whole is a name.
    while (*expected != '\0' && carcour == *expected) {
      put_carcour(word);
      ++expected;
    }
    if (*expected == '\0') return keyword_token;
  }
  while (carcour != EOF && !is_blank(carcour)) put_carcour(word);
  // token_value becomes the word's place in sig_table, from which parse_sig fetches the text.
  // Passing the word as an argument of "%s" keeps a '%' in it from being read as a format.
  token_value = sig_table.add("%s", word.c_str());
  return TK_NAME;
}

// A declaration is read by its tokens, wherever the lines break; the words
// that follow its number (the kind of signal and its variable, "single:3")
// are skipped up to the index that starts the next declaration.
OcSig* OcFile::parse_sig(int position) {
  // An oc2 declaration starts with a bare number, an oc5 one with a number and a colon. The caller
  // must already have that token in token.
  const int start = format == 1 ? TK_INT : TK_LABEL;
  int nature = 0;
  int number = -1;
  const char* name = "";
  if (token != start) Error("OcFile::parse_sig(): bad syntax");
  int index = token_value;
  // The converters use a signal's position and its index interchangeably.
  if (index != position) Error("OcFile::parse_sig(): bad syntax");
  token = read_sig_token();
  // A local signal has neither name nor number in the result: they stay "" and -1.
  if (token == TK_LOCAL && format == 2) {
    nature = 3;
  } else {
    if (token == TK_INPUT)
      nature = 1;
    else if (token == TK_OUTPUT)
      nature = 2;
    else
      Error("OcFile::parse_sig(): bad syntax");
    token = read_sig_token();
    if (token != TK_NAME) Error("OcFile::parse_sig(): bad syntax");
    name = sig_table[token_value];
    token = read_sig_token();
    if (token == TK_INT)
      number = token_value;
    else if (token == TK_DASH && format == 2)
      number = index;
    else
      Error("OcFile::parse_sig(): bad syntax");
  }
  // Words are skipped only when another declaration is due. After the last one there is no start
  // token to stop at, and the loop could swallow the keyword that the next search looks for.
  if (position + 1 < nb_signals) {
    // A number after a word ending in ':' ("single:", "bool:") is that
    // word's value, wherever the line broke between them (an oc5 index
    // "n:" never is).
    bool value_due = false;
    for (;;) {
      token = read_sig_token();
      if (token == TK_END || token == TK_LABEL || (token == start && !value_due)) break;
      if (token == TK_NAME) {
        const char* word = sig_table[token_value];
        size_t length = strlen(word);
        value_due = length > 0 && word[length - 1] == ':';
      } else {
        value_due = false;
      }
    }
  }
  return new OcSig(index, nature, name, number);
}

void OcFile::parse_signals() {
  token = read_sig_token();
  if (token != TK_INT) Error("OcFile::parse_signals: number of signal expected");
  nb_signals = token_value;
  // The count is only a claim: the table starts small and the array is sized
  // once the declarations have really been read.
  sig_table.init(nb_signals < 1 ? 1 : (nb_signals > 65536 ? 65536 : nb_signals));
  std::vector<OcSig*> read;
  // Puts the first declaration's start token in place. From then on each parse_sig leaves the next
  // one's start in token, so the loop reads nothing itself.
  if (nb_signals > 0) token = read_sig_token();
  for (int i = 0; i < nb_signals; ++i) read.push_back(parse_sig(i));
  // The extra slot keeps the array from being empty and stays null.
  signals = new OcSig*[read.size() + 1]();
  for (size_t i = 0; i < read.size(); ++i) {
    signals[i] = read[i];
    // The first signal of a number is the one found.
    sig_numbers_.emplace(read[i]->number, read[i]);
  }
}

// n is the number that actions and tests use, not the position in signals. The result is null when
// no signal has that number, as for an action that is no signal.
OcSig* OcFile::find_sig(int n) const {
  auto found = sig_numbers_.find(n);
  return found != sig_numbers_.end() ? found->second : nullptr;
}

void OcFile::init_dag_table() {
  dag_buckets = kDagTableSize;
  dag_stored = 0;
  dag_table = new OcDag*[dag_buckets]();
}

// Follows all five words at once and drops those that stop matching: "state:" and "startpoint:"
// both live through "sta", and the fourth letter decides. The character in carcour must be the
// word's first.
static int read_keyword(OcFile* reader) {
  static const char* const kWords[] = {"state:", "startpoint:", "sink:", "end:", "calls:"};
  static const int kTokens[] = {TK_STATE, TK_START, TK_SINK, TK_END, TK_CALLS};
  bool alive[5] = {true, true, true, true, true};
  std::string word;
  for (size_t length = 0;; ++length) {
    int c = reader->carcour;
    bool any = false;
    for (int k = 0; k < 5; ++k) {
      if (!alive[k]) continue;
      if (c != EOF && kWords[k][length] == c)
        any = true;
      else
        alive[k] = false;
    }
    // The character is added before the test for failure, so the message also shows the one that
    // matched nothing.
    if (c != EOF) reader->put_carcour(word);
    if (!any) Error("read_dag_token : unknown keyword '%s'", word.c_str());
    // Each word ends in its only ':', so none is the beginning of another and the first one
    // completed is the answer.
    for (int k = 0; k < 5; ++k)
      if (alive[k] && kWords[k][length + 1] == '\0') return kTokens[k];
  }
}

// The character after a number decides its kind: "3:" is a state, "4(" a test, and another number
// an action, except for the oc2 goto. token_value is set for the kinds that carry a number, so a
// caller must read it before the next call.
int read_dag_token(OcFile* reader) {
  IgnoreSpaces(reader);
  int c = reader->carcour;
  if (c == EOF) return TK_END;
  if (is_digit(c)) {
    int n = reader->read_int();
    IgnoreSpaces(reader);
    if (reader->carcour == ':') {
      reader->carcour = reader->next_char();
      reader->token_value = n;
      return TK_STATE;
    }
    if (reader->carcour == '(') {
      reader->carcour = reader->next_char();
      reader->token_value = n;
      return TK_IF;
    }
    // In oc2, "0 5" is one token, a goto to 5. The tests for ':' and '(' come first, so that "0:"
    // still opens state 0. In oc5 a bare 0 stays an action.
    if (n == 0 && reader->format == 1) {
      reader->token_value = reader->read_int();
      return TK_GOTO;
    }
    reader->token_value = n;
    return TK_ACT;
  }
  if (c == '<') {
    reader->carcour = reader->next_char();
    int n = reader->read_int();
    IgnoreSpaces(reader);
    if (reader->carcour != '>') return TK_NONE;
    reader->carcour = reader->next_char();
    reader->token_value = n;
    return TK_GOTO;
  }
  if (c == ')') {
    reader->carcour = reader->next_char();
    // A ")" followed by "(" ends a then-part and opens the else-part as one token; a ")" followed
    // by something else closes the test. Blanks between the two do not matter.
    IgnoreSpaces(reader);
    if (reader->carcour == '(') {
      reader->carcour = reader->next_char();
      return TK_ELSE;
    }
    return TK_FI;
  }
  if (c == 's' || c == 'e' || c == 'c') {
    int keyword = read_keyword(reader);
    // "end:" stands alone, while the other four keywords must be followed by an integer, so
    // "state: 4" gives the same token as "4:".
    if (keyword != TK_END) reader->token_value = reader->read_int();
    return keyword;
  }
  // The character is left in carcour, so calling again would return TK_NONE again; a caller has to
  // stop on it.
  return TK_NONE;
}

// The dag is read with an explicit stack, so its depth is bounded by memory
// only. Nodes are made in the order of the grammar: a node after its
// then-part, else-part and continuation.
OcDag* OcFile::parse_dag() {
  // An item whose node cannot be made yet, because its continuation or its parts are still to be
  // read.
  struct Pending {
    int kind;
    int value;
    int part;  // tests: 0 reading the then-part, 1 the else-part, 2 the continuation
    OcDag* high;
    OcDag* low;
  };
  std::vector<Pending> stack;
  for (;;) {
    // The items of the innermost open sequence; a test opens its then-part.
    while (token == TK_GOTO || token == TK_ACT || token == TK_IF) {
      // For "4(7 <1>)(<2>)" in oc5, this loop first stacks test 4, action 7 and goto 1, and stops
      // at the ")(".
      stack.push_back(Pending{token, token_value, 0, nullptr, nullptr});
      token = read_dag_token(this);
    }
    // That sequence ends: build it back to its test, which opens its next part.
    OcDag* result = nullptr;
    bool descend = false;
    while (!stack.empty() && !descend) {
      Pending& top = stack.back();
      if (top.kind == TK_GOTO || top.kind == TK_ACT) {
        // Popping runs from last to first, so result is the continuation of the item being made:
        // goto 1 is built with none, then action 7 in front of it.
        result = top.kind == TK_GOTO ? make_goto(top.value, result) : make_act(top.value, result);
        stack.pop_back();
      } else if (top.part == 0) {
        // An empty then-part leaves result null, and the null is stored as the branch. The token
        // must be TK_ELSE here, or the parentheses do not match.
        top.high = result;
        if (token != TK_ELSE) Error("%s::parse_dag: syntax error", reader_name);
        token = read_dag_token(this);
        top.part = 1;
        descend = true;
      } else if (top.part == 1) {
        top.low = result;
        if (token != TK_FI) Error("%s::parse_dag: syntax error", reader_name);
        token = read_dag_token(this);
        top.part = 2;
        descend = true;
      } else {
        // Both parts are stored and result now holds what followed the closing ")", so the test
        // can be made. In the example nothing follows, and test 4 gets a null continuation.
        result = make_test(top.value, top.high, top.low, result);
        stack.pop_back();
      }
    }
    // The stack is empty: result is the whole sequence, or null when there was no item. token
    // holds the first token after it, which the caller must check.
    if (!descend) return result;
  }
}

// The file must stand just after the automaton's keyword, with format set and the sharing table
// created, since the first node made already needs a bucket.
void OcFile::parse_automaton() {
  carcour = next_char();
  Verbose("Loading automaton ...\n");
  token = read_dag_token(this);
  if (format == 2) {
    // The state count is a bare number, which the lexer returns as TK_ACT.
    if (token != TK_ACT) Error("%s::parse_automaton : syntax error", reader_name);
    nb_states = token_value;
    // These entries may come in any order and may be absent; the first state's token ends them and
    // is handled by the state loop below.
    for (;;) {
      token = read_dag_token(this);
      if (token == TK_START)
        startpoint = token_value;
      else if (token == TK_SINK)
        sink = token_value;
      else if (token == TK_CALLS)
        nb_nodes = token_value;
      else if (token == TK_STATE)
        break;
      else
        Error("%s::parse_automaton : syntax error", reader_name);
    }
  }
  int start = format == 2 ? startpoint : 0;
  // Kept aside for the final check, where it is compared with the number of states really read.
  int declared = nb_states;
  OcState* list = nullptr;
  int position = 0;
  while (token == TK_STATE) {
    int number = token_value;
    // The states array is filled by position, so the numbers must follow it.
    if (number != position) Error("%s::parse_automaton : state %d out of order", reader_name, number);
    ++position;
    // parse_dag reads past the state, so its line is noted now for the error about a state without
    // code.
    int state_line = line;
    token = read_dag_token(this);
    Verbose("\rstate : %d    ", number);
    OcDag* dag = parse_dag();
    // A state without code is a cut or damaged file, not a smaller automaton.
    if (dag == nullptr) syntax_error(state_line);
    list = (new OcState(number, dag))->append(list);
  }
  // Only "end:" (or the end of the file) may close the states, and an oc5
  // file must give as many as it declares.
  if (token != TK_END || (format == 2 && position != declared)) syntax_error();
  define_states(list, start);
}

void OcFile::define_states(OcState* list, int start) {
  // Numbers were checked to run 0, 1, 2 and so on, and the list starts with the highest, so the
  // count is that number plus one: a first state 4 means 5 states.
  nb_states = list != nullptr ? list->number + 1 : 0;
  startpoint = start;
  state_list = list;
  Verbose("\r=> done : %d states   \n", nb_states);
}

// Returns the stored node equal to fresh, or stores fresh and returns it. The caller compares the
// two pointers and deletes fresh when it was not kept. The children of fresh must be shared nodes
// already, as equal compares them by address.
OcDag* OcFile::share_dag(OcDag* fresh) {
  // Counts only size hints; a huge "calls:" value must not overflow them.
  if (nb_nodes < INT_MAX) ++nb_nodes;
  // Counted before the search, so repeated nodes count too, unlike in dag_stored.
  if (fresh->seq() != nullptr) ++nb_continued;
  uint64_t bucket = fresh->hash(static_cast<uint64_t>(dag_buckets));
  for (OcDag* stored = dag_table[bucket]; stored != nullptr; stored = stored->bucket_link())
    if (fresh->equal(stored)) return stored;
  fresh->link(dag_table[bucket]);
  dag_table[bucket] = fresh;
  // Grows once there is more than one node per bucket on average: with the first size of 5041,
  // storing node 5042 makes the table 10083 long.
  if (++dag_stored > dag_buckets) grow_dag_table();
  return fresh;
}

// Chains stay short however many nodes a file has: the table doubles (an
// odd size, as the hashes of children are multiples of their alignment).
void OcFile::grow_dag_table() {
  int size = dag_buckets * 2 + 1;
  OcDag** table = new OcDag*[size]();
  for (int i = 0; i < dag_buckets; ++i) {
    OcDag* node = dag_table[i];
    while (node != nullptr) {
      // Taken before link overwrites it; otherwise the rest of the old chain would be lost.
      OcDag* next = node->bucket_link();
      // The bucket depends on the table's size, so each node is hashed again. Nodes are relinked,
      // not copied, so pointers to them held by parents and states stay good.
      uint64_t bucket = node->hash(static_cast<uint64_t>(size));
      node->link(table[bucket]);
      table[bucket] = node;
      node = next;
    }
  }
  delete[] dag_table;
  dag_table = table;
  dag_buckets = size;
}

OcDag* OcFile::make_goto(int dest, OcDag* seq) {
  OcGoto* fresh = new OcGoto(dest, seq);
  OcDag* shared = share_dag(fresh);
  // The node has no virtual destructor, so it is deleted through its exact type, OcGoto, and not
  // through OcDag.
  if (shared != fresh) delete fresh;
  return shared;
}

// seq has to come from a make_ method or be null; a private copy would make equal actions look
// different and end their sharing.
OcDag* OcFile::make_act(int act, OcDag* seq) {
  OcAct* fresh = new OcAct(act, seq);
  OcDag* shared = share_dag(fresh);
  if (shared != fresh) delete fresh;
  return shared;
}

// high, low and seq follow the same rule as the continuation of an action, and each may be null
// for an empty part.
OcDag* OcFile::make_test(int test, OcDag* high, OcDag* low, OcDag* seq) {
  OcTest* fresh = new OcTest(test, high, low, seq);
  OcDag* shared = share_dag(fresh);
  if (shared != fresh) delete fresh;
  return shared;
}

// ---------------------------------------------------------------- spare lexers

int OcFile::read_token() {
  static const char* const kWords[] = {"end:", "state:", "startpoint:", "sink:", "calls:"};
  static const int kTokens[] = {TK_END, TK_STATE, TK_START, TK_SINK, TK_CALLS};
  IgnoreSpaces(this);
  if (carcour == EOF) return TK_END;
  if (is_digit(carcour)) {
    token_value = read_int();
    return TK_INT;
  }
  if (carcour >= 'a' && carcour <= 'z') {
    std::string word;
    while (carcour >= 'a' && carcour <= 'z') put_carcour(word);
    // The colon is taken only when it follows the letters directly. Without it the word matches no
    // entry and is reported as unknown.
    if (carcour == ':') put_carcour(word);
    for (int k = 0; k < 5; ++k)
      if (word == kWords[k]) return kTokens[k];
    Error("OcFile::read_token : unknown keyword '%s'\n", word.c_str());
  }
  Error("OcFile::read_token : unknown char '%c'\n", carcour);
}

// Begins at carcour, so a character must have been loaded before the call. A kind without a case,
// such as TK_SINK, goes to default and prints nothing.
void OcFile::print_tokens() {
  for (;;) {
    int kind = read_dag_token(this);
    switch (kind) {
      case TK_END:
        return;
      case TK_INT:
        printf("TK_INT(%d)\n", token_value);
        break;
      case TK_START:
        printf("TK_START\n");
        break;
      case TK_CALLS:
        printf("TK_CALLS\n");
        break;
      case TK_STATE:
        printf("TK_STATE(%d)\n", token_value);
        break;
      case TK_GOTO:
        printf("TK_GOTO(%d)\n", token_value);
        break;
      case TK_ACT:
        printf("TK_ACT(%d)\n", token_value);
        break;
      case TK_IF:
        printf("TK_IF(%d)\n", token_value);
        break;
      case TK_ELSE:
        printf("TK_ELSE\n");
        break;
      case TK_FI:
        printf("TK_FI\n");
        break;
      case TK_NONE:
        // Not consumed: going on would print nothing for ever.
        fflush(stdout);
        syntax_error();
      default:
        break;
    }
  }
}

void OcFile::test_parse() {
  // Creates the table only when there is none, so that one already holding nodes is not replaced.
  if (dag_table == nullptr) init_dag_table();
  parse_automaton();
  exit(1);
}
