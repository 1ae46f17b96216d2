#include "kettar/stack_room.h"

#include <pthread.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <gtest/gtest.h>

using ::testing::ExitedWithCode;

namespace {

// About a kilobyte a level, checked at every level; returns the depth.
long descend(int depth) {
  check_stack_room();
  volatile char frame[1000];
  frame[depth % 1000] = 1;
  return depth == 0 ? 0 : descend(depth - 1) + frame[depth % 1000];
}

pthread_t handled_on;

void note_thread(int) { handled_on = pthread_self(); }

}  // namespace

TEST(WideStack, RecursionFarPastTheMainStack) {
  long depth = 0;
  run_on_wide_stack([&] { depth = descend(100000); });
  EXPECT_EQ(depth, 100000);
}

TEST(WideStackDeath, PastTheReserveEndsWithTheMessage) {
  EXPECT_EXIT(run_on_wide_stack([] { descend(100000); }, size_t(8) << 20), ExitedWithCode(1),
              "Error :\nprogram too deep: its expressions nest further than the stack allows\n$");
}

TEST(WideStackDeath, TheMainStackIsCheckedToo) {
  EXPECT_EXIT(
      {
        // Whatever limit the tests run under, the check reads the one in force.
        struct rlimit limit;
        getrlimit(RLIMIT_STACK, &limit);
        rlim_t small = rlim_t(8) << 20;
        if (limit.rlim_max == RLIM_INFINITY || limit.rlim_max > small) limit.rlim_cur = small;
        setrlimit(RLIMIT_STACK, &limit);
        descend(100000);
      },
      ExitedWithCode(1), "program too deep");
}

// A signal pending for the process while the work blocks it must wait for
// the work, not run in the thread that only waits.
TEST(WideStack, SignalsToTheProcessReachTheWork) {
  struct sigaction action = {};
  action.sa_handler = note_thread;
  struct sigaction saved;
  sigaction(SIGUSR1, &action, &saved);
  pthread_t worker = pthread_self();
  run_on_wide_stack([&] {
    worker = pthread_self();
    sigset_t one;
    sigemptyset(&one);
    sigaddset(&one, SIGUSR1);
    pthread_sigmask(SIG_BLOCK, &one, nullptr);
    kill(getpid(), SIGUSR1);
    pthread_sigmask(SIG_UNBLOCK, &one, nullptr);
  });
  sigaction(SIGUSR1, &saved, nullptr);
  EXPECT_FALSE(pthread_equal(worker, pthread_self()));
  EXPECT_TRUE(pthread_equal(handled_on, worker));
  sigset_t now;
  pthread_sigmask(SIG_BLOCK, nullptr, &now);
  EXPECT_FALSE(sigismember(&now, SIGUSR1));  // the caller's mask is back
}
