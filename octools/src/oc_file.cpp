#include "octools/oc_file.h"

#include <cctype>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "kettar/errors.h"
#include "kettar/pty_stream.h"

namespace {

// Deep enough for any automaton the compiler writes, shallow enough that the
// recursive parse and walk never exhaust the stack.
const int kMaxDagDepth = 10000;

bool is_blank(int c) { return c != -1 && isspace(static_cast<unsigned char>(c)); }
bool is_digit(int c) { return c >= '0' && c <= '9'; }

}  // namespace

// ---------------------------------------------------------------- dag nodes

void OcGoto::print_oc2(PtyStream* stream) const {
  stream->put(" 0 %d", dest_);
  if (seq() != nullptr) seq()->print_oc2(stream);
}

void OcGoto::print_oc5(PtyStream* stream) const {
  stream->put(" <%d>", dest_);
  if (seq() != nullptr) seq()->print_oc5(stream);
}

bool OcGoto::equal(const OcDag* other) const {
  const OcGoto* that = const_cast<OcDag*>(other)->as_goto();
  return that != nullptr && that->dest_ == dest_ && that->seq() == seq();
}

uint64_t OcGoto::hash(uint64_t size) const {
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
  return (address(seq()) / 4 + static_cast<uint64_t>(static_cast<int64_t>(act_))) % size;
}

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
      nb_continued(0) {
  file = fopen(file_name, "r");
  if (file == nullptr) {
    fprintf(stderr, "OcFile::OcFile: can't open '%s'\n", file_name);
    exit(1);
  }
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
  states = new OcState*[nb_states > 0 ? nb_states : 1]();
  int position = nb_states;
  for (OcState* state = state_list; state != nullptr; state = state->next) states[--position] = state;
}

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
      nb_continued(0) {}

int OcFile::get_char() {
  int c = fgetc(file);
  return c == EOF ? 0 : c;
}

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
  std::string word;
  while (c != 0 && !is_blank(c)) {
    word += static_cast<char>(c);
    c = get_char();
  }
  module_name = strdup(word.c_str());
}

void OcFile::find_signals() {
  if (!scan_for("signals:")) Error("OcFile::find_signals: bad format");
  carcour = fgetc(file);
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
  carcour = fgetc(file);
}

void IgnoreSpaces(OcFile* reader) {
  while (is_blank(reader->carcour)) reader->carcour = fgetc(reader->file);
  if (reader->carcour == '%') {
    do {
      reader->carcour = fgetc(reader->file);
    } while (reader->carcour != '%' && reader->carcour != EOF);
    if (reader->carcour == '%') reader->carcour = fgetc(reader->file);
    while (is_blank(reader->carcour)) reader->carcour = fgetc(reader->file);
  }
}

void NextLine(OcFile* reader) {
  while (reader->carcour != '\n' && reader->carcour != EOF) reader->carcour = fgetc(reader->file);
  if (reader->carcour == '\n') reader->carcour = fgetc(reader->file);
}

int OcFile::read_int() {
  IgnoreSpaces(this);
  if (!is_digit(carcour)) Error("%s::read_int : integer expected", reader_name);
  long value = 0;
  while (is_digit(carcour)) {
    // Saturates rather than overflowing on absurd numbers.
    if (value < INT_MAX) value = value * 10 + (carcour - '0');
    if (value > INT_MAX) value = INT_MAX;
    carcour = fgetc(file);
  }
  return static_cast<int>(value);
}

int OcFile::read_sig_token() {
  IgnoreSpaces(this);
  if (carcour == EOF) return TK_END;
  if (is_digit(carcour)) {
    token_value = read_int();
    IgnoreSpaces(this);
    if (carcour == ':') {
      carcour = fgetc(file);
      return TK_LABEL;
    }
    return TK_INT;
  }
  if (carcour == '-') {
    carcour = fgetc(file);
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
    while (*expected != '\0' && carcour == *expected) {
      put_carcour(word);
      ++expected;
    }
    if (*expected == '\0') return keyword_token;
  }
  while (carcour != EOF && !is_blank(carcour)) put_carcour(word);
  token_value = sig_table.add("%s", word.c_str());
  return TK_NAME;
}

OcSig* OcFile::parse_sig(int position) {
  int index = 0;
  int nature = 0;
  int number = -1;
  const char* name = "";
  token = read_sig_token();
  if (token != (format == 1 ? TK_INT : TK_LABEL)) Error("OcFile::parse_sig(): bad syntax");
  index = token_value;
  // The converters use a signal's position and its index interchangeably.
  if (index != position) Error("OcFile::parse_sig(): bad syntax");
  token = read_sig_token();
  if (token == TK_LOCAL && format == 2) {
    NextLine(this);
    return new OcSig(index, 3, name, -1);
  }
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
  NextLine(this);
  return new OcSig(index, nature, name, number);
}

void OcFile::parse_signals() {
  token = read_sig_token();
  if (token != TK_INT) Error("OcFile::parse_signals: number of signal expected");
  nb_signals = token_value;
  // The count is only a claim: the table starts small and the array is sized
  // once the lines have really been read.
  sig_table.init(nb_signals < 1 ? 1 : (nb_signals > 4096 ? 4096 : nb_signals));
  std::vector<OcSig*> read;
  for (int i = 0; i < nb_signals; ++i) read.push_back(parse_sig(i));
  signals = new OcSig*[read.size() + 1]();
  for (size_t i = 0; i < read.size(); ++i) signals[i] = read[i];
}

OcSig* OcFile::find_sig(int n) const {
  for (int i = 0; i < nb_signals; ++i)
    if (signals[i]->number == n) return signals[i];
  return nullptr;
}

