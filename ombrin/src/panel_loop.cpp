// The per-module commands that the Tk event loop drives the program with.
#include <tcl.h>

#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "kettar/errors.h"
#include "kettar/pty_stream.h"
#include "kettar/symbol_table.h"
#include "ombrin/io_panel.h"
#include "ombrin/quennic.h"
#include "ombrin/rp_exe.h"

// Connects a panel to a running program through Tcl. init_loop registers the step, reset and save
// commands with the panel as their client data, then evaluates the generated interface, the rc
// file and the extra commands. A step command calls the step function with the stored client;
// quennic_step, written for that role, copies InputVars into the program's cells, runs the
// program, reports run time errors in a dialog and copies the results to OutputVars. Panel and
// program are matched by index, so both must list their inputs and outputs in the same order.
static int TreatStepProc(ClientData data, Tcl_Interp*, int, char const**) {
  IOPanel* p = static_cast<IOPanel*>(data);
  // An empty result: the generated TreatStep only looks at the code.
  Tcl_ResetResult(p->interp);
  // A dialog of a step runs the event loop, where the window can start
  // another step: it is refused, so the counter and the trace stay right.
  if (p->stepping) return TCL_ERROR;
  p->stepping = 1;
  int done = p->step_function(p->client);
  p->stepping = 0;
  return done == 0 ? TCL_OK : TCL_ERROR;
}

// The result of the reset function is dropped on purpose of the code path: quennic_reset returns
// 1, which the step command would report as an error.
static int TreatResetProc(ClientData data, Tcl_Interp*, int, char const**) {
  IOPanel* p = static_cast<IOPanel*>(data);
  p->reset_function(p->client);
  return TCL_OK;
}

// The module name has passed the identifier test of init_loop, so it holds no slash and the file
// goes into the current directory. write_iop gives its own warning when it cannot open it.
static int SaveIopProc(ClientData data, Tcl_Interp*, int, char const**) {
  IOPanel* p = static_cast<IOPanel*>(data);
  std::string file = std::string(p->symbol(p->module_ident())) + ".iop";
  p->write_iop(file.c_str());
  return TCL_OK;
}

