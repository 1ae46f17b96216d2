// The simulator command "run_quennic", its options and its start-up.
#include "ombrin/quennic.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <tk.h>

#include "abrith/init_script.h"
#include "abrith/time_handler.h"
#include "kettar/errors.h"
#include "kettar/symbol_table.h"
#include "ombrin/dro_load.h"
#include "ombrin/io_panel.h"
#include "ombrin/rp_zorvik.h"

// The cast is unchecked. It holds because the handlers below are listed in QuennicArgs::ARGS,
// which the QuennicArgs constructor passes to its own parse().
static QuennicArgs* self(ArgsMng* a) { return static_cast<QuennicArgs*>(a); }

static void treat_help_arg(ArgsMng* a, int) {
  fprintf(stderr, "recognized options :\n");
  a->usage(0);
  exit(0);
}
static void treat_verbose_arg(ArgsMng* a, int) { self(a)->verbose_flag = 1; }
static void treat_savepanel_arg(ArgsMng* a, int) { self(a)->save_panel_flag = 1; }
static void treat_dbgtk_arg(ArgsMng* a, int) { self(a)->dbgtk_flag = 1; }
// This handler and treat_compose_arg each clear the other's flag, so the last option wins: "-auto
// -comp" ends with auto_step_flag 0 and compose_flag 1.
static void treat_auto_step_arg(ArgsMng* a, int) {
  self(a)->auto_step_flag = 1;
  self(a)->compose_flag = 0;
}
static void treat_compose_arg(ArgsMng* a, int) {
  self(a)->auto_step_flag = 0;
  self(a)->compose_flag = 1;
}

// Takes the word after the option and completes it: "foo" becomes "foo.iop", "foo.iop" stays as it
// is, and "foo.txt" is an error. The lines after each check depend on Error() not returning.
static void treat_panel_arg(ArgsMng* a, int) {
  static char const EXPECTED[] = "QuennicArgs : <file>[.iop] expected after '-p' option";
  char const* word = a->next();
  // A word starting with '-' counts as missing, so "-p -v" is refused instead of naming a panel
  // "-v".
  if (!word || word[0] == '-') Error("%s", EXPECTED);
  if (self(a)->panel_file) Error("QuennicArgs : '-p' option multiply defined");
  char const* dot = file_extension(word);
  if (dot && strcmp(dot, ".iop") != 0) Error("%s", EXPECTED);
  // Four characters for ".iop" plus the terminator: "foo" needs 3 + 5 = 8 bytes.
  size_t size = strlen(word) + 5;
  // The option object owns this copy and its destructor deletes it.
  char* copy = new char[size];
  snprintf(copy, size, "%s%s", word, dot ? "" : ".iop");
  self(a)->panel_file = copy;
}

static void treat_input_arg(ArgsMng* a, int) {
  if (self(a)->input_file)
    Error("bad command : two input file names ? ('%s' and '%s')", self(a)->input_file, a->current());
  // Unlike panel_file, this is just the pointer that current() returned, so the destructor does
  // not delete it.
  self(a)->input_file = a->current();
}

// Short and long spellings are separate rows sharing one handler, so a change to an option has to
// be made in both. The "Debug :" row has neither option name nor handler. The last row has no name
// either, but carries treat_input_arg, the handler for the program file.
ArgToken const QuennicArgs::ARGS[] = {
    {0, 1, "-h", treat_help_arg, 0, "(-help): display available options"},
    {0, 0, "-help", treat_help_arg, 0, ": display available options"},
    {0, 1, "-v", treat_verbose_arg, 0, "set verbose mode"},
    {0, 1, "-sp", treat_savepanel_arg, 0, "(-savepanel): save the used panel in <node>.iop"},
    {0, 0, "-savepanel", treat_savepanel_arg, 0, "(-savepanel): save the used panel in <node>.iop"},
    {0, 1, "-auto", treat_auto_step_arg, 0, "start in auto-step mode"},
    {0, 1, "-comp", treat_compose_arg, 0, "start in compose mode"},
    {0, 1, "-p", treat_panel_arg, 0, "(-panel) <file>[.iop] : select the panel interface"},
    {0, 0, "-panel", treat_panel_arg, 0, "<file>[.iop] : select the panel interface"},
    {1, 1, nullptr, nullptr, 0, "Debug :"},
    {0, 1, "-dbgtk", treat_dbgtk_arg, 0, ": generates extra Tcl code to debug the panel"},
    {0, 0, nullptr, treat_input_arg, 0, nullptr},
};

