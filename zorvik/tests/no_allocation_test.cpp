// A step allocates nothing: operator new is counted while a loaded program
// with memories, a deep chain and abandoned steps runs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "program_fixture.h"

// The replacement pairs malloc with free itself; the compiler cannot see
// that through the library's inlined allocators.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
bool counting = false;
long allocations = 0;
}  // namespace

void* operator new(size_t size) {
  if (counting) ++allocations;
  if (void* p = malloc(size ? size : 1)) return p;
  abort();
}
void operator delete(void* p) noexcept { free(p); }
void operator delete(void* p, size_t) noexcept { free(p); }

namespace {

TEST(Steps, AllocateNothing) {
  std::string text = R"(
node p(r: bool; x: int; y: real) returns (n: int; s: int; q: real; f: bool);
let
  n = if r then 0 else (0 -> pre(n)) + 1;
  s = x)";
  for (int k = 0; k < 5000; ++k) text += " + 1";
  text += R"(;
  q = y / (real(n) - 2.0);
  f = true -> not pre(f);
  assert x >= 0 or r;
tel
)";
  TestZorvik* z = load(text);
  ASSERT_NE(z, nullptr);
  counting = true;
  for (int step = 0; step < 20; ++step) {
    *z->input_bool_loc(0) = step % 7 == 0;
    *z->input_int_loc(1) = step;
    *z->input_double_loc(2) = 1.5;
    z->init_step();
    z->eval_assert(0);
    for (int i = 0; i < z->nb_outputs(); ++i) z->eval_output(i);
    if (step % 5 == 3) {
      z->abort_step();
      continue;
    }
    z->end_step();
  }
  z->reset_history();
  counting = false;
  EXPECT_EQ(allocations, 0);
}

}  // namespace
