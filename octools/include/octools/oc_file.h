// Reader of the oc automata written by the compiler (versions 2 and 5), and
// the shared dag nodes of their states.
#ifndef OCTOOLS_OC_FILE_H
#define OCTOOLS_OC_FILE_H

#include <cstdint>
#include <cstdio>
#include <string>
#include <unordered_map>

#include "kettar/symbol_table.h"

class PtyStream;
class OcGoto;
class OcAct;
class OcTest;

enum OcToken {
  TK_NONE = 0,
  TK_INT = 1,
  TK_START = 2,
  TK_SINK = 3,
  TK_CALLS = 4,
  TK_STATE = 5,
  TK_GOTO = 6,
  TK_ACT = 7,
  TK_IF = 8,
  TK_ELSE = 9,
  TK_FI = 10,
  TK_END = 11,
  TK_DASH = 12,
  TK_INPUT = 13,
  TK_OUTPUT = 14,
  TK_LOCAL = 15,
  TK_LABEL = 16,
  TK_NAME = 17
};

class OcDag {
 public:
  explicit OcDag(OcDag* seq) : stamp(0), code(0), bucket_link_(nullptr), seq_(seq) {}
  virtual void print_oc2(PtyStream* stream) const { (void)stream; }
  virtual void print_oc5(PtyStream* stream) const { (void)stream; }
  virtual OcGoto* as_goto() { return nullptr; }
  virtual OcAct* as_act() { return nullptr; }
  virtual OcTest* as_test() { return nullptr; }
  virtual bool equal(const OcDag* other) const { (void)other; return false; }
  virtual uint64_t hash(uint64_t size) const { (void)size; return 4294967295u; }

  OcDag* seq() const { return seq_; }
  OcDag* bucket_link() const { return bucket_link_; }
  void link(OcDag* next) { bucket_link_ = next; }

  // The minimiser's cache: code computed in step stamp (0: never).
  int stamp;
  int code;

 protected:
  // Nodes are shared and never freed, so there is no virtual destructor to call.
  ~OcDag() = default;
  static uint64_t address(const OcDag* node) { return reinterpret_cast<uintptr_t>(node); }

 private:
  OcDag* bucket_link_;
  OcDag* seq_;
};

class OcGoto final : public OcDag {
 public:
  OcGoto(int dest, OcDag* seq) : OcDag(seq), dest_(dest) {}
  void print_oc2(PtyStream* stream) const override;
  void print_oc5(PtyStream* stream) const override;
  OcGoto* as_goto() override { return this; }
  bool equal(const OcDag* other) const override;
  uint64_t hash(uint64_t size) const override;
  int dest() const { return dest_; }

 private:
  int dest_;
};

class OcAct final : public OcDag {
 public:
  OcAct(int act, OcDag* seq) : OcDag(seq), act_(act) {}
  void print_oc2(PtyStream* stream) const override;
  void print_oc5(PtyStream* stream) const override;
  OcAct* as_act() override { return this; }
  bool equal(const OcDag* other) const override;
  uint64_t hash(uint64_t size) const override;
  int act() const { return act_; }

 private:
  int act_;
};

class OcTest final : public OcDag {
 public:
  OcTest(int test, OcDag* high, OcDag* low, OcDag* seq) : OcDag(seq), test_(test), high_(high), low_(low) {}
  void print_oc2(PtyStream* stream) const override;
  void print_oc5(PtyStream* stream) const override;
  OcTest* as_test() override { return this; }
  bool equal(const OcDag* other) const override;
  uint64_t hash(uint64_t size) const override;
  int test() const { return test_; }
  OcDag* high() const { return high_; }
  OcDag* low() const { return low_; }

 private:
  int test_;
  OcDag* high_;
  OcDag* low_;
};

// One cell of the walk's continuation stack.
class OcDagList {
 public:
  OcDagList(OcDag* head, OcDagList* tail) : head_(head), tail_(tail) {}
  OcDag* head() const { return head_; }
  OcDagList* tail() const { return tail_; }

 private:
  OcDag* head_;
  OcDagList* tail_;
};

class OcSig {
 public:
  OcSig(int index, int nature, const char* name, int number)
      : index_(index), nature(nature), name_(name), number(number) {}
  int sig_index() const { return index_; }
  const char* sig_name() const { return name_; }
  bool is_input() const { return nature == 1; }
  bool is_output() const { return nature == 2; }
  bool is_hiden() const { return nature == 3; }

 private:
  int index_;

 public:
  int nature;

 private:
  const char* name_;

 public:
  int number;
};

class OcState {
 public:
  OcState(int number, OcDag* dag) : number(number), dag(dag), next(nullptr) {}
  // Links this state in front of list and answers the new list.
  OcState* append(OcState* list) {
    next = list;
    return this;
  }
  int number;
  OcDag* dag;
  OcState* next;
};

class OcFile {
 public:
  explicit OcFile(const char* file_name);
  OcFile(const OcFile&) = delete;
  OcFile& operator=(const OcFile&) = delete;

  OcSig* find_sig(int n) const;

 protected:
  // For the minimiser, which opens and scans the file itself and then reads
  // only the automaton; reader_name prefixes the reader's messages.
  explicit OcFile(const char* name, const char* reader_name);

 public:
  // The first size of the sharing table; it grows with the nodes stored.
  static const int kDagTableSize = 5041;

  const char* file_name;
  FILE* file;
  int format;
  char* module_name;
  int carcour;
  SymbolTable sig_table;
  int token;
  int token_value;
  int nb_signals;
  OcSig** signals;
  int nb_states;
  int startpoint;
  int sink;
  int nb_nodes;
  OcState* state_list;
  OcState** states;
  OcDag** dag_table;
  const char* reader_name;
  int nb_continued;  // nodes read that have a continuation
  int dag_buckets;   // size of dag_table
  int dag_stored;    // distinct nodes in dag_table
  int line;          // line of carcour, for syntax errors

  // The next character of the file (EOF at its end), counting lines.
  int next_char();
  // Ends the run: "<reader>::parse_automaton : syntax error in '<file>'
  // line <n>", at the current line or the one given.
  [[noreturn]] void syntax_error(int at = 0);

  // A keyword lexer for any section: "end:", "state:", "startpoint:",
  // "sink:" and "calls:", integers as TK_INT.
  int read_token();
  // Prints the automaton tokens from the current character up to the end.
  void print_tokens();
  // Reads the automaton and ends the run with status 1.
  [[noreturn]] void test_parse();

  // Internal steps, public for the lexer and for tests.
  int read_format();
  void read_module_name();
  void find_signals();
  void parse_signals();
  OcSig* parse_sig(int position);
  void find_oc2_automaton();
  void find_states();
  void init_dag_table();
  void parse_automaton();
  OcDag* parse_dag();
  void define_states(OcState* list, int start);
  int read_sig_token();
  int read_int();
  void put_carcour(std::string& word);
  int get_char();
  OcDag* make_goto(int dest, OcDag* seq);
  OcDag* make_act(int act, OcDag* seq);
  OcDag* make_test(int test, OcDag* high, OcDag* low, OcDag* seq);
  OcDag* share_dag(OcDag* fresh);

 private:
  bool scan_for(const char* keyword, int first = 0);
  void grow_dag_table();
  bool after_newline_;
  std::unordered_map<int, OcSig*> sig_numbers_;
};

int read_dag_token(OcFile* reader);
void IgnoreSpaces(OcFile* reader);
void NextLine(OcFile* reader);

#endif
