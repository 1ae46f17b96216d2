// The isolation of one run: the link wraps exit, fopen and fclose
// (-Wl,--wrap=...), and the global allocation operators are replaced here to
// note every block allocated during a run. At the end of the run the blocks
// still live and the files still open are released, which is what the end
// of a real process would do.
#include "fuzz_run.h"

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <unordered_set>

#include "kettar/pty_stream.h"

bool (*fuzz_open_filter)(char const* path) = nullptr;

extern "C" {
[[noreturn]] void __real_exit(int status);
FILE* __real_fopen(char const* path, char const* mode);
int __real_fclose(FILE* file);
}

namespace {

// The bookkeeping allocates with malloc so that it never calls itself.
template <class T>
struct MallocAllocator {
  using value_type = T;
  MallocAllocator() = default;
  template <class U>
  MallocAllocator(MallocAllocator<U> const&) {}
  T* allocate(std::size_t n) {
    void* p = std::malloc(n * sizeof(T));
    if (!p) std::abort();
    return static_cast<T*>(p);
  }
  void deallocate(T* p, std::size_t) { std::free(p); }
  bool operator==(MallocAllocator const&) const { return true; }
  bool operator!=(MallocAllocator const&) const { return false; }
};

template <class T>
using PointerSet = std::unordered_set<T*, std::hash<T*>, std::equal_to<T*>, MallocAllocator<T*>>;

bool tracking = false;
PointerSet<void>* live_blocks = nullptr;
PointerSet<FILE>* open_files = nullptr;
std::jmp_buf run_end;
int exit_status = 0;

void note_block(void* p) {
  if (!tracking || !p) return;
  tracking = false;
  live_blocks->insert(p);
  tracking = true;
}

void forget_block(void* p) {
  if (!tracking || !p) return;
  tracking = false;
  live_blocks->erase(p);
  tracking = true;
}

void* allocate(std::size_t n, std::size_t align) {
  if (n == 0) n = 1;
  void* p = nullptr;
  if (align <= alignof(std::max_align_t)) {
    p = std::malloc(n);
  } else if (posix_memalign(&p, align, n) != 0) {
    p = nullptr;
  }
  if (!p) std::abort();  // the system never recovers from a failed new
  note_block(p);
  return p;
}

void release(void* p) {
  forget_block(p);
  std::free(p);
}

void end_run() {
  tracking = false;
  for (FILE* f : *open_files) __real_fclose(f);
  open_files->clear();
  for (void* p : *live_blocks) std::free(p);
  live_blocks->clear();
}

}  // namespace

extern "C" {

[[noreturn]] void __wrap_exit(int status) {
  if (tracking) {
    exit_status = status;
    std::longjmp(run_end, 1);
  }
  // Outside a run (the fuzzer's own exits) the real exit applies; output
  // written by a run must still reach its stream.
  std::fflush(nullptr);
  __real_exit(status);
}

FILE* __wrap_fopen(char const* path, char const* mode) {
  if (fuzz_open_filter && !fuzz_open_filter(path)) {
    errno = ENOENT;
    return nullptr;
  }
  FILE* f = __real_fopen(path, mode);
  if (f && tracking) {
    tracking = false;
    open_files->insert(f);
    tracking = true;
  }
  return f;
}

int __wrap_fclose(FILE* file) {
  if (tracking) {
    tracking = false;
    open_files->erase(file);
    tracking = true;
  }
  return __real_fclose(file);
}

}  // extern "C"

void* operator new(std::size_t n) { return allocate(n, 0); }
void* operator new[](std::size_t n) { return allocate(n, 0); }
void* operator new(std::size_t n, std::nothrow_t const&) noexcept { return allocate(n, 0); }
void* operator new[](std::size_t n, std::nothrow_t const&) noexcept { return allocate(n, 0); }
void* operator new(std::size_t n, std::align_val_t a) { return allocate(n, static_cast<std::size_t>(a)); }
void* operator new[](std::size_t n, std::align_val_t a) { return allocate(n, static_cast<std::size_t>(a)); }
void* operator new(std::size_t n, std::align_val_t a, std::nothrow_t const&) noexcept {
  return allocate(n, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t n, std::align_val_t a, std::nothrow_t const&) noexcept {
  return allocate(n, static_cast<std::size_t>(a));
}
void operator delete(void* p) noexcept { release(p); }
void operator delete[](void* p) noexcept { release(p); }
void operator delete(void* p, std::size_t) noexcept { release(p); }
void operator delete[](void* p, std::size_t) noexcept { release(p); }
void operator delete(void* p, std::nothrow_t const&) noexcept { release(p); }
void operator delete[](void* p, std::nothrow_t const&) noexcept { release(p); }
void operator delete(void* p, std::align_val_t) noexcept { release(p); }
void operator delete[](void* p, std::align_val_t) noexcept { release(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { release(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { release(p); }
void operator delete(void* p, std::align_val_t, std::nothrow_t const&) noexcept { release(p); }
void operator delete[](void* p, std::align_val_t, std::nothrow_t const&) noexcept { release(p); }

void fuzz_warm_up() {
  if (!live_blocks) {
    live_blocks = new (std::malloc(sizeof(PointerSet<void>))) PointerSet<void>;
    open_files = new (std::malloc(sizeof(PointerSet<FILE>))) PointerSet<FILE>;
  }
  PtyStream::of_stdout();
  PtyStream::of_stderr();
}

int fuzz_run(FuzzBody body, std::uint8_t const* data, std::size_t size) {
  fuzz_warm_up();
  int status = -1;
  exit_status = 0;
  tracking = true;
  if (setjmp(run_end) == 0) {
    body(data, size);
  } else {
    status = exit_status;
  }
  end_run();
  if (status != -1 && status != 1) {
    std::fprintf(stderr, "fuzz_run: the run exited with status %d\n", status);
    std::abort();
  }
  return status;
}
