// The extension object and the global commands help, verbose, sigint, ecprg.
#include "prandel/prandel.h"

#include <signal.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "kettar/errors.h"

namespace prandel {

// Sets up one extension object for an interpreter and hands it to its Tcl commands as client data,
// so a command procedure finds its state without a lookup. Errors are formatted into the
// interpreter's result and come back as TCL_ERROR, ready to be returned. Ctrl-C takes a longer
// path: the signal handler marks an async handler, and Tcl later runs the script of the object in
// LAST_PRANDEL. That pointer, the list of live objects and the saved signal action are shared by
// the objects and must stay in step as interpreters come and go.
Prandel* LAST_PRANDEL = nullptr;

namespace {

Tcl_AsyncHandler sigint_async = nullptr;

// The objects whose interpreter lives, oldest first, and the action SIGINT
// had before the first of them took it over.
std::vector<Prandel*> live;
struct sigaction previous_sigint;

void set_message(Tcl_Interp* interp, const char* head, const char* format, va_list args) {
  char message[1024];
  int used = snprintf(message, sizeof message, "%s", head);
  if (used < 0) used = 0;
  // snprintf returns the length head would need, which can exceed the buffer; without this test
  // the size passed on would wrap around and the write would start past the end.
  if (static_cast<size_t>(used) < sizeof message)
    vsnprintf(message + used, sizeof message - static_cast<size_t>(used), format, args);
  Tcl_SetObjResult(interp, Tcl_NewStringObj(message, -1));
}

// The script runs at the interpreter's next safe point, never in the handler.
int run_sigint_script(ClientData, Tcl_Interp*, int code) {
  Prandel* p = LAST_PRANDEL;
  if (p == nullptr || p->interp == nullptr || Tcl_InterpDeleted(p->interp)) return code;
  // The script can run in the middle of other code; saving and restoring the state keeps its
  // result and errors from replacing those of the interrupted command.
  Tcl_InterpState state = Tcl_SaveInterpState(p->interp, code);
  Tcl_EvalObjEx(p->interp, p->sigint_script, 0);
  return Tcl_RestoreInterpState(p->interp, state);
}

// With its interpreter gone, the object takes no more interrupts: the newest
// object still alive gets them, and when none is left SIGINT has its former
// action again, so that a Ctrl-C is not swallowed.
void forget_interp(ClientData data, Tcl_Interp*) {
  Prandel* p = static_cast<Prandel*>(data);
  p->interp = nullptr;
  live.erase(std::remove(live.begin(), live.end(), p), live.end());
  if (LAST_PRANDEL == p) LAST_PRANDEL = live.empty() ? nullptr : live.back();
  if (live.empty()) sigaction(SIGINT, &previous_sigint, nullptr);
}

int PRW_help(ClientData, Tcl_Interp*, int, const char**) {
  printf("prandel commands are:\n");
  printf("<ecprg> %s [<node name>]  --init an empty ormel node\n", "init");
  printf("<ecprg> %s <file.ec>  --load ec program from file\n", "load");
  printf("<ecprg> %s <fileid>   --load ec program from channel\n", "loadch");
  printf("<ecprg> %s [<file>]  --dump the structure in ormel format\n", "dump");
  printf("<ecprg> %s  --get the program's profile\n", "profile");
  printf("<ecprg> %s   --get the number of inputs\n", "nb-ins");
  printf("<ecprg> %s   --get the number of outputs\n", "nb-outs");
  printf("<ecprg> %s   --get the number of locals\n", "nb-locs");
  printf("<ecprg> %s   --get the number of assertions\n", "nb-asts");
  printf("<ecprg> %s   --get the number of external functions\n", "nb-funcs");
  printf("<ecprg> %s <0..nb-inputs-1>  --get the name of an input\n", "in-name");
  printf("<ecprg> %s <0..nb-outputs-1> --get the name of an output\n", "out-name");
  printf("<ecprg> %s <0..nb-locals-1>  --get the name of a local\n", "loc-name");
  printf("<ecprg> %s <0..nb-inputs-1>  --get the type of an input\n", "in-type");
  printf("<ecprg> %s <0..nb-outputs-1> --get the type of an output\n", "out-type");
  printf("<ecprg> %s <0..nb-locals-1>  --get the type of an loacl\n", "loc-type");
  printf("<ecprg> %s [<ident>]  --creates a new input identifier\n", "add-in");
  printf("<ecprg> %s [<ident>]  --creates a new output identifier\n", "add-out");
  printf("<ecprg> %s [<ident>]  --creates a new local identifier\n", "add-loc");
  printf("<ecprg> %s <0..nb-funcs-1>  --get the declaration of a function\n", "func-decl");
  printf("<ecprg> %s <name> <type>+ : <type>+ --declares a external function\n", "add-func");
  printf("<ecprg> %s <ormel expression>  --parse and build a ormel expression\n", "exp");
  printf("<ecprg> %s <var name> <ormel expression>  --defines an equation\n", "eq");
  printf("<ecprg> %s <ormel expression>  --get expression type\n", "exp-type");
  printf("%s  -- print help\n", "help");
  printf("%s          -- set verbose mode to 1 (normal)\n", "verbose");
  printf("%s [<int>]  -- set verbose mode (0=silent) (>0=more and more)\n", "verbose");
  printf("%s <tcl proc name>  --defines the <ctrl-c> handler\n", "sigint");
  printf("%s <manager name> [<node name>]  --creates a node manager\n", "ecprg");
  // printf uses the C library's buffer, not Tcl's stdout channel; flushing keeps the help ahead of
  // what the script puts next.
  fflush(stdout);
  return TCL_OK;
}

int PRW_verbose(ClientData data, Tcl_Interp*, int argc, const char** argv) {
  Prandel* p = static_cast<Prandel*>(data);
  int level = 1;
  // Without an argument the level stays 1. The count is tested first, so monatoi reads argv[1]
  // only when it exists.
  if (argc > 2 || (argc == 2 && monatoi(argv[1], &level) != 0))
    return p->cmd_error(argv[0], "[<int>]");
  set_verbose_mode(level);
  Verbose("verbose mode set to %d\n", level);
  return TCL_OK;
}

int PRW_sigint(ClientData data, Tcl_Interp*, int argc, const char** argv) {
  Prandel* p = static_cast<Prandel*>(data);
  if (argc != 2) return p->cmd_error(argv[0], "<proc name>");
  // Tcl_SetStringObj panics on a shared object, and the script is shared while Tcl_EvalObjEx runs
  // it, for example when the handler itself calls sigint. Then a new object takes its place and
  // the old one lives until that run ends.
  if (Tcl_IsShared(p->sigint_script)) {
    Tcl_DecrRefCount(p->sigint_script);
    p->sigint_script = Tcl_NewStringObj(argv[1], -1);
    Tcl_IncrRefCount(p->sigint_script);
  } else {
    Tcl_SetStringObj(p->sigint_script, argv[1], -1);
  }
  return TCL_OK;
}

void trace_managers(Prandel* p) {
  if (Verbose() < 2) return;
  Verbose(2, "current ecprg list :");
  for (EcPrgVar* m = p->ecprgs; m != nullptr; m = m->next) Verbose(2, " %s", m->command_name());
  Verbose(2, "\n");
}

int PRW_ecprg(ClientData data, Tcl_Interp* interp, int argc, const char** argv) {
  Prandel* p = static_cast<Prandel*>(data);
  if (argc < 2) return p->cmd_error(argv[0], "<ecprg name> [<node name>]");
  EcPrgVar* manager = new EcPrgVar(p, p->ecprgs);
  p->ecprgs = manager;
  // If argv[1] already names a command, Tcl deletes that one first and runs its delete procedure
  // inside this call, so the list head must be up to date by now.
  manager->command = Tcl_CreateCommand(interp, argv[1], ECPRG_call, manager, ECPRG_delete);
  Verbose(1, "creation of : %s\n", manager->command_name());
  trace_managers(p);
  // init gets what follows the manager name: "ecprg m foo" passes one argument, foo, and "ecprg m"
  // passes none.
  return manager->init("init", argc - 2, argv + 2);
}

}  // namespace

void PRW_general_sigint(int) {
  if (sigint_async != nullptr) Tcl_AsyncMark(sigint_async);
}

// Returns 0 on success, or 1 with value set to 0 when text does not start with a number. Trailing
// characters are ignored: "12abc" gives 12, and "0x10" succeeds with 0 because base 10 stops at
// the x.
int monatoi(const char* text, int* value) {
  char* end = nullptr;
  long v = strtol(text, &end, 10);
  // strtol reads no digit exactly when it leaves end at the start.
  int digits = end != text;
  *value = digits ? static_cast<int>(v) : 0;
  return digits ? 0 : 1;
}

Prandel::Prandel(Tcl_Interp* in) : interp(in), sigint_script(nullptr), ecprgs(nullptr) {
  Tcl_CreateCommand(interp, "help", PRW_help, this, nullptr);
  Tcl_CreateCommand(interp, "verbose", PRW_verbose, this, nullptr);
  LAST_PRANDEL = this;
  // Created before the signal action is installed, since the handler drops a signal that finds
  // this null.
  if (sigint_async == nullptr) sigint_async = Tcl_AsyncCreate(run_sigint_script, nullptr);
  struct sigaction action;
  memset(&action, 0, sizeof action);
  action.sa_handler = PRW_general_sigint;
  sigemptyset(&action.sa_mask);
  // The former action is saved just for the first live object. For a second one the call would
  // return PRW_general_sigint itself, and forget_interp would later restore that. The push below
  // must therefore come after this test.
  sigaction(SIGINT, &action, live.empty() ? &previous_sigint : nullptr);
  live.push_back(this);
  Tcl_CallWhenDeleted(interp, forget_interp, this);
  sigint_script = Tcl_NewStringObj("puts \"prw: ctrl-c exit...\"\nexit", -1);
  Tcl_IncrRefCount(sigint_script);
  Tcl_CreateCommand(interp, "sigint", PRW_sigint, this, nullptr);
  ecprgs = nullptr;
  Tcl_CreateCommand(interp, "ecprg", PRW_ecprg, this, nullptr);
}

// usage is a format, and the arguments after it fill it in. "verbose abc" gives "=> usage: verbose
// [<int>]" on the second line.
int Prandel::cmd_error(const char* command, const char* usage, ...) {
  char head[1024];
  snprintf(head, sizeof head, "Prandel: bad use of `%s' command\n=> usage: %s ", command, command);
  va_list args;
  va_start(args, usage);
  set_message(interp, head, usage, args);
  va_end(args);
  return TCL_ERROR;
}

int Prandel::error(const char* format, ...) {
  va_list args;
  va_start(args, format);
  set_message(interp, "", format, args);
  va_end(args);
  return TCL_ERROR;
}

void Prandel::remove_ecprg(EcPrgVar* manager) {
  // The result becomes the new head, since the manager taken out may be the first one.
  if (ecprgs != nullptr) ecprgs = ecprgs->remove(manager);
}

int EcPrgVar::call_error(const char* format, ...) {
  char head[1024];
  snprintf(head, sizeof head, "Prandel: bad `%s' call\n=> ", command_name());
  va_list args;
  va_start(args, format);
  set_message(owner->interp, head, format, args);
  va_end(args);
  return TCL_ERROR;
}

int run_prandel_Init(Tcl_Interp* interp) {
  new Prandel(interp);
  return 0;
}

}  // namespace prandel