// Options are handled during construction, so "-h" ends the process before the object is complete.
QuennicArgs::QuennicArgs(int argc, char** argv) : ArgsMng("quennic", "1.75") {
  parse(argc, argv, ARGS);
  set_errors_tool_name(tool());
}

QuennicArgs::~QuennicArgs() { delete[] panel_file; }

void QuennicArgs::usage() {
  fprintf(stderr, "%s Version %s\nusage: %s [options] <file.ec> | %s -help\n", tool(), version(), tool(), tool());
}

// The argument object is a local of run_quennic_handler, so args must not be read by anything that
// runs after that function has returned.
Quennic::Quennic(Tcl_Interp* i, QuennicArgs* a) : args(a), interp(i) { init(); }

char const* Quennic::symbol(int s) { return (*static_cast<SymbolTable const*>(symbols))[s]; }

void Quennic::init_zorvik_with_ecfile(char const* name) {
  RPZorvik* z = new RPZorvik();
  if (z->init(name, symbols) != 0) Error("Quennic::init_zorvik_with_ecfile : cannot create");
  exe = z;
}

// load() reports failure by returning a text and success by returning null. It is given no symbol
// table, which is one reason why RPExe hands out names and types as strings.
void Quennic::init_zorvik_with_drofile(char const* name) {
  DROLoad* d = new DROLoad();
  char const* error = d->load(name);
  if (error) Error("Quennic::init_zorvik_with_drofile: %s", error);
  exe = d;
}

// The order matters: the symbol table comes first because the names are stored in it, then the
// program, whose node name and ports the panel step needs, then the panel, and last the start-up
// script and settings passed to init_loop.
void Quennic::init() {
  printf("# ombrin version %s\n", args->version());
  fflush(stdout);
  symbols = new SymbolTable();
  if (!args->input_file) {
    args->usage();
    Error("you must specify a ormel (or ec) program\n");
  }
  // The option object and its words go away when run_quennic returns.
  input_file = symbol(symbols->add("%s", args->input_file));
  char const* dot = file_extension(input_file);
  if (dot && !strcmp(dot, ".ec")) init_zorvik_with_ecfile(input_file);
  else if (dot && !strcmp(dot, ".dro")) init_zorvik_with_drofile(input_file);
  else Error("bad file name '%s' : expecting a '.orl' or '.ec' extension", input_file);

  FILE* f = nullptr;
  // A panel named with '-p' must exist. Without the option, "<node>.iop" is tried and its absence
  // is no error: node "foo" looks for "foo.iop".
  if (args->panel_file) {
    panel_file = symbol(symbols->add("%s", args->panel_file));
    f = fopen(panel_file, "r");
    if (!f) Error("Quennic : can't open panel description '%s'", panel_file);
  } else {
    panel_file = symbol(symbols->add("%s.iop", exe->name()));
    f = fopen(panel_file, "r");
    if (f) Verbose("using local file '%s' as panel description\n", panel_file);
  }
  if (f) {
    // The file was opened just to learn whether it can be read; read_iop gets the name, not the
    // stream.
    fclose(f);
    panel = new IOPanel(interp, symbols);
    if (!panel->read_iop(panel_file)) Error("Quennic : failed to read '%s'", panel_file);
    // A file that cannot be parsed is fatal, but one that parses and does not fit the program
    // gives a warning and falls back to the standard panel, even when it was chosen with '-p'.
    if (!check_panel_coherence()) {
      Warning("=> Using standard panel");
      panel = nullptr;  // dropped; the model is never freed
    }
  }
  if (!panel) {
    panel = new IOPanel(interp, symbols);
    init_standard_panel();
  }

  // The first file found wins: PWD, then HOME, each with the plain name before the dotted one,
  // then the installation directory. Unset variables are skipped, and rc stays null if nothing is
  // found.
  char const* rc = nullptr;
  char const* places[3] = {getenv("PWD"), getenv("HOME"), nullptr};
  for (int i = 0; i < 2 && !rc; i++) {
    if (!places[i]) continue;
    rc = search_file(places[i], "ombrinrc.tcl");
    if (!rc) rc = search_file(places[i], ".ombrinrc.tcl");
  }
  char const* install = getenv("ORMEL_INSTALL");
  if (!rc && install) rc = search_file(install, "tcl/ombrinrc.tcl");
  Verbose("rc_file=%s\n", rc ? rc : "NULL");

  // The script written by IOPanel::to_tk already sets Global(auto_step) to 1, so "-comp" is the
  // option that changes the mode. These settings have to be evaluated after that script to have an
  // effect.
  StringList* extra = nullptr;
  if (args->verbose()) extra = new StringList("set Global(verbose) 1", extra);
  if (args->auto_step()) extra = new StringList("set Global(auto_step) 1", extra);
  if (args->compose()) extra = new StringList("set Global(auto_step) 0", extra);
  panel->init_loop(args->dbgtk_flag, this, quennic_reset, quennic_step, rc, extra);
}

