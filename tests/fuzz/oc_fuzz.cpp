// Fuzz target: the oc reader on the input, the converters' transition walk
// over every state with the labels of the three formats, and the
// minimiser's reading and both algorithms. The walk of a dag can have
// exponentially many paths, so a run stops (as a designed end) after a
// bounded number of edges.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "brannick/var_set.h"
#include "fuzz_run.h"
#include "octools/label_mng.h"
#include "octools/oc_file.h"
#include "octools/transition_walk.h"
#include "octools/wendrak.h"

namespace {

// The tools take a path ending in ".oc": the input goes to one file of a
// private directory, rewritten for each run and removed at the end.
std::string work_dir;
std::string input_path;
std::string output_path;

void remove_work_dir() {
  unlink(input_path.c_str());
  unlink(output_path.c_str());
  rmdir(work_dir.c_str());
}

void write_input(std::uint8_t const* data, std::size_t size) {
  if (work_dir.empty()) {
    char const* dir = std::getenv("TMPDIR");
    std::string pattern = std::string(dir && *dir ? dir : "/tmp") + "/oc_fuzz.XXXXXX";
    if (mkdtemp(&pattern[0]) == nullptr) {
      std::perror("oc_fuzz: mkdtemp");
      std::abort();
    }
    work_dir = pattern;
    input_path = work_dir + "/in.oc";
    output_path = work_dir + "/out.oc";
    std::atexit(remove_work_dir);
  }
  FILE* file = std::fopen(input_path.c_str(), "wb");
  if (file == nullptr || (size > 0 && std::fwrite(data, size, 1, file) != 1) || std::fclose(file) != 0)
    std::abort();
}

class FuzzWalk : public OcFile {
 public:
  explicit FuzzWalk(const char* name) : OcFile(name) {}
  int target_vertex(int dest) const { return dest; }
  void edge_sink(int, int, const VarSet& pos, const VarSet& neg, const VarSet& outs) {
    if (++edges > 20000) std::exit(1);
    labels.set_default_fmt();
    length += std::string(labels.mklabel(nb_signals, signals, pos, neg, outs)).size();
    labels.set_bool_func_fmt();
    length += std::string(labels.mklabel(nb_signals, signals, pos, neg, outs)).size();
    labels.set_aut_fmt();
    length += std::string(labels.mklabel(nb_signals, signals, pos, neg, outs)).size();
  }
  static const char* walk_name() { return "oc_fuzz"; }

  long edges = 0;
  std::size_t length = 0;
  LabelMng labels;
};

void read_walk(std::uint8_t const*, std::size_t) {
  FuzzWalk* walk = new FuzzWalk(input_path.c_str());
  for (int i = 0; i < walk->nb_states; ++i) {
    VarSet pos(walk->nb_signals), neg(walk->nb_signals), outs(walk->nb_signals);
    build_edges(walk, walk->states[i]->number, walk->states[i]->dag, pos, neg, outs, nullptr);
  }
  if (walk->length == 1) std::fputc('\0', stderr);  // keeps the labels from being optimised away
}

void minimise(char const* algo) {
  char const* argv[] = {"wendrak", algo, "-norm", input_path.c_str(), "-o", output_path.c_str(), nullptr};
  WendrakArgs* args = new WendrakArgs(6, const_cast<char**>(argv));
  new Wendrak(args);
}

void minimise_1(std::uint8_t const*, std::size_t) { minimise("-1"); }
void minimise_2(std::uint8_t const*, std::size_t) { minimise("-2"); }

}  // namespace

int oc_fuzz_one(std::uint8_t const* data, std::size_t size) {
  write_input(data, size);
  fuzz_run(read_walk, data, size);
  fuzz_run(minimise_1, data, size);
  fuzz_run(minimise_2, data, size);
  return 0;
}
