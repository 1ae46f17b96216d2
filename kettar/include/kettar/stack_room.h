// A stack for work that recurses as deep as its input nests, and the check
// that ends such work with a message instead of a crash. The main stack is
// fixed when the process starts (at most the hard limit, often 8 MB); a
// thread's stack is reserved by the program itself and is bound by no limit
// on the stack.
#ifndef KETTAR_STACK_ROOM_H
#define KETTAR_STACK_ROOM_H

#include <cstddef>
#include <cstdint>
#include <functional>

// Virtual reserve, committed only as far as it is used.
size_t const WIDE_STACK_SIZE = sizeof(void*) >= 8 ? size_t(4) << 30 : size_t(256) << 20;
// Room kept below the last check, for the calls between two checks and for
// the error report.
size_t const STACK_MARGIN = size_t(256) << 10;

// Runs work on a thread with a stack of stack_size bytes, or of the largest
// half, quarter... of it that can be had, and waits for it. Signals to the
// process go to that thread. Without any thread, runs work on the calling
// one, where check_stack_room still stops it in time.
void run_on_wide_stack(std::function<void()> const& work, size_t stack_size = WIDE_STACK_SIZE);

namespace stack_room_detail {
extern thread_local uintptr_t floor;  // lowest frame address allowed, 0 until known
void check_slow(uintptr_t frame);
}  // namespace stack_room_detail

// Called at each level of a deep recursion: ends the process through Error
// ("program too deep...") when less than STACK_MARGIN of the thread's stack
// is left.
inline void check_stack_room() {
  uintptr_t frame = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
  if (frame < stack_room_detail::floor || stack_room_detail::floor == 0)
    stack_room_detail::check_slow(frame);
}

#endif
