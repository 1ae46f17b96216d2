#include "kettar/stack_room.h"

#include <pthread.h>
#include <signal.h>

#include "kettar/errors.h"

namespace stack_room_detail {

thread_local uintptr_t floor = 0;

namespace {

// Below this a thread is worth no more than the main stack.
size_t const SMALLEST_STACK = size_t(8) << 20;

struct Job {
  std::function<void()> const* work;
  sigset_t signals;  // the caller's mask, which the waiting thread no longer uses
};

void* run_job(void* data) {
  Job* job = static_cast<Job*>(data);
  pthread_sigmask(SIG_SETMASK, &job->signals, nullptr);
  (*job->work)();
  return nullptr;
}

// The lowest address of the running thread's stack, from its attributes
// (for the main thread glibc derives them from the stack limit and the
// mapping below); 0 when they cannot be had.
uintptr_t stack_bottom(size_t* size) {
  pthread_attr_t attributes;
  if (pthread_getattr_np(pthread_self(), &attributes) != 0) return 0;
  void* address = nullptr;
  int read = pthread_attr_getstack(&attributes, &address, size);
  pthread_attr_destroy(&attributes);
  return read == 0 ? reinterpret_cast<uintptr_t>(address) : 0;
}

}  // namespace

void check_slow(uintptr_t frame) {
  if (floor == 0) {
    size_t size = 0;
    uintptr_t bottom = stack_bottom(&size);
    // A stack too small for the margin keeps half of itself instead; an
    // unknown one is never reported.
    floor = bottom == 0 ? 1 : bottom + (size > 2 * STACK_MARGIN ? STACK_MARGIN : size / 2);
  }
  if (frame < floor) Error("program too deep: its expressions nest further than the stack allows");
}

}  // namespace stack_room_detail

void run_on_wide_stack(std::function<void()> const& work, size_t stack_size) {
  using namespace stack_room_detail;
  // The waiting thread blocks every signal, so that the worker takes the
  // process's signals (an interrupt handler then runs where the work is).
  Job job{&work, {}};
  sigset_t all;
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, &job.signals);
  for (size_t size = stack_size; size >= SMALLEST_STACK; size /= 2) {
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0) break;
    pthread_t thread;
    bool started = pthread_attr_setstacksize(&attributes, size) == 0 &&
                   pthread_create(&thread, &attributes, run_job, &job) == 0;
    pthread_attr_destroy(&attributes);
    if (started) {
      pthread_join(thread, nullptr);
      pthread_sigmask(SIG_SETMASK, &job.signals, nullptr);
      return;
    }
  }
  pthread_sigmask(SIG_SETMASK, &job.signals, nullptr);
  work();  // no thread at all: the main stack, still checked
}
