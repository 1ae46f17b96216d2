// Growth of the collector's cost with the live nodes: a cube of N variables
// (N = 10^3, 10^4, 10^5 live nodes) is held while 2*10^6 short-lived nodes
// are built and dropped, at the default page size, so that a collection runs
// at every page. Prints per N the time, the collections and the peak
// memory; the time should grow with N (each collection marks the live
// nodes), not with the memory swept.
//
//   bdd_growth [N]    one size, or all three in processes of their own
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>

#include "../../bdd/src/gbdd_manager.h"
#include "bdd/gbdd.h"

namespace {

int run(int n) {
  GBdd cube = GBdd::true_gbdd();
  for (int i = n - 1; i >= 0; --i) cube = GBdd::make_node(i, cube, GBdd::false_gbdd());
  int collections = gbdd_generation();
  auto start = std::chrono::steady_clock::now();
  long long first = GBdd::alloc_count();
  // Short-lived: chains of 1000 exclusive ors, each new variable above the
  // chain so that it costs two nodes, dropped at once.
  for (int round = 0; GBdd::alloc_count() - first < 2000000; ++round) {
    GBdd chain = GBdd::false_gbdd();
    int base = n + (round % 1000) * 1000;
    for (int i = 999; i >= 0; --i) chain = GBdd::var(base + i).bdd_xor(chain);
  }
  long long built = GBdd::alloc_count() - first;
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  struct rusage usage;
  getrusage(RUSAGE_SELF, &usage);
  printf("live %7d: %8.3f s  %5d collections  %9lld nodes built  peak %ld MiB\n", cube.size(),
         seconds, gbdd_generation() - collections, built, usage.ru_maxrss / 1024);
  fflush(stdout);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2) return run(atoi(argv[1]));
  for (int n : {1000, 10000, 100000}) {
    pid_t pid = fork();
    if (pid == 0) _exit(run(n));
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status))
      return 1;
  }
  return 0;
}