// The callbacks and client data are stored before the commands are registered, because the scripts
// evaluated below may already call them.
void IOPanel::init_loop(int debug, void* data, LoopFunction reset, LoopFunction step, char const* rc,
                        StringList* extra) {
  loop_debug = debug;
  client = data;
  reset_function = reset;
  step_function = step;
  rc_file = rc;
  extra_commands = extra;
  // A panel without a module gets an empty name, which fails the test below.
  char const* m = module == NONE_SYMBOL ? "" : symbol(module);
  // The module names Tcl commands and the generated file.
  bool identifier = isalpha(static_cast<unsigned char>(*m)) || *m == '_';
  // pump_2 passes; 2pump fails on its first character and a-b on the hyphen. The reader accepts
  // any string as a module name, so the restriction has to be applied here.
  for (char const* c = m; *c && identifier; c++) identifier = isalnum(static_cast<unsigned char>(*c)) || *c == '_';
  if (!identifier) Error("IOPanel::loop : bad module name '%s' (an identifier is expected)", m);
  Tcl_CreateCommand(interp, symbol(add_symbol(std::string(m).append("_reset").c_str())), TreatResetProc, this,
                    nullptr);
  Tcl_CreateCommand(interp, symbol(add_symbol(std::string(m).append("_step").c_str())), TreatStepProc, this,
                    nullptr);
  Tcl_CreateCommand(interp, symbol(add_symbol(std::string(m).append("_save_iop").c_str())), SaveIopProc, this,
                    nullptr);
  // Arrays give the loop functions direct access by index, where the lists would need a walk for
  // each value at each step.
  input_array = new Panel*[input_count + 1];
  output_array = new Panel*[output_count + 1];
  int i = 0;
  // The index follows the order of declaration, and quennic_step uses the same i for input_loc.
  for (PanelList* l = inputs; l; l = l->tail()) input_array[i++] = l->head();
  i = 0;
  for (PanelList* l = outputs; l; l = l->tail()) output_array[i++] = l->head();

  // The program is evaluated from memory, on lines that are never wrapped;
  // only -dbgtk leaves it in a file, which is created new and private.
  char* text = nullptr;
  size_t length = 0;
  FILE* memory = open_memstream(&text, &length);
  if (!memory) Error("IOPanel::loop : out of memory");
  {
    // A memory stream sets text and length when it is flushed or closed, so the PtyStream has to
    // end with this block before either is read.
    PtyStream out(memory, INT_MAX);
    to_tk(&out, debug);
  }
  if (debug) {
    // Module pump in process 412 gives pump_412.tcl.
    char const* file = symbol(symbols->add("%s_%d.tcl", m, static_cast<int>(getpid())));
    // With O_EXCL the open fails if the name already exists, so an earlier file is not
    // overwritten.
    int fd = open(file, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    FILE* f = fd < 0 ? nullptr : fdopen(fd, "w");
    if (!f) Error("can't open file '%s'", file);
    // The result of fclose counts too, since buffered bytes may fail to reach the disk only at
    // that point.
    if (fwrite(text, 1, length, f) != length || fclose(f) != 0) Error("can't write file '%s'", file);
  }
  int code = Tcl_EvalEx(interp, text, static_cast<int>(length), 0);
  free(text);
  if (code != TCL_OK) Error("IOPanel::loop : Tcl Error :\n => %s", Tcl_GetStringResult(interp));
  // The rc file runs once the interface exists and the extra commands run last, so each can change
  // what came before it.
  if (rc) {
    if (Tcl_EvalFile(interp, rc) != TCL_OK)
      Error("Tcl Error while loading \"%s\":\n => %s", rc, Tcl_GetStringResult(interp));
    printf("# rc file loaded: \"%s\"\n", rc);
    fflush(stdout);
  }
  for (StringList* c = extra; c; c = c->rest)
    if (Tcl_Eval(interp, c->command) != TCL_OK)
      Error("Tcl Error while parsing extra command \"%s\":\n => %s", c->command, Tcl_GetStringResult(interp));
}

// Carries one value from the panel to the program. The cell must have the C type that goes with
// the panel type: int for bool and int, double for real and double, float for float.
void IOPanel::export_loop_input(int i, void* cell) {
  if (!interp) Error("IOPanel::export_loop_input : not executing ");
  Panel* p = input_array[i];
  char const* n = symbol(p->ident());
  char const* value = Tcl_GetVar2(interp, "InputVars", n, 0);
  // Nothing to convert: the cell keeps its last value.
  if (!value) return;
  int type = p->type_ident();
  int code;
  if (type == bool_symbol) {
    // Tcl also accepts words such as yes, on and true, and stores 0 or 1 in the int.
    code = Tcl_GetBoolean(interp, value, static_cast<int*>(cell));
  } else if (type == int_symbol) {
    code = Tcl_GetInt(interp, value, static_cast<int*>(cell));
  } else if (type == real_symbol || type == double_symbol) {
    code = Tcl_GetDouble(interp, value, static_cast<double*>(cell));
  } else if (type == float_symbol) {
    // Tcl converts to double, so the value passes through a local one; writing straight into a
    // float cell would overrun it.
    double d = 0;
    code = Tcl_GetDouble(interp, value, &d);
    if (code == TCL_OK) *static_cast<float*>(cell) = static_cast<float>(d);
  } else {
    Error("IOPanel::export_loop_input : unknown type '%s'", symbol(type));
  }
  if (code != TCL_OK) Error("IOPanel::export_loop_input : %s", Tcl_GetStringResult(interp));
}

// Carries one value from the program to the panel, with the same pairing of types and cells as the
// input side. Returns 0 on success and 1 when Tcl cannot set the variable.
int IOPanel::import_loop_output(int i, void const* cell) {
  if (!interp) Error("IOPanel::import_loop_output : not executing ");
  Panel* p = output_array[i];
  int type = p->type_ident();
  // Tcl_PrintDouble needs a buffer of at least TCL_DOUBLE_SPACE characters. It writes 3.0 as 3.0
  // and not as 3, so the text still reads as a floating point number.
  char text[TCL_DOUBLE_SPACE + 32];
  if (type == bool_symbol || type == int_symbol)
    snprintf(text, sizeof text, "%d", *static_cast<int const*>(cell));
  else if (type == real_symbol || type == double_symbol)
    Tcl_PrintDouble(interp, *static_cast<double const*>(cell), text);
  else if (type == float_symbol)
    Tcl_PrintDouble(interp, static_cast<double>(*static_cast<float const*>(cell)), text);
  else
    Error("IOPanel::import_loop_output : unknown type '%s'", symbol(type));
  return Tcl_SetVar2(interp, "OutputVars", symbol(p->ident()), text, 0) ? 0 : 1;
}

// Takes n button texts, at least one and at most 8 of them used, and returns the very pointer that
// was passed for the chosen button. With ABORT and CONTINUE, an answer of 1 from tk_dialog returns
// CONTINUE. The texts become part of a Tcl command, so they have to be free of characters that are
// special to Tcl.
char const* IOPanel::dialog(char const* title, char const* text, int n, ...) {
  std::string command = "tk_dialog .iop_dialog \"";
  command.append(title).append("\" {").append(text).append("} {} 0 ");
  va_list ap;
  va_start(ap, n);
  char const* buttons[8] = {};
  for (int i = 0; i < n && i < 8; i++) {
    buttons[i] = va_arg(ap, char const*);
    command.append(" \"").append(buttons[i]).append("\"");
  }
  va_end(ap);
  Tcl_Eval(interp, command.c_str());
  int index = atoi(Tcl_GetStringResult(interp));
  // A closed window (-1) or a failed dialog answers the first button.
  if (index < 0 || index >= n || index >= 8) index = 0;
  return buttons[index];
}

char const* const Quennic::ABORT = "abort step";
char const* const Quennic::CONTINUE = "continue step";
char const* const Quennic::CLOSE = "close";

// Statuses 2, 3 and 4 open a dialog; others count as no error and answer CONTINUE without one. The
// index starts at 0 but the message counts from 1, so k = 0 reads "1th assert".
char const* Quennic::check_assert_error(int k) {
  char text[64];
  switch (exe->assert_status(k)) {
    case 2: snprintf(text, sizeof text, "%dth assert raised nil", k + 1); break;
    case 3: snprintf(text, sizeof text, "%dth assert raised divbyzero", k + 1); break;
    case 4: snprintf(text, sizeof text, "%dth assert raised false", k + 1); break;
    default: return CONTINUE;
  }
  // ABORT comes first because dialog answers the first button when its window is closed without a
  // choice.
  return panel->dialog("RUN TIME ERROR", text, 2, ABORT, CONTINUE);
}

// Works like check_assert_error, but has no case for status 4, which stands for a false assertion.
char const* Quennic::check_output_error(int j) {
  char text[64];
  switch (exe->output_status(j)) {
    case 2: snprintf(text, sizeof text, "%dth output raised nil", j + 1); break;
    case 3: snprintf(text, sizeof text, "%dth output raised divbyzero", j + 1); break;
    default: return CONTINUE;
  }
  return panel->dialog("RUN TIME ERROR", text, 2, ABORT, CONTINUE);
}

// Comparing addresses is enough, because dialog returns one of the pointers it was given and the
// check functions otherwise return CONTINUE itself.
static bool is_abort(char const* answer) { return answer == Quennic::ABORT; }

int quennic_step(void* data) {
  Quennic* q = static_cast<Quennic*>(data);
  RPExe* exe = q->exe;
  IOPanel* panel = q->panel;
  // All inputs are copied before the program runs, so one step works on a single set of values.
  for (int i = 0; i < exe->nb_inputs(); i++) panel->export_loop_input(i, exe->input_loc(i));
  // Without the phased calls, step() has already run when the outputs are checked; an abort then
  // just stops the remaining outputs from being shown.
  if (!exe->allows_eval_outputs()) {
    if (exe->step() != 0) {
      panel->dialog("MAJOR RUN TIME ERROR", "step is aborted", 1, Quennic::CLOSE);
      return 1;
    }
    for (int j = 0; j < exe->nb_outputs(); j++) {
      if (is_abort(q->check_output_error(j))) return 1;
      panel->import_loop_output(j, exe->output_loc(j));
    }
    return 0;
  }
  // The order matters: the outputs are computed, then the assertions and outputs are checked, and
  // end_step commits last. An abort returns before end_step, so the step is not committed.
  exe->init_step();
  exe->eval_outputs();
  for (int k = 0; k < exe->nb_assertions(); k++)
    if (is_abort(q->check_assert_error(k))) return 1;
  // Outputs are shown one by one as they pass, so an abort at j = 2 leaves outputs 0 and 1 already
  // updated in the panel.
  for (int j = 0; j < exe->nb_outputs(); j++) {
    if (is_abort(q->check_output_error(j))) return 1;
    panel->import_loop_output(j, exe->output_loc(j));
  }
  exe->end_step();
  return 0;
}

// Resets the history of the program alone; InputVars and OutputVars are not touched here.
int quennic_reset(void* data) {
  static_cast<Quennic*>(data)->exe->reset_history();
  return 1;
}