// Returns the table's text instead of the local string, which ends with this call. stat() follows
// symbolic links, so a link to a regular file is accepted while a directory is not.
char const* Quennic::search_file(char const* dir, char const* name) {
  std::string path = std::string(dir) + "/" + name;
  struct stat st;
  if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return nullptr;
  return symbol(symbols->add("%s", path.c_str()));
}

// Builds one column for the inputs and one for the outputs, straight from the program's ports.
// Fewer than 10 ports are stacked one by one; from 10 on they go in lines of five, so 12 ports
// give lines of 5, 5 and 2.
bool Quennic::init_standard_panel() {
  panel->define_module(panel->add_symbol(exe->name()));
  for (int side = 0; side < 2; side++) {
    int n = side == 0 ? exe->nb_inputs() : exe->nb_outputs();
    PanelForm* column = panel->createPanelCol(nullptr);
    PanelForm* group = nullptr;
    for (int i = 0; i < n; i++) {
      Panel* p;
      if (side == 0)
        p = panel->createPanelInput(panel->add_symbol(exe->input_ident(i)), panel->add_symbol(exe->input_type(i)),
                                    nullptr);
      else
        p = panel->createPanelOutput(panel->add_symbol(exe->output_ident(i)),
                                     panel->add_symbol(exe->output_type(i)), nullptr);
      if (n < 10) {
        column->append_son(p);
        continue;
      }
      // True for i = 0, so group is set before the first append to it.
      if (i % 5 == 0) {
        group = panel->createPanelLine(nullptr);
        column->append_son(group);
      }
      group->append_son(p);
    }
    panel->give_a_name(panel->add_symbol(side == 0 ? "inpanel" : "outpanel"), column);
  }
  PanelForm* top = panel->createPanelLine(nullptr);
  top->add_son(panel->get_by_name(panel->add_symbol("outpanel")));
  top->add_son(panel->get_by_name(panel->add_symbol("inpanel")));
  panel->define_top(top);
  // init() comes here only when no panel file was accepted, so "-sp" writes nothing for a panel
  // that was read from a file. The name is the one init() tries by default, so a later run can
  // pick the file up.
  if (args->save_panel_flag) panel->write_iop(symbol(symbols->add("%s.iop", exe->name())));
  return true;
}

void Quennic::Error_panel_coherence(char const* reason) {
  Warning("%s:\n=> bad panel '%s' (in '%s') for node '%s' (in '%s')\n=> %s", "Quennic::check_panel_coherence",
          panel->module_ident() == NONE_SYMBOL ? "" : symbol(panel->module_ident()), panel_file, exe->name(),
          input_file, reason);
}