void OcFile::init_dag_table() { dag_table = new OcDag*[kDagTableSize](); }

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
    if (c != EOF) reader->put_carcour(word);
    if (!any) Error("read_dag_token : unknown keyword '%s'", word.c_str());
    for (int k = 0; k < 5; ++k)
      if (alive[k] && kWords[k][length + 1] == '\0') return kTokens[k];
  }
}

int read_dag_token(OcFile* reader) {
  IgnoreSpaces(reader);
  int c = reader->carcour;
  if (c == EOF) return TK_END;
  if (is_digit(c)) {
    int n = reader->read_int();
    IgnoreSpaces(reader);
    if (reader->carcour == ':') {
      reader->carcour = fgetc(reader->file);
      reader->token_value = n;
      return TK_STATE;
    }
    if (reader->carcour == '(') {
      reader->carcour = fgetc(reader->file);
      reader->token_value = n;
      return TK_IF;
    }
    if (n == 0 && reader->format == 1) {
      reader->token_value = reader->read_int();
      return TK_GOTO;
    }
    reader->token_value = n;
    return TK_ACT;
  }
  if (c == '<') {
    reader->carcour = fgetc(reader->file);
    int n = reader->read_int();
    IgnoreSpaces(reader);
    if (reader->carcour != '>') return TK_NONE;
    reader->carcour = fgetc(reader->file);
    reader->token_value = n;
    return TK_GOTO;
  }
  if (c == ')') {
    reader->carcour = fgetc(reader->file);
    IgnoreSpaces(reader);
    if (reader->carcour == '(') {
      reader->carcour = fgetc(reader->file);
      return TK_ELSE;
    }
    return TK_FI;
  }
  if (c == 's' || c == 'e' || c == 'c') {
    int keyword = read_keyword(reader);
    if (keyword != TK_END) reader->token_value = reader->read_int();
    return keyword;
  }
  return TK_NONE;
}

static OcDag* parse_dag_at(OcFile* reader, int depth) {
  if (depth > kMaxDagDepth) Error("%s::parse_dag: dag too deep", reader->reader_name);
  int kind = reader->token;
  int value = reader->token_value;
  if (kind == TK_GOTO || kind == TK_ACT) {
    reader->token = read_dag_token(reader);
    OcDag* seq = parse_dag_at(reader, depth + 1);
    return kind == TK_GOTO ? reader->make_goto(value, seq) : reader->make_act(value, seq);
  }
  if (kind == TK_IF) {
    reader->token = read_dag_token(reader);
    OcDag* high = parse_dag_at(reader, depth + 1);
    if (reader->token != TK_ELSE) Error("%s::parse_dag: syntax error", reader->reader_name);
    reader->token = read_dag_token(reader);
    OcDag* low = parse_dag_at(reader, depth + 1);
    if (reader->token != TK_FI) Error("%s::parse_dag: syntax error", reader->reader_name);
    reader->token = read_dag_token(reader);
    OcDag* seq = parse_dag_at(reader, depth + 1);
    return reader->make_test(value, high, low, seq);
  }
  return nullptr;
}

OcDag* OcFile::parse_dag() { return parse_dag_at(this, 0); }

void OcFile::parse_automaton() {
  carcour = fgetc(file);
  Verbose("Loading automaton ...\n");
  token = read_dag_token(this);
  if (format == 2) {
    if (token != TK_ACT) Error("%s::parse_automaton : syntax error", reader_name);
    nb_states = token_value;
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
  OcState* list = nullptr;
  int position = 0;
  while (token == TK_STATE) {
    int number = token_value;
    // The states array is filled by position, so the numbers must follow it.
    if (number != position) Error("%s::parse_automaton : state %d out of order", reader_name, number);
    ++position;
    token = read_dag_token(this);
    Verbose("\rstate : %d    ", number);
    OcDag* dag = parse_dag();
    list = (new OcState(number, dag))->append(list);
  }
  define_states(list, start);
}

void OcFile::define_states(OcState* list, int start) {
  nb_states = list != nullptr ? list->number + 1 : 0;
  startpoint = start;
  state_list = list;
  Verbose("\r=> done : %d states   \n", nb_states);
}

OcDag* OcFile::share_dag(OcDag* fresh) {
  // Counts only size hints; a huge "calls:" value must not overflow them.
  if (nb_nodes < INT_MAX) ++nb_nodes;
  if (fresh->seq() != nullptr) ++nb_continued;
  uint64_t bucket = fresh->hash(kDagTableSize);
  for (OcDag* stored = dag_table[bucket]; stored != nullptr; stored = stored->bucket_link())
    if (fresh->equal(stored)) return stored;
  fresh->link(dag_table[bucket]);
  dag_table[bucket] = fresh;
  return fresh;
}

OcDag* OcFile::make_goto(int dest, OcDag* seq) {
  OcGoto* fresh = new OcGoto(dest, seq);
  OcDag* shared = share_dag(fresh);
  if (shared != fresh) delete fresh;
  return shared;
}

OcDag* OcFile::make_act(int act, OcDag* seq) {
  OcAct* fresh = new OcAct(act, seq);
  OcDag* shared = share_dag(fresh);
  if (shared != fresh) delete fresh;
  return shared;
}

OcDag* OcFile::make_test(int test, OcDag* high, OcDag* low, OcDag* seq) {
  OcTest* fresh = new OcTest(test, high, low, seq);
  OcDag* shared = share_dag(fresh);
  if (shared != fresh) delete fresh;
  return shared;
}
