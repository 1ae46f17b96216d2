#include "octools/vexlor.h"

#include <strings.h>

#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "brannick/var_set.h"
#include "kettar/pty_stream.h"
#include "octools/transition_walk.h"

namespace {

bool is_plain_dot_id(const char* name) {
  static const char* const kKeywords[] = {"node", "edge", "graph", "digraph", "subgraph", "strict"};
  if (name[0] == '\0' || isdigit(static_cast<unsigned char>(name[0]))) return false;
  for (const char* c = name; *c != '\0'; ++c)
    if (!isalnum(static_cast<unsigned char>(*c)) && *c != '_') return false;
  for (const char* keyword : kKeywords)
    if (strcasecmp(name, keyword) == 0) return false;
  return true;
}

// A Graphviz string: '"' and '\\' escaped, a line break "\n" before each
// offset of breaks (increasing), and cut into concatenated parts
// ("..." + "...") below the longest string Graphviz reads (16384 bytes).
std::string dot_string(const char* text, const std::vector<size_t>& breaks = {}) {
  const size_t kPart = 16000;
  std::string quoted = "\"";
  size_t part = 0;
  auto next_break = breaks.begin();
  for (size_t i = 0; text[i] != '\0'; ++i) {
    char c = text[i];
    bool line_break = next_break != breaks.end() && *next_break == i;
    if (line_break) ++next_break;
    size_t width = (line_break ? 2 : 0) + (c == '"' || c == '\\' ? 2 : 1);
    if (part + width > kPart) {
      quoted += "\" + \"";
      part = 0;
    }
    if (line_break) quoted += "\\n";
    if (c == '"' || c == '\\') quoted += '\\';
    quoted += c;
    part += width;
  }
  quoted += '"';
  return quoted;
}

// dot places a label beside its edge as one box, and refuses a graph in
// which a box is some 65535 points wide: at 14 points a character at most,
// a line of 2000 characters stays well inside that.
const size_t kLabelLineWidth = 2000;

// Where a label passing kLabelLineWidth is broken: before the signal text
// that would carry its line past the width, never inside a signal's text,
// so a single text longer than the width keeps a line of its own.
std::vector<size_t> label_breaks(size_t length, const std::vector<size_t>& literal_starts) {
  std::vector<size_t> breaks;
  if (length <= kLabelLineWidth) return breaks;
  size_t line_start = 0;
  size_t last = 0;
  auto consider = [&](size_t place) {
    if (place - line_start > kLabelLineWidth && last > line_start) {
      breaks.push_back(last);
      line_start = last;
    }
    last = place;
  };
  for (size_t start : literal_starts) consider(start);
  consider(length);
  return breaks;
}

// Graphviz rejects a graph named by a keyword or by other text than an
// identifier, so such a module name is quoted; ordinary names stay bare.
std::string dot_graph_name(const char* name) {
  if (name == nullptr) return "";
  if (is_plain_dot_id(name)) return name;
  return dot_string(name);
}

}  // namespace

Vexlor::Vexlor(GravikArgs* args_in)
    : OcFile(args_in->infname()), args(args_in), nb_transitions(0), out_stream(nullptr) {
  build_dot();
}

void Vexlor::build_dot() {
  nb_transitions = 0;
  out_stream = new PtyStream(args->outfname(), 80, "");
  out_stream->put("digraph %s {\n", dot_graph_name(module_name).c_str());
  for (int i = 0; i < nb_states; ++i) build_dot_vertex(states[i]);
  out_stream->put("}");
  delete out_stream;
  out_stream = nullptr;
}

void Vexlor::build_dot_vertex(OcState* state) {
  out_stream->put("   \"%d\" [label=\"%d\"]\n", state->number, state->number);
  VarSet pos(nb_signals), neg(nb_signals), outs(nb_signals);
  build_dot_edges(state->number, state->dag, pos, neg, outs, nullptr);
}

void Vexlor::build_dot_edges(int source, OcDag* node, const VarSet& pos, const VarSet& neg,
                             const VarSet& outs, OcDagList* stack) {
  build_edges(this, source, node, pos, neg, outs, stack);
}

void Vexlor::add_dot_edge(int source, int target, const VarSet& pos, const VarSet& neg,
                          const VarSet& outs) {
  const char* label = args->build_label(nb_signals, signals, pos, neg, outs);
  ++nb_transitions;
  std::vector<size_t> breaks = label_breaks(strlen(label), args->label_mng->literal_starts());
  out_stream->put("   \"%d\" -> \"%d\" [label=%s, weight=3];\n", source, target,
                  dot_string(label, breaks).c_str());
}
