// Runs the oc tools on generated automata of 10^3, 10^4 and 10^5 states and
// prints, per run, the wall time and the peak memory. Not run by CTest.
//
//   chain: a counter, state i going to i + 1 on "tick", the last one
//          emitting; every state is its own class, found one step further
//          in each round of the minimiser (its worst case).
//   ring:  the same with an emission every 100 states: 100 classes.
//
// usage: octools_bench [max-states]
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

void write_automaton(const std::string& path, int n, int period, bool oc5) {
  std::ofstream out(path);
  if (oc5) {
    out << "oc5:\nmodule: bench\n\nsignals: 2\n   0: input:tick - pure: bool:0\n   1: output:top - pure:\n"
           "end:\n\nstates: "
        << n << "\nstartpoint: 0\ncalls: " << 3 * n << "\n";
    for (int i = 0; i < n; ++i) {
      out << i << ": 0 (";
      if ((i + 1) % period == 0) out << " 1";
      out << " <" << (i + 1) % n << "> )( <" << i << "> )\n";
    }
    out << "end:\n\nendmodule:";
  } else {
    out << "oc2:\nmodule: bench\n\nsignals: 2\n   0 input:tick 1 pure: bool:0\n   1 output:top 2 pure:\n\n"
           "automaton:\n";
    for (int i = 0; i < n; ++i) {
      out << "state: " << i << "\n 1 (";
      if ((i + 1) % period == 0) out << " 2";
      out << " 0 " << (i + 1) % n << ")( 0 " << i << ")\n";
    }
    out << "\nend:\n";
  }
}

bool run(const std::vector<std::string>& words, double& seconds, long& peak_kb) {
  auto start = std::chrono::steady_clock::now();
  pid_t pid = fork();
  if (pid == 0) {
    int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    dup2(null, 2);
    std::vector<char*> argv;
    for (const std::string& w : words) argv.push_back(const_cast<char*>(w.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  struct rusage usage;
  wait4(pid, &status, 0, &usage);
  seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  peak_kb = usage.ru_maxrss;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  int max_states = argc > 1 ? std::atoi(argv[1]) : 100000;
  char tmpl[] = "/tmp/octools_bench_XXXXXX";
  if (mkdtemp(tmpl) == nullptr) {
    std::perror("mkdtemp");
    return 1;
  }
  std::string dir = tmpl;
  struct Tool {
    const char* label;
    std::vector<std::string> words;
  };
  const std::vector<Tool> tools = {
      {"tivask", {TIVASK_PATH}},           {"uldrem", {ULDREM_PATH}},
      {"vexlor", {VEXLOR_PATH}},           {"wendrak -1", {WENDRAK_PATH, "-1"}},
      {"wendrak -2", {WENDRAK_PATH, "-2"}}, {"wendrak -norm", {WENDRAK_PATH, "-1", "-norm"}},
  };
  std::printf("%-6s %-4s %8s  %-14s %10s %12s\n", "family", "oc", "states", "tool", "time", "peak memory");
  for (int n = 1000; n <= max_states; n *= 10) {
    for (int period : {n, 100}) {
      for (bool oc5 : {true, false}) {
        std::string input = dir + "/in.oc";
        write_automaton(input, n, period, oc5);
        for (const Tool& tool : tools) {
          if (oc5 && tool.words.size() > 2) continue;  // -norm is for oc2
          std::vector<std::string> words = tool.words;
          words.push_back(input);
          words.push_back("-o");
          words.push_back(dir + "/out");
          double seconds = 0;
          long peak = 0;
          bool ok = run(words, seconds, peak);
          std::printf("%-6s %-4s %8d  %-14s %8.3f s %9ld KB%s\n", period == n ? "chain" : "ring",
                      oc5 ? "oc5" : "oc2", n, tool.label, seconds, peak, ok ? "" : "  failed");
          std::fflush(stdout);
        }
      }
    }
  }
  std::system(("rm -rf " + dir).c_str());
  return 0;
}
