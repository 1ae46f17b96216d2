// Times the road of a program through the network library (read,
// normalise and minimise, control analysis) on generated programs: mixed
// equations of 10^3, 10^4 and 10^5 lines and long shift registers. Each
// program runs in a child process so that its peak memory is its own.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "kettar/symbol_table.h"
#include "tarvex/ec_parse.h"
#include "tarvex/net_interface.h"
#include "tarvex/norm_net.h"

extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

namespace {

// Equations of four shapes that refer back to earlier ones, so that the
// network is one long dependent chain with many bisimilar pieces.
void write_mixed(FILE* f, int n) {
  fprintf(f, "node mixed(a: int; b: int; c: bool) returns (o: int; ok: bool);\nvar");
  for (int i = 1; i <= n; i++) fprintf(f, "%s x%d: int", i == 1 ? "" : ";", i);
  fprintf(f, ";\nlet\n  x1 = a;\n");
  for (int i = 2; i <= n; i++) {
    switch (i % 4) {
      case 0: fprintf(f, "  x%d = x%d + a;\n", i, i - 1); break;
      case 1: fprintf(f, "  x%d = if c then x%d else pre x%d;\n", i, i - 1, i - 2); break;
      case 2: fprintf(f, "  x%d = (a + b) * %d;\n", i, i % 13); break;
      default: fprintf(f, "  x%d = 0 -> pre x%d + x%d;\n", i, i - 1, i - 2); break;
    }
  }
  fprintf(f, "  o = x%d;\n  ok = x%d > 0;\ntel\n", n, n);
}

void write_shift(FILE* f, int n) {
  fprintf(f, "node shift(i: bool) returns (o: bool);\nvar");
  for (int k = 1; k <= n; k++) fprintf(f, "%s s%d: bool", k == 1 ? "" : ";", k);
  fprintf(f, ";\nlet\n  s1 = pre i;\n");
  for (int k = 2; k <= n; k++) fprintf(f, "  s%d = pre s%d;\n", k, k - 1);
  fprintf(f, "  o = s%d;\ntel\n", n);
}

double seconds_since(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

int run_one(char const* kind, int n) {
  char path[] = "/tmp/bench_tarvex_XXXXXX";
  int fd = mkstemp(path);
  if (fd < 0) {
    perror("mkstemp");
    return 1;
  }
  FILE* f = fdopen(fd, "w");
  if (!strcmp(kind, "shift"))
    write_shift(f, n);
  else
    write_mixed(f, n);
  fclose(f);

  auto t0 = std::chrono::steady_clock::now();
  SymbolTable* symbols = new SymbolTable;
  NormNet* net = new NormNet(symbols, MINIMIZE, 0);
  if (EcParse(net, symbols, path) != 0) {
    unlink(path);
    return 1;
  }
  unlink(path);
  double t_read = seconds_since(t0);
  auto t1 = std::chrono::steady_clock::now();
  net->normalise();
  double t_norm = seconds_since(t1);
  auto t2 = std::chrono::steady_clock::now();
  net->minimize();
  double t_min = seconds_since(t2);
  int classes = net->nb_classes();
  int norm_exps = net->nb_norm_exps();

  // The whole road of the interpreter and the translators, controls included.
  char path2[] = "/tmp/bench_tarvex_XXXXXX";
  fd = mkstemp(path2);
  f = fdopen(fd, "w");
  if (!strcmp(kind, "shift"))
    write_shift(f, n);
  else
    write_mixed(f, n);
  fclose(f);
  auto t3 = std::chrono::steady_clock::now();
  NetInterface iface(path2);
  iface.find_control(1);
  double t_iface = seconds_since(t3);
  unlink(path2);

  struct rusage usage;
  getrusage(RUSAGE_SELF, &usage);
  printf("%-6s %7d eqs: read %7.3f s  normalise %7.3f s  minimise %7.3f s (%d -> %d nodes)  "
         "interface+controls %7.3f s (%d conditions, %d statevars)  peak %ld MiB\n",
         kind, n, t_read, t_norm, t_min, norm_exps, classes, t_iface, iface.nb_conditions(),
         iface.nb_statevars(), usage.ru_maxrss / 1024);
  fflush(stdout);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3) return run_one(argv[1], atoi(argv[2]));
  struct Case {
    char const* kind;
    int n;
  } cases[] = {{"mixed", 1000}, {"mixed", 10000}, {"mixed", 100000}, {"shift", 20000},
               {"shift", 100000}};
  for (Case const& c : cases) {
    pid_t pid = fork();
    if (pid == 0) _exit(run_one(c.kind, c.n));
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      fprintf(stderr, "bench %s %d failed\n", c.kind, c.n);
      return 1;
    }
  }
  return 0;
}