// Ports are matched by position, and on both name and type. A panel with x, y does not fit a
// program with y, x. The check stops at the first difference.
bool Quennic::check_panel_coherence() {
  for (int side = 0; side < 2; side++) {
    int count = side == 0 ? panel->nb_inputs() : panel->nb_outputs();
    int wanted = side == 0 ? exe->nb_inputs() : exe->nb_outputs();
    // Equal counts keep the index i in the loop below within the program's ports.
    if (count != wanted) {
      snprintf(message, sizeof message, side == 0 ? "bad input number (%d != %d)" : "bad output number (%d != %d)",
               count, wanted);
      Error_panel_coherence(message);
      return false;
    }
    int i = 0;
    for (PanelList* l = side == 0 ? panel->input_panels() : panel->output_panels(); l; l = l->tail(), i++) {
      char const* name = symbol(l->head()->ident());
      char const* type = symbol(l->head()->type_ident());
      char const* pname = side == 0 ? exe->input_ident(i) : exe->output_ident(i);
      char const* ptype = side == 0 ? exe->input_type(i) : exe->output_type(i);
      if (strcmp(name, pname) != 0 || strcmp(type, ptype) != 0) {
        snprintf(message, sizeof message,
                 side == 0 ? "input panel '%s : %s' cannot implement '%s : %s'"
                           : "output panel '%s : %s' cannot implement '%s : %s'",
                 name, type, pname, ptype);
        Error_panel_coherence(message);
        return false;
      }
    }
  }
  return true;
}

// Takes its words from the Tcl variables argc and argv, not from its own arguments. Flag 0 makes
// Tcl_GetVar look in the current scope, so the command belongs at global level.
static int run_quennic_handler(ClientData, Tcl_Interp* interp, int, char const**) {
  char const* count = Tcl_GetVar(interp, "argc", 0);
  int argc = count ? atoi(count) : 0;
  if (argc < 0) argc = 0;
  int n = 0;
  char const** list = nullptr;
  char const* argv_text = Tcl_GetVar(interp, "argv", 0);
  if (!argv_text || Tcl_SplitList(interp, argv_text, &n, &list) != TCL_OK) n = 0;
  // Never more words than argc says, and never an unset one.
  if (n < argc) argc = n;
  // Room for the tool name, argc words and a closing null: 2 words need 4 slots. The words still
  // point into list, which therefore has to outlive args.
  char** words = new char*[argc + 2];
  words[0] = const_cast<char*>("quennic");
  for (int i = 0; i < argc; i++) words[i + 1] = const_cast<char*>(list[i]);
  words[argc + 1] = nullptr;
  {
    // The inner block destroys args before the words it may point to are freed.
    QuennicArgs args(argc + 1, words);
    if (argc + 1 < 2) {
      args.usage();
      exit(0);
    }
    // Nothing here keeps or deletes the object, because init() has passed it to init_loop for the
    // reset and step callbacks.
    new Quennic(interp, &args);
  }
  delete[] words;
  // Tcl_SplitList returns the pointers and their strings in one block, so one Tcl_Free releases
  // both.
  if (list) Tcl_Free(reinterpret_cast<char*>(list));
  Tcl_ResetResult(interp);
  return TCL_OK;
}

int run_quennic_Init(Tcl_Interp* interp) {
  Tcl_CreateCommand(interp, "run_quennic", run_quennic_handler, nullptr, nullptr);
  return 0;
}

// Tcl's load command looks for this entry point by name, hence the C linkage. The stubs come first
// because a library built with stubs makes its other Tcl and Tk calls through the tables they
// fill.
extern "C" int Quennic_Init(Tcl_Interp* interp) {
  if (Tcl_InitStubs(interp, "8.6", 0) == nullptr) return TCL_ERROR;
  if (Tk_InitStubs(interp, "8.6", 0) == nullptr) return TCL_ERROR;
  if (Tcl_PkgProvideEx(interp, "Abrith", "1.0", nullptr) == TCL_ERROR) return TCL_ERROR;
  if (Tcl_InitOrmel(interp) != 0) return TCL_ERROR;
  if (TimeHandler_Init(interp) != 0) return TCL_ERROR;
  if (run_quennic_Init(interp) != 0) return TCL_ERROR;
  return TCL_OK;
}
