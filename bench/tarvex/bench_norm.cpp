// Times the road of a program through the network library (read,
// normalise and minimise, control analysis) on generated programs of 10^3,
// 10^4 and 10^5 equations (mixed equations, counters, an adder chain, a
// boolean network) and long shift registers, or on a given ec file. Each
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

// The shapes of the interpreter's benchmark programs: n counters reset
// together, a chain of n additions of different constants, and n boolean
// equations each reading an earlier one and the previous value of another.
void write_counters(FILE* f, int n) {
  fprintf(f, "node counters(r: int) returns (");
  for (int i = 0; i < n; i++) fprintf(f, "%sc%d", i ? ", " : "", i);
  fprintf(f, ": int);\nlet\n");
  for (int i = 0; i < n; i++)
    fprintf(f, "  c%d = if r mod 16 = 0 then 0 else (0 -> pre(c%d)) + %d;\n", i, i, i + 1);
  fprintf(f, "tel\n");
}

void write_adder(FILE* f, int n) {
  fprintf(f, "node adder(x: int) returns (y: int);\nvar ");
  for (int i = 1; i < n; i++) fprintf(f, "%ss%d", i > 1 ? ", " : "", i);
  fprintf(f, ": int;\nlet\n");
  for (int i = 1; i < n; i++) {
    if (i == 1)
      fprintf(f, "  s1 = x + 1;\n");
    else
      fprintf(f, "  s%d = s%d + %d;\n", i, i - 1, i);
  }
  fprintf(f, "  y = s%d + %d;\ntel\n", n - 1, n);
}

void write_boolnet(FILE* f, int n) {
  unsigned r = static_cast<unsigned>(n);
  auto next = [&r](int m) {
    r = r * 1103515245u + 12345u;
    return static_cast<int>((r >> 8) % static_cast<unsigned>(m));
  };
  char const* ops[] = {"and", "or", "xor"};
  fprintf(f, "node boolnet(");
  for (int j = 0; j < 8; j++) fprintf(f, "%sa%d", j ? ", " : "", j);
  fprintf(f, ": bool) returns (");
  for (int i = 0; i < n; i++) fprintf(f, "%sv%d", i ? ", " : "", i);
  fprintf(f, ": bool);\nlet\n");
  for (int i = 0; i < n; i++) {
    int last = next(n);
    char const* op1 = ops[next(3)];
    char const* op2 = ops[next(3)];
    bool neg = next(10) < 3;
    char u[32];
    if (i == 0)
      snprintf(u, sizeof u, "a%d", (i % 8 + 3) % 8);
    else
      snprintf(u, sizeof u, "v%d", i - 1 - next(i < 64 ? i : 64));
    fprintf(f, "  v%d = (a%d %s (false -> pre(v%d))) %s %s%s%s;\n", i, i % 8, op1, last, op2,
            neg ? "(not " : "", u, neg ? ")" : "");
  }
  fprintf(f, "tel\n");
}

struct Shape {
  char const* name;
  void (*write)(FILE*, int);
};
Shape const shapes[] = {{"mixed", write_mixed},     {"shift", write_shift},
                        {"counters", write_counters}, {"adder", write_adder},
                        {"boolnet", write_boolnet}};

Shape const* find_shape(char const* name) {
  for (Shape const& s : shapes)
    if (!strcmp(s.name, name)) return &s;
  return nullptr;
}

double seconds_since(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Reads the program twice: once step by step to time each phase, once
// through NetInterface as the interpreter and the translators do; the peak
// memory holds both networks.
int time_program(char const* label, int n, char const* path) {
  auto t0 = std::chrono::steady_clock::now();
  SymbolTable* symbols = new SymbolTable;
  NormNet* net = new NormNet(symbols, MINIMIZE, 0);
  if (EcParse(net, symbols, path) != 0) return 1;
  double t_read = seconds_since(t0);
  auto t1 = std::chrono::steady_clock::now();
  net->normalise();
  double t_norm = seconds_since(t1);
  auto t2 = std::chrono::steady_clock::now();
  net->minimize();
  double t_min = seconds_since(t2);
  int classes = net->nb_classes();
  int norm_exps = net->nb_norm_exps();

  auto t3 = std::chrono::steady_clock::now();
  NetInterface iface(path);
  double t_iface = seconds_since(t3);
  auto t4 = std::chrono::steady_clock::now();
  iface.find_control(1);
  double t_control = seconds_since(t4);

  // Every shared node asked for again, as the automaton compiler and the
  // translators do while they build on the network.
  NormNet* shared = iface.net();
  NetCtr& make = *shared->exp_maker();
  auto t5 = std::chrono::steady_clock::now();
  int found = 0;
  for (int i = 1; i <= shared->nb_classes(); i++) {
    Exp* b = shared->box(i);
    ExpNature k = b->kind();
    Exp* r;
    if (k == PROJ_n || k == CALL_n)
      r = make(k, b->operand(0), b->special_info());
    else if (b->arity() == 1)
      r = make(k, b->operand(0));
    else if (b->arity() == 2)
      r = make(k, b->operand(0), b->operand(1));
    else if (b->arity() == 3)
      r = make(k, b->operand(0), b->operand(1), b->operand(2));
    else
      r = make(k, b->arity(), b->operands());
    found += r == b;
  }
  double t_lookup = seconds_since(t5);

  struct rusage usage;
  getrusage(RUSAGE_SELF, &usage);
  printf("%-8s %7d eqs: read %7.3f s  normalise %7.3f s  minimise %7.3f s (%d -> %d nodes)  "
         "interface %7.3f s  controls %7.3f s (%d conditions, %d statevars)  "
         "lookups %7.3f s (%d of %d boxes)  peak %ld MiB\n",
         label, n, t_read, t_norm, t_min, norm_exps, classes, t_iface, t_control,
         iface.nb_conditions(), iface.nb_statevars(), t_lookup, found, shared->nb_classes(),
         usage.ru_maxrss / 1024);
  fflush(stdout);
  return 0;
}

int run_one(Shape const& shape, int n) {
  char path[] = "/tmp/bench_tarvex_XXXXXX";
  int fd = mkstemp(path);
  if (fd < 0) {
    perror("mkstemp");
    return 1;
  }
  FILE* f = fdopen(fd, "w");
  shape.write(f, n);
  fclose(f);
  int status = time_program(shape.name, n, path);
  unlink(path);
  return status;
}

int usage() {
  fprintf(stderr,
          "usage: bench_tarvex_norm [mixed|shift|counters|adder|boolnet N | -file F.ec]\n");
  return 64;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && !strcmp(argv[1], "-file")) return time_program("file", 0, argv[2]);
  if (argc == 3) {
    Shape const* shape = find_shape(argv[1]);
    int n = atoi(argv[2]);
    if (!shape || n < 2) return usage();
    return run_one(*shape, n);
  }
  if (argc != 1) return usage();
  struct Case {
    char const* kind;
    int n;
  } cases[] = {{"mixed", 1000},     {"mixed", 10000},     {"mixed", 100000},
               {"shift", 20000},    {"shift", 100000},    {"counters", 1000},
               {"counters", 10000}, {"counters", 100000}, {"adder", 1000},
               {"adder", 10000},    {"adder", 100000},    {"boolnet", 1000},
               {"boolnet", 10000},  {"boolnet", 100000}};
  for (Case const& c : cases) {
    pid_t pid = fork();
    if (pid == 0) _exit(run_one(*find_shape(c.kind), c.n));
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      fprintf(stderr, "bench %s %d failed\n", c.kind, c.n);
      return 1;
    }
  }
  return 0;
}
