// Reactions per second of the interpreter on generated programs (see
// gen_bench.py), with the same inputs as their native C++ versions and the
// same checksum of the last step's outputs.
//
// usage: zorvik_bench [-min] [-steps N] FILE.ec...
//   -min    load through the minimiser, as Zorvik::init does (slow to load
//           for the largest programs); by default the network is only
//           normalised, which builds the same graph for these programs.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unordered_set>
#include <vector>

#include "kettar/symbol_table.h"
#include "zorvik/zorvik.h"

namespace {

// Mirrors bench_input of the generated native programs.
uint32_t bench_input(uint32_t step, uint32_t j) {
  uint32_t h = step * 2654435761u ^ (j + 1) * 40503u;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  return h;
}

class BenchZorvik : public Zorvik {
 public:
  int load(char const* file, int minimise) {
    if (NetInterface::init(file, new SymbolTable(), minimise ? 0 : 1, 0)) return 1;
    return init_exe();
  }

  // Items reachable from the outputs and assertions, their own items included.
  size_t count_items() const {
    std::unordered_set<EvalItem*> seen;
    std::vector<EvalItem*> stack;
    for (int i = 0; i < nb_output_items; ++i) stack.push_back(output_items[i]);
    for (int i = 0; i < nb_assert_items; ++i) stack.push_back(assert_items[i]);
    while (!stack.empty()) {
      EvalItem* it = stack.back();
      stack.pop_back();
      if (!seen.insert(it).second) continue;
      for (int k = 0; k < it->nb_operands(); ++k) stack.push_back(it->operand(k));
    }
    return seen.size();
  }

  void write_inputs(uint32_t step) {
    for (int j = 0; j < nb_input_items; ++j) {
      uint32_t h = bench_input(step, static_cast<uint32_t>(j));
      EvalItem* in = input_items[j];
      switch (in->type()) {
        case EI_BOOL:
          *in->bool_res() = (h >> 7) & 1;
          break;
        case EI_INT:
          *in->int_res() = static_cast<int>(h % 1000u - 500u);
          break;
        case EI_DOUBLE:
          *in->double_res() = (h % 1000u) / 8.0;
          break;
        case EI_EXTERN:
          break;
      }
    }
  }

  // One reaction as the drivers run it; 1 when an output or assertion fails.
  int react(uint32_t step) {
    write_inputs(step);
    init_step();
    int failed = 0;
    for (int i = 0; i < nb_assert_items; ++i) failed |= eval_assert(i) == ZORVIK_ASSERT_VIOLATED;
    for (int i = 0; i < nb_output_items; ++i) {
      int code = eval_output(i);
      failed |= code == ZORVIK_NIL || code == ZORVIK_DIV_BY_ZERO;
    }
    end_step();
    return failed;
  }

  uint64_t checksum() const {
    uint64_t sum = 0;
    for (int i = 0; i < nb_output_items; ++i) sum += static_cast<uint32_t>(output_items[i]->int_value());
    return sum;
  }
};

double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  int minimise = 0;
  long steps = 1000;
  std::vector<char const*> files;
  for (int k = 1; k < argc; ++k) {
    if (!strcmp(argv[k], "-min")) {
      minimise = 1;
    } else if (!strcmp(argv[k], "-steps") && k + 1 < argc) {
      steps = atol(argv[++k]);
    } else {
      files.push_back(argv[k]);
    }
  }
  if (files.empty() || steps < 1) {
    fprintf(stderr, "usage: %s [-min] [-steps N] FILE.ec...\n", argv[0]);
    return 1;
  }
  for (char const* file : files) {
    auto start = std::chrono::steady_clock::now();
    // Interpreters live until the process ends, never destroyed.
    static std::vector<BenchZorvik*>* keep = new std::vector<BenchZorvik*>;
    BenchZorvik* z = new BenchZorvik();
    keep->push_back(z);
    if (z->load(file, minimise)) {
      fprintf(stderr, "%s: cannot load\n", file);
      return 1;
    }
    double load = seconds_since(start);
    size_t items = z->count_items();
    int memories = z->memory_list() ? z->memory_list()->length() : 0;
    start = std::chrono::steady_clock::now();
    int failed = 0;
    for (long s = 1; s <= steps; ++s) failed |= z->react(static_cast<uint32_t>(s));
    double run = seconds_since(start);
    printf("zorvik %s: %zu items (%d memories), loaded in %.2f s; %ld reactions in %.3f s, "
           "%.1f reactions/s, %.3f ns/item/step, checksum %llu%s\n",
           file, items, memories, load, steps, run, steps / run, run * 1e9 / steps / items,
           static_cast<unsigned long long>(z->checksum()), failed ? " (some steps failed)" : "");
  }
  return 0;
}
