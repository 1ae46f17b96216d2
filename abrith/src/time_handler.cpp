/*
 * Runs a Tcl script once after a delay. add_timer builds a record, starts a Tcl timer that points
 * at it and returns the record's token. Then either the timer fires and call_a_script evaluates
 * the script, or abort_timer finds the record through its token and cancels it. Whichever path
 * ends a record, it must leave the shared list, and a timer still pending must be cancelled before
 * its record is freed.
 */
#include "abrith/time_handler.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

TimeHandler* TimeHandler::list = nullptr;

namespace {

// TCL_STATIC makes Tcl keep the pointer itself, so the usage texts need static storage.
char add_timer_usage[] = "usage : add_timer <milliseconds> <script>";
char abort_timer_usage[] = "usage : abort_timer <timer-token>";

unsigned long last_id = 0;

int create_a_time_handler(ClientData, Tcl_Interp* interp, int argc, char const* argv[]) {
  if (argc != 3) {
    Tcl_SetResult(interp, add_timer_usage, TCL_STATIC);
    return TCL_ERROR;
  }
  // Text that is not a number gives 0 and is refused below; "10x" counts as 10.
  int const milliseconds = std::atoi(argv[1]);
  if (milliseconds < 1) {
    Tcl_SetResult(interp, add_timer_usage, TCL_STATIC);
    return TCL_ERROR;
  }
  TimeHandler* record = new TimeHandler(interp, argv[2]);
  record->timer = Tcl_CreateTimerHandler(milliseconds, call_a_script, record);
  // TCL_VOLATILE makes Tcl copy the token, because the record may be freed before the result is
  // read.
  Tcl_SetResult(interp, record->token, TCL_VOLATILE);
  return TCL_OK;
}

int abort_a_time_handler(ClientData, Tcl_Interp* interp, int argc, char const* argv[]) {
  TimeHandler* record = nullptr;
  if (argc == 2) record = token2time_handler(const_cast<char*>(argv[1]));
  if (record == nullptr) {
    Tcl_SetResult(interp, abort_timer_usage, TCL_STATIC);
    return TCL_ERROR;
  }
  // Cancel first: the timer holds the raw record pointer and would otherwise fire on freed memory.
  Tcl_DeleteTimerHandler(record->timer);
  delete record;
  Tcl_ResetResult(interp);
  return TCL_OK;
}

}  // namespace

TimeHandler::TimeHandler(Tcl_Interp* owner, char const* text)
    : timer(nullptr), interp(owner), script(nullptr), next(list), id(++last_id) {
  std::size_t const length = std::strlen(text);
  script = new char[length + 1];
  std::memcpy(script, text, length + 1);
  // The text is bare hexadecimal: identity 26 gives "1a", which token2time_handler reads back as
  // 26.
  std::snprintf(token, sizeof token, "%lx", id);
  list = this;
}

TimeHandler::~TimeHandler() {
  unlink();
  delete[] script;
}

void TimeHandler::unlink() {
  if (list == this) {
    list = next;
  } else {
    for (TimeHandler* walk = list; walk != nullptr; walk = walk->next) {
      if (walk->next == this) {
        walk->next = next;
        break;
      }
    }
  }
  next = nullptr;
}

TimeHandler* token2time_handler(char* text) {
  unsigned long number = 0;
  if (std::sscanf(text, "%lx", &number) != 1) return nullptr;
  for (TimeHandler* walk = TimeHandler::list; walk != nullptr; walk = walk->next)
    if (walk->id == number) return walk;
  return nullptr;
}

void call_a_script(ClientData data) {
  TimeHandler* record = static_cast<TimeHandler*>(data);
  // Off the list before the script runs: the timer is no longer pending, so
  // a script that aborts it or deletes "add_timer" cannot free it under us.
  record->unlink();
  Tcl_Interp* interp = record->interp;
  // The script may delete its own interpreter; this keeps the memory valid until the release
  // below.
  Tcl_Preserve(interp);
  // The outcome is dropped; keep the result of whatever command was running
  // when the event loop fired the timer.
  Tcl_InterpState state = Tcl_SaveInterpState(interp, TCL_OK);
  Tcl_Eval(interp, record->script);
  Tcl_RestoreInterpState(interp, state);
  Tcl_Release(interp);
  delete record;
}

void delete_all_time_handlers(ClientData) {
  // Deleting a record unlinks it, which moves the list head on and ends the loop.
  while (TimeHandler::list != nullptr) {
    TimeHandler* record = TimeHandler::list;
    Tcl_DeleteTimerHandler(record->timer);
    delete record;
  }
}

int TimeHandler_Init(Tcl_Interp* interp) {
  Tcl_CreateCommand(interp, "add_timer", create_a_time_handler, nullptr, delete_all_time_handlers);
  Tcl_CreateCommand(interp, "abort_timer", abort_a_time_handler, nullptr, nullptr);
  return 0;
}
