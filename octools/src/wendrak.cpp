/*
 * Reduces an oc2 or oc5 automaton to its classes of equivalent states and writes it back in the
 * same format. WendrakArgs settles the file names, then the Wendrak constructor does the whole
 * run: it copies the text before the automaton into header, parses, minimises with one of two
 * algorithms, and prints. Both algorithms leave the same result, class_of plus two symbol tables
 * in which class_codes entry k+1 names the node code of class k. The writers work from those
 * tables and not from the dags, so the tables must be filled before any printing.
 */
#include "octools/wendrak.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "kettar/errors.h"
#include "kettar/output_file.h"
#include "kettar/pty_stream.h"
#include "kettar/stack_room.h"
#include "octools/wendrak_refine.h"

Wendrak* CURRENT_WENDRAK = nullptr;

namespace {

const char* const kVersion = "1.0";

WendrakArgs* self(ArgsMng* args) { return static_cast<WendrakArgs*>(args); }
void on_help(ArgsMng* args, int) {
  self(args)->print_usage();
  fprintf(stderr, "(Version %s) recognized options :\n", kVersion);
  args->usage(0);
  exit(0);
}
void on_output(ArgsMng* args, int) { self(args)->treat_output_arg(); }
void on_input(ArgsMng* args, int) { self(args)->treat_input_arg(); }
void on_verbose(ArgsMng*, int) { set_verbose_mode(); }
void on_algo(ArgsMng* args, int algo) { self(args)->set_algo(algo); }
void on_norm(ArgsMng* args, int) { self(args)->set_norm(); }

const ArgToken kTable[] = {
    {0, 0, "-help", on_help, 0, ": display availables options"},
    {0, 1, "-o", on_output, 0, "<file> : define the output file"},
    {0, 1, "-v", on_verbose, 0, ": set verbose mode"},
    {0, 1, "-1", on_algo, 1, ": use algo no 1"},
    {0, 1, "-2", on_algo, 2, ": use algo no 2"},
    {0, 1, "-norm", on_norm, 0, ": normalize state's numbering"},
    {0, 0, nullptr, on_input, 0, nullptr},
};

bool ends_with_oc(const std::string& name) {
  return name.size() >= 3 && name.compare(name.size() - 3, 3, ".oc") == 0;
}

// Compares device and inode, so links and different spellings match. If either stat fails the
// answer is false, which lets an output that does not exist yet count as a different file.
bool same_file(const char* a, const char* b) {
  struct stat sa, sb;
  return stat(a, &sa) == 0 && stat(b, &sb) == 0 && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// The output, written whole once the automaton is minimised; write errors
// name the file.
class MinStream : public PtyStream {
 public:
  explicit MinStream(OutputFile* output) : PtyStream(output, 80, false) {}
};

// Expects a name ending in ".oc", because three characters are cut blindly: "a.oc" gives
// "a_min.oc". The constructor adds the suffix before calling it.
std::string min_name(const std::string& oc_name) {
  return oc_name.substr(0, oc_name.size() - 3) + "_min.oc";
}

}  // namespace

WendrakArgs::WendrakArgs(int argc, char** argv)
    : ArgsMng(kVersion), input_name(nullptr), output_name(nullptr), algo(1), norm(0) {
  parse(argc, argv, kTable);
  set_errors_tool_name(tool());
  if (input_name == nullptr) {
    print_usage();
    exit(1);
  }
  std::string input = input_name;
  if (!ends_with_oc(input)) input += ".oc";
  std::string output;
  if (output_name != nullptr) {
    output = output_name;
    if (!ends_with_oc(output)) output += ".oc";
    // The same file under another spelling (or through a link) is still the
    // input, which the output must not replace.
    if (output == input || same_file(output.c_str(), input.c_str())) output = min_name(output);
  } else {
    output = min_name(input);
  }
  // Until here the pointers refer to command line words. The final names live in local strings
  // that die on return, so they are duplicated.
  input_name = strdup(input.c_str());
  output_name = strdup(output.c_str());
}

void WendrakArgs::print_usage() const {
  fprintf(stderr, "(version %s) usage: %s [options] <oc file> | %s -help\n", kVersion, tool(), tool());
}

void WendrakArgs::treat_output_arg() {
  const char* word = next();
  // A word starting with '-' is taken for another option, so an output name cannot begin with a
  // dash.
  if (word == nullptr || word[0] == '-') Error("bad command : file name expected after '-o' option");
  output_name = const_cast<char*>(word);
}

void WendrakArgs::treat_input_arg() {
  const char* word = current();
  if (input_name != nullptr) Error("bad command : two input file names ? ('%s' and '%s')", input_name, word);
  input_name = const_cast<char*>(word);
}

// ---------------------------------------------------------------- run

Wendrak::Wendrak(WendrakArgs* args)
    : OcFile(args->infname(), "Wendrak"),
      nb_classes(0),
      output_name(args->outfname()),
      out_stream(nullptr),
      new_class_count(0),
      step(0),
      examined(0),
      code_capacity(1),
      numbered(0) {
  file = fopen(file_name, "r");
  if (file == nullptr) {
    fprintf(stderr, "Wendrak::Wendrak: can't open '%s'\n", file_name);
    exit(1);
  }
  // The input is read whole before the output is opened, and the output
  // replaces its target only once complete: no run can empty the input or
  // leave half a file.
  format = read_format_copy();
  if (format == 0) {
    fprintf(stderr, "Wendrak::Wendrak: bad input format file '%s'\n", file_name);
    exit(1);
  }
  // The copy runs up to and including this keyword, so the parser starts right after it, and so
  // does the text the writers add behind the header.
  const char* keyword = format == 1 ? "automaton:" : "states:";
  if (!copy_to(keyword)) {
    fprintf(stderr, "Wendrak::Wendrak: no '%s' in '%s'\n", keyword, file_name);
    exit(1);
  }
  CURRENT_WENDRAK = this;
  nb_states = 0;
  startpoint = 0;
  nb_nodes = 0;
  // A negative sink means that there is none, and print_oc5 then leaves its line out.
  sink = -1;
  init_dag_table();
  parse_automaton();
  if (nb_states == 0) Error("Wendrak::parse_automaton : no state");
  // print_oc5 uses both numbers as indexes into class_of, which has one entry per state.
  if (startpoint >= nb_states) Error("Wendrak::parse_automaton : no state %d", startpoint);
  if (sink >= nb_states) Error("Wendrak::parse_automaton : no state %d", sink);
  long long capacity = static_cast<long long>(nb_nodes) + nb_continued;
  code_capacity = capacity < 1 ? 1 : (capacity > 65536 ? 65536 : static_cast<int>(capacity));
  if (args->minim_algo() == 2)
    minimize_2();
  else
    minimize_1();
  OutputFile* target = new OutputFile;
  if (!target->open(output_name)) {
    fprintf(stderr, "Wendrak::Wendrak: can't open '%s'\n", output_name);
    exit(1);
  }
  out_stream = new MinStream(target);
  // The header goes out byte for byte ahead of the writers. The empty test matters because fwrite
  // returns 0 for a size of 0, which would look like a failure.
  if (!header.empty() && fwrite(header.data(), header.size(), 1, out_stream->file()) != 1)
    Error("can't write file '%s'", output_name);
  // Normalised numbering applies to oc2 alone; for oc5 input the option changes nothing here.
  if (format == 2)
    print_oc5();
  else if (args->norm_numbering())
    print_norm_oc2();
  else
    print_oc2();
  delete out_stream;
  out_stream = nullptr;
}

void Wendrak::put_char(int c) { header += static_cast<char>(c); }

// End of file is reported as 0, the value on which the scanning loops stop. Each character read
// also lands in header, so scanning and copying are one step.
int Wendrak::copy_get_char() {
  int c = next_char();
  if (c == EOF) return 0;
  put_char(c);
  return c;
}

// Returns 1 for "oc2", 2 for "oc5" and 0 if the file ends before either is found. These values are
// what the format field holds afterwards.
int Wendrak::read_format_copy() {
  int c = copy_get_char();
  while (c != 0) {
    if (c != 'o') {
      c = copy_get_char();
      continue;
    }
    c = copy_get_char();
    if (c != 'c') {
      c = copy_get_char();
      continue;
    }
    c = copy_get_char();
    if (c == '2') return 1;
    if (c == '5') return 2;
    c = copy_get_char();
  }
  return 0;
}

bool Wendrak::copy_to(const char* keyword) {
  for (;;) {
    int c = copy_get_char();
    if (c == 0) return false;
    if (c != keyword[0]) continue;
    const char* rest = keyword + 1;
    while (*rest != '\0') {
      c = copy_get_char();
      if (c != *rest) break;
      ++rest;
    }
    // The end of the keyword is tested before the end of file: if the file stops inside the
    // keyword, rest still points at a character and c is 0.
    if (*rest == '\0') return true;
    if (c == 0) return false;
  }
}

// ---------------------------------------------------------------- codes

int read_code_int(const char*& cursor) {
  // Leaves the cursor on the first non-digit, normally the ':' that callers step over themselves.
  // Text without a digit gives 0.
  int value = 0;
  while (*cursor >= '0' && *cursor <= '9') value = value * 10 + (*cursor++ - '0');
  return value;
}

// Gives the code of x followed by y, where 0 stands for an empty sequence. Sequences are kept
// nested to the right so that equal ones get equal codes however they were grouped: if x is ";3:4"
// and y is 5, the result is the code of 3 followed by the code of ";4:5". Hence the left part of a
// stored ';' entry is not itself a sequence.
int Wendrak::seq_code(int x, int y) {
  check_stack_room();
  if (x == 0) return y;
  const char* text = (*node_codes)[x];
  if (text[0] == ';') {
    const char* cursor = text + 1;
    int i = read_code_int(cursor);
    ++cursor;
    int j = read_code_int(cursor);
    return seq_code(i, seq_code(j, y));
  }
  return node_codes->add("%c%d%c%d", ';', x, ':', y);
}

// Builds a number for a dag from the bottom up, by entering a short text for each node in
// node_codes; equal texts share a number. Gotos are coded by target class rather than target
// state, so states that differ only in equivalent targets get the same code.
int Wendrak::class_code(OcDag* node) {
  check_stack_room();
  if (node == nullptr) return 0;
  // A node reached by several paths is coded once per step. The stored code is meaningful only for
  // the current tables and class_of, so step must change before coding under new ones.
  if (node->stamp == step) return node->code;
  int result = 0;
  if (OcGoto* jump = node->as_goto()) {
    if (jump->dest() < 0 || jump->dest() >= nb_states)
      Error("Wendrak::class_code : goto to unknown state %d", jump->dest());
    result = node_codes->add("%c%d", '>', class_of[jump->dest()]);
  } else if (OcAct* act = node->as_act()) {
    int c = class_code(act->seq());
    int d = node_codes->add("%c%d", '=', act->act());
    // The rest of the sequence was coded first, but the action stands in front of it.
    result = c == 0 ? d : seq_code(d, c);
  } else if (OcTest* test = node->as_test()) {
    int c = class_code(test->seq());
    int h = class_code(test->high());
    int l = class_code(test->low());
    // A test whose branches have the same code decides nothing and is replaced by that branch.
    // Otherwise test 7 with branches 3 and 4 becomes "?7:3:4".
    result = h == l ? h : node_codes->add("%c%d%c%d%c%d", '?', test->test(), ':', h, ':', l);
    // What follows the test is appended to both outcomes at once. If both branches were empty,
    // result is 0 and seq_code returns c unchanged.
    if (c != 0) result = seq_code(result, c);
  }
  node->stamp = step;
  node->code = result;
  return result;
}

int Wendrak::state_class(OcState* state) {
  int index = class_codes->add("%d", class_code(state->dag));
  // Indexes start at 1 and grow by one per new text, so an index above the count marks a class not
  // seen before.
  if (index > new_class_count) ++new_class_count;
  return index - 1;
}

// Sized for the states coded with them: a split codes one class only.
void Wendrak::new_tables(int states) {
  // Takes the share of the capacity that matches the states to code: capacity 1000 with 50 of 200
  // states gives 250, and small results are raised to 64. Replacing the tables drops all earlier
  // codes.
  long long codes = static_cast<long long>(code_capacity) * states / (nb_states > 0 ? nb_states : 1);
  class_codes.reset(new SymbolTable(states));
  node_codes.reset(new SymbolTable(static_cast<int>(codes < 64 ? 64 : codes)));
}

void Wendrak::minimize_1() {
  states = new OcState*[nb_states]();
  int position = nb_states;
  // The list is copied from its head into the array from the end backwards. The position must
  // equal the state's number, since class_of is filled by position below and read by goto target
  // in class_code.
  for (OcState* state = state_list; state != nullptr; state = state->next) states[--position] = state;
  Verbose("Minimizing (algo no 1) ...\n");
  // The rounds give the classes; they are numbered in the order of their
  // first state, and the codes are made once under that numbering.
  ClassRefiner refiner(this);
  std::vector<int> ids;
  step = refiner.refine_by_rounds(ids);
  std::vector<int> number(nb_states, -1);
  class_of.assign(nb_states, 0);
  nb_classes = 0;
  for (int s = 0; s < nb_states; ++s) {
    // Ids 5, 2, 5 become classes 0, 1, 0. Coding the states in this same order below makes
    // class_codes entry k+1 belong to class k, which class_code_text relies on.
    if (number[ids[s]] < 0) number[ids[s]] = nb_classes++;
    class_of[s] = number[ids[s]];
  }
  new_tables(nb_states);
  new_class_count = 0;
  for (int s = 0; s < nb_states; ++s) state_class(states[s]);
  Verbose("\r=> done : %d => %d  (%d steps)                            \n", nb_states, nb_classes, step);
}

int Wendrak::split(int k) {
  int size = refiner->class_size(k);
  examined += size;
  return refiner->split(k, nb_classes, class_of);
}

// Starts with all states in class 0 and splits until a whole pass changes nothing. A class is
// tried again until split returns 0, and only then does k move on. There cannot be more classes
// than states, so the splitting ends.
void Wendrak::minimize_2() {
  refiner.reset(new ClassRefiner(this));
  refiner->start_splits();
  class_of.assign(nb_states, 0);
  nb_classes = 1;
  examined = 0;
  step = 0;
  int pass = 1;
  Verbose("Minimizing (algo no 2) ...\n");
  int k = 0;
  bool changed = false;
  while (k < nb_classes) {
    Verbose("\rsteps %5d classes : %5d (state : %5d)    ", pass, nb_classes, examined);
    ++step;
    int n = split(k);
    if (n > 0) {
      nb_classes += n;
      changed = true;
    } else {
      ++k;
      // Splitting a later class can separate states of an earlier one whose gotos lead into it, so
      // a pass that changed something is followed by another from class 0. The loop ends when k
      // passes the last class with changed still false.
      if (k >= nb_classes && changed) {
        examined = 0;
        changed = false;
        k = 0;
        ++pass;
      }
    }
  }
  Verbose("\r=> done : %d => %d (%d steps)                             \n", nb_states, nb_classes, pass);
  refiner->lists_of(class_lists);
  class_lists.resize(static_cast<size_t>(nb_states));
  new_tables(nb_classes);
  // A fresh step keeps class_code from taking a stamp left under the previous value as a valid
  // code.
  ++step;
  new_class_count = 0;
  // The first member can speak for its class because the members are equivalent by now. Going
  // through the classes in order puts class c at class_codes entry c+1.
  for (int c = 0; c < nb_classes; ++c) state_class(class_lists[c][0]);
}

void Wendrak::check_lost_states() {
  std::vector<bool> found(static_cast<size_t>(nb_states), false);
  for (int c = 0; c < nb_classes && c < static_cast<int>(class_lists.size()); ++c)
    for (OcState* state : class_lists[c])
      if (state->number >= 0 && state->number < nb_states) found[state->number] = true;
  int lost = 0;
  for (int s = 0; s < nb_states; ++s) {
    if (found[s]) continue;
    printf("state %4d lost\n", s);
    ++lost;
  }
  printf("total lost : %4d\n", lost);
  fflush(stdout);
  if (lost > 0) Error("computation aborted...");
}

// ---------------------------------------------------------------- writers

int Wendrak::class_code_text(int k) const {
  // The entry is the node code written in decimal, possibly 0 for a state with an empty dag.
  const char* text = (*class_codes)[k + 1];
  return read_code_int(text);
}

// An explicit stack in place of recursion: a state's code nests as deep as
// the state has actions. Each piece is a code still to write or, when its
// code is 0, a closing text.
int Wendrak::print_dag_code(PtyStream* stream, int code, bool renumber) {
  struct Piece {
    int code;
    const char* text;
  };
  std::vector<Piece> todo{{code, nullptr}};
  int count = 0;
  while (!todo.empty()) {
    Piece piece = todo.back();
    todo.pop_back();
    if (piece.text != nullptr) {
      stream->put("%s", piece.text);
      continue;
    }
    // Code 0 is an empty sequence or branch, so a test without a low part still gets its empty
    // "()".
    if (piece.code == 0) continue;
    const char* text = (*node_codes)[piece.code];
    const char* cursor = text + 1;
    switch (text[0]) {
      case ';': {
        int x = read_code_int(cursor);
        ++cursor;
        int y = read_code_int(cursor);
        // The last piece pushed is written first, so y goes in before x, and the test case below
        // pushes its pieces in reverse as well.
        todo.push_back({y, nullptr});
        todo.push_back({x, nullptr});
        break;
      }
      case '=':
        stream->put(" %s", cursor);
        ++count;
        break;
      case '>':
        if (renumber)
          stream->put(" 0 %d", number_class(read_code_int(cursor)));
        else
          stream->put(format == 1 ? " 0 %s" : " <%s>", cursor);
        ++count;
        break;
      case '?': {
        int t = read_code_int(cursor);
        ++cursor;
        int h = read_code_int(cursor);
        ++cursor;
        int l = read_code_int(cursor);
        stream->put(" %d (", t);
        ++count;
        todo.push_back({0, ")"});
        todo.push_back({l, nullptr});
        todo.push_back({0, ")("});
        todo.push_back({h, nullptr});
        break;
      }
      default:
        fputs("Wendrak::print_dag_code : bad case", stderr);
        exit(1);
    }
  }
  return count;
}

// Gives class c its new number, the next free one when it is first met. Both arrays store values
// plus one so that 0 can mean unassigned: class 4 met with numbered at 1 sets old_to_new[4] to 2
// and new_to_old[1] to 5, and returns 1.
int Wendrak::number_class(int c) {
  if (old_to_new[c] == 0) {
    old_to_new[c] = numbered + 1;
    new_to_old[numbered] = c + 1;
    ++numbered;
  }
  return old_to_new[c] - 1;
}

void Wendrak::print_oc2() {
  out_stream->put("\n\n");
  for (int k = 0; k < nb_classes; ++k) {
    out_stream->put("state: %d\n", k);
    print_dag_code(out_stream, class_code_text(k));
    out_stream->put("\n");
  }
  out_stream->put("\nend:\n");
}

// Numbers the classes in the order in which gotos to them are printed, beginning with class 0 as
// state 0. Printing state s may assign numbers above s, which later turns of the loop then look
// up.
void Wendrak::print_norm_oc2() {
  out_stream->put("\n\n");
  new_to_old.assign(nb_classes, 0);
  old_to_new.assign(nb_classes, 0);
  new_to_old[0] = 1;
  old_to_new[0] = 1;
  numbered = 1;
  int first_unreached = -1;
  for (int s = 0; s < nb_classes; ++s) {
    out_stream->put("state: %d\n", s);
    // No state printed so far leads to a further class, so the lowest class without a number takes
    // s. One must exist, since just s of the nb_classes classes are numbered at this point. States
    // numbered from here on are reached, if at all, from such leftovers, which is what the warning
    // reports.
    if (new_to_old[s] == 0) {
      if (first_unreached < 0) first_unreached = s;
      int i = 0;
      while (old_to_new[i] != 0) ++i;
      new_to_old[s] = i + 1;
      old_to_new[i] = s + 1;
      ++numbered;
    }
    print_dag_code(out_stream, class_code_text(new_to_old[s] - 1), true);
    out_stream->put("\n");
  }
  if (first_unreached >= 0) Warning("all states >= %d are unreachable", first_unreached);
  out_stream->put("\nend:\n");
}

void Wendrak::print_oc5() {
  // An anonymous temporary holds the states until their call count is known.
  TmpPtyStream* states_stream = new TmpPtyStream(80, "");
  int calls = 0;
  for (int k = 0; k < nb_classes; ++k) {
    states_stream->put("%d:\n", k);
    calls += print_dag_code(states_stream, class_code_text(k));
    states_stream->put("\n");
  }
  states_stream->put("end:\n\nendmodule:\n");
  // The header already ends with "states:", so the count comes directly behind it.
  out_stream->put("%d\n", nb_classes);
  // The input's state numbers no longer apply, so the start state and the sink are written as
  // their classes.
  out_stream->put("startpoint: %d\n", class_of[startpoint]);
  if (sink >= 0) out_stream->put("sink: %d\n", class_of[sink]);
  out_stream->put("calls: %d\n", calls);
  out_stream->put(states_stream);
  delete states_stream;
}
