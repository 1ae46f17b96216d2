// One-shot timers: the Tcl commands "add_timer" and "abort_timer".
#ifndef ABRITH_TIME_HANDLER_H
#define ABRITH_TIME_HANDLER_H

#include <tcl.h>

// One pending timer. It is on TimeHandler::list exactly while its timer is
// pending, and is freed once: after its script ran, when aborted, or when
// the "add_timer" command is deleted.
class TimeHandler {
 public:
  TimeHandler(Tcl_Interp* interp, char const* script);
  ~TimeHandler();
  TimeHandler(TimeHandler const&) = delete;
  TimeHandler& operator=(TimeHandler const&) = delete;

  // Takes the record off the list; doing it twice is harmless.
  void unlink();

  char token[56];
  Tcl_TimerToken timer;
  Tcl_Interp* interp;
  char* script;
  TimeHandler* next;
  // Identity written in the token: a counter rather than the address, so
  // that the token of a timer already gone never names a newer one.
  unsigned long id;

  // Newest first; one list per extension library, shared by its interpreters.
  static TimeHandler* list;
};

// Registers "add_timer" and "abort_timer"; always 0.
int TimeHandler_Init(Tcl_Interp* interp);

// The pending record whose identity the hexadecimal text names, else null.
TimeHandler* token2time_handler(char* text);

void call_a_script(ClientData record);
void delete_all_time_handlers(ClientData data);

#endif
