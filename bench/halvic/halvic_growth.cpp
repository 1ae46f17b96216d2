// halvic as its users run it, on generated command files of growing size:
//   names N:   N assignments "aI := vI;" (2N names in the calculator's
//              table), then "list" (N = 10^3, 10^4, 10^5);
//   adder N:   the N-bit adder with the operands' variables apart (all of
//              a, then all of b), as assignments, then the size of the carry
//              (N = 14, 16, 18: the collector's load grows fourfold a step);
//   exist N:   the cube x of N variables, then "size exist x (x or y)",
//              where every level meets a diagram below the cube's end
//              (N = 10^3, 10^4, 10^5).
// Prints per case the wall time and the peak memory of the halvic process.
//
//   halvic_growth [HALVIC]   (default: the halvic of this build)
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

void write_names(FILE* f, int n) {
  fputs("noecho\n", f);
  for (int i = 0; i < n; ++i) fprintf(f, "a%d := v%d;\n", i, i);
  fputs("echo\nlist\n", f);
}

void write_adder(FILE* f, int n) {
  fputs("noecho\norder := a0", f);
  for (int i = 1; i < n; ++i) fprintf(f, " or a%d", i);
  for (int i = 0; i < n; ++i) fprintf(f, " or b%d", i);
  fputs(";\nc := 0;\n", f);
  for (int i = 0; i < n; ++i) {
    fprintf(f, "s%d := a%d xor b%d xor c;\n", i, i, i);
    fprintf(f, "c := (a%d and b%d) or ((a%d xor b%d) and c);\n", i, i, i, i);
  }
  fputs("size c;\n", f);
}

void write_exist(FILE* f, int n) {
  fputs("noecho\nx := v0", f);
  for (int i = 1; i < n; ++i) fprintf(f, " and v%d", i);
  fputs(";\necho\nsize exist x (x or y);\n", f);
}

int run(char const* halvic, char const* kind, int n) {
  char path[] = "/tmp/halvic_growth_XXXXXX";
  int fd = mkstemp(path);
  if (fd < 0) return 1;
  FILE* f = fdopen(fd, "w");
  if (std::string(kind) == "names") {
    write_names(f, n);
  } else if (std::string(kind) == "exist") {
    write_exist(f, n);
  } else {
    write_adder(f, n);
  }
  fclose(f);
  auto start = std::chrono::steady_clock::now();
  pid_t pid = fork();
  if (pid == 0) {
    if (!freopen("/dev/null", "w", stdout)) _exit(127);
    execl(halvic, halvic, path, static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  struct rusage usage;
  pid_t done = pid > 0 ? wait4(pid, &status, 0, &usage) : -1;
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  unlink(path);
  if (done != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return 1;
  printf("%-6s %7d: %8.3f s  peak %ld MiB\n", kind, n, seconds, usage.ru_maxrss / 1024);
  fflush(stdout);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  char const* halvic = argc > 1 ? argv[1] : HALVIC_PROGRAM;
  for (int n : {1000, 10000, 100000})
    if (run(halvic, "names", n)) return 1;
  for (int n : {14, 16, 18})
    if (run(halvic, "adder", n)) return 1;
  for (int n : {1000, 10000, 100000})
    if (run(halvic, "exist", n)) return 1;
  return 0;
}
