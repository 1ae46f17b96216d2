// The Tcl/Tk script that builds the simulator's window for a panel.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "kettar/errors.h"
#include "kettar/int_list.h"
#include "kettar/pty_stream.h"
#include "ombrin/io_panel.h"

// Shown in the window title. The QuennicArgs constructor holds the same number as its own literal,
// so the two have to be changed together.
static char const VERSION_TEXT[] = "1.75";

// Texts of the panel file and names of the program are written so that Tcl
// reads them back literally, whatever they hold; ordinary texts keep the
// plain form of the script.
static std::string escaped(char const* s, char const* specials) {
  std::string w;
  for (; *s; s++) {
    // Without the unsigned cast, bytes from 0x80 up could be negative and would be taken for
    // control characters; as it is they are copied unchanged.
    unsigned char c = static_cast<unsigned char>(*s);
    if (c == '\n') w += "\\n";
    else if (c == '\t') w += "\\t";
    else if (c == '\r') w += "\\r";
    else if (c < 0x20 || c == 0x7f) {
      char code[8];
      snprintf(code, sizeof code, "\\u%04x", c);
      w += code;
    } else {
      if (strchr(specials, c)) w += '\\';
      w += static_cast<char>(c);
    }
  }
  return w;
}

static char const QUOTE_SPECIALS[] = "$[]\\\"";

// A word written where the script has no quoting around it.
static std::string bare(char const* s) { return *s ? escaped(s, " ;$[]{}\\\"") : "{}"; }

// A word for a place the script quotes with double quotes.
static std::string quoted(char const* s) { return "\"" + escaped(s, QUOTE_SPECIALS) + "\""; }

// A word for a place the script quotes with braces: kept in braces when they
// hold it literally (balanced, no backslash), else in double quotes.
static std::string braced(char const* s) {
  // A closing brace that precedes its opening one is caught at once, so "}{" is quoted although
  // its count would end at zero. A backslash is refused because Tcl skips an escaped brace when
  // matching and replaces backslash-newline even inside braces.
  int depth = 0;
  for (char const* p = s; *p; p++) {
    if (*p == '\\' || (*p == '}' && --depth < 0)) return quoted(s);
    if (*p == '{') depth++;
  }
  if (depth != 0) return quoted(s);
  return std::string("{") + s + "}";
}
static std::string braced(std::string const& s) { return braced(s.c_str()); }

// An array element read with $name(index) inside double quotes.
static std::string in_index(char const* s) { return escaped(s, "$[]\\\"()"); }

// Joins the parts without escaping, for example InputVars(x); callers pass the result through
// bare() or braced() before writing it.
static std::string element(char const* array, char const* name) { return std::string(array) + "(" + name + ")"; }

enum TypeClass { BOOL_CLASS, INT_CLASS, REAL_CLASS, OTHER_CLASS };

// Compares symbol numbers, not text, so the type must come from the same table as the panel's own
// type symbols. The real, double and float types share one class and thus the same widgets.
static TypeClass type_class(IOPanel* o, int type) {
  if (type == o->bool_symbol) return BOOL_CLASS;
  if (type == o->int_symbol) return INT_CLASS;
  if (type == o->real_symbol || type == o->double_symbol || type == o->float_symbol) return REAL_CLASS;
  return OTHER_CLASS;
}

// Writes the Tcl variables of one input and settles its label. It must run before to_tk() of the
// same input, which reads label and refers to VarLabel and the bounds written here. IOPanel::to_tk
// keeps that order.
void PanelInput::to_tk_var(PtyStream* out) {
  char const* n = owner->symbol(name);
  out->put("lappend Global(input_names) %s\n", bare(n).c_str());
  out->put("lappend Global(input_types) %s\n", bare(owner->symbol(type)).c_str());
  char const* min = nullptr;
  char const* max = nullptr;
  char const* step = nullptr;
  label = name;
  // The modifiers are a flat list of key, value, key, value. "min 0 max 10" takes two turns and
  // leaves min "0" and max "10". A repeated key keeps its last value, and a last key without a
  // value is ignored.
  for (IntList* m = modifiers; m && m->tail(); m = m->tail()->tail()) {
    char const* key = owner->symbol(m->head());
    int value = m->tail()->head();
    if (!strcmp(key, "min")) min = owner->symbol(value);
    else if (!strcmp(key, "max")) max = owner->symbol(value);
    else if (!strcmp(key, "step")) step = owner->symbol(value);
    else if (!strcmp(key, "label")) label = value;
    else Warning("PanelInput:var2tk: unrecognized modifier ``%s''\n", key);
  }
  out->put("set %s %s\n", bare(element("VarLabel", n).c_str()).c_str(), braced(owner->symbol(label)).c_str());
  switch (type_class(owner, type)) {
    case BOOL_CLASS:
      out->put("set %s 0\n", bare(element("InputVars", n).c_str()).c_str());
      // This separate list lets TraceAutoStep put the booleans back to 0 without touching the
      // numeric inputs.
      out->put("lappend Global(boolean_input_names) %s\n", bare(n).c_str());
      break;
    case INT_CLASS:
      // The bounds are written as text, without a numeric check here. An input with no modifiers
      // runs from -256 to 255, and a real one from -100.0 to 100.0 in steps of 0.1.
      out->put("set %s %s\n", bare(element("MinInt", n).c_str()).c_str(), braced(min ? min : "-256").c_str());
      out->put("set %s %s\n", bare(element("MaxInt", n).c_str()).c_str(), braced(max ? max : "255").c_str());
      break;
    case REAL_CLASS:
      out->put("set %s %s\n", bare(element("MinReal", n).c_str()).c_str(), braced(min ? min : "-100.0").c_str());
      out->put("set %s %s\n", bare(element("MaxReal", n).c_str()).c_str(), braced(max ? max : "100.0").c_str());
      out->put("set %s %s\n", bare(element("StepReal", n).c_str()).c_str(), braced(step ? step : "0.1").c_str());
      break;
    default:
      IError("PanelInput::to_tk_var : unknown type '%s'\n", owner->symbol(type));
  }
}

// The counterpart for outputs: the same pairs of modifiers, but "label" is the one key known here,
// and others give a warning.
void PanelOutput::to_tk_var(PtyStream* out) {
  char const* n = owner->symbol(name);
  out->put("lappend Global(output_names) %s\n", bare(n).c_str());
  out->put("lappend Global(output_types) %s\n", bare(owner->symbol(type)).c_str());
  out->put("\n");
  label = name;
  for (IntList* m = modifiers; m && m->tail(); m = m->tail()->tail()) {
    char const* key = owner->symbol(m->head());
    if (!strcmp(key, "label")) label = m->tail()->head();
    else Warning("PanelOutput:var2tk: unrecognized modifier ``%s''\n", key);
  }
  out->put("set %s %s\n", bare(element("VarLabel", n).c_str()).c_str(), braced(owner->symbol(label)).c_str());
  if (type_class(owner, type) == OTHER_CLASS)
    IError("PanelOutput::to_tk_var : unknown type '%s'\n", owner->symbol(type));
  // The "?" stands until a step or a reset writes a value. TraceBO could not test it as a boolean,
  // so this line has to come before the trace that to_tk() installs.
  out->put("set %s ?\n", bare(element("OutputVars", n).c_str()).c_str());
}

// Writes the frame, then the sons, then the packing. Tk needs a parent window before its children,
// and the sons have no tk_path to pack until their own to_tk() has run.
void PanelForm::to_tk(PtyStream* out, char const* parent) {
  set_path(parent, ".f", ++owner->form_counter);
  out->put("frame %s\n", tk_path);
  for (PanelList* l = sons; l; l = l->tail()) l->head()->to_tk(out, tk_path);
  // One "pack append" command, continued by a backslash and newline for each son. Sons of a line
  // are packed from the left, those of other forms from the top.
  out->put("pack append %s", tk_path);
  for (PanelList* l = sons; l; l = l->tail())
    out->put("\\\n   %s {%s frame center expand fill}", l->head()->tk_path, mode == line ? "left" : "top");
  out->put("\n");
}

void PanelBox::to_tk(PtyStream* out, char const* parent) {
  set_path(parent, ".box", ++owner->widget_counter);
  out->put("frame %s\n", tk_path);
  // An unnamed box still gets a label, holding one space, so the pack command below finds its .l
  // window.
  if (name != NONE_SYMBOL) out->put("label %s.l -text %s\n", tk_path, braced(owner->symbol(name)).c_str());
  else out->put("label %s.l -text { }\n", tk_path);
  out->put("pack append %s \\\n   %s.l \\\n   {top frame center expand fill}\n", tk_path, tk_path);
}

// Produces two windows: a frame in the panel with the button .b, and a separate toplevel .tl that
// holds the son inside .tl.f. The toplevel starts withdrawn, and both the button and its dismiss
// button switch it through InvertPopup.
void PanelPopup::to_tk(PtyStream* out, char const* parent) {
  set_path(parent, ".pop", ++owner->widget_counter);
  char const* t = owner->symbol(title);
  out->put("frame %s\n", tk_path);
  out->put("toplevel %s.tl\n", tk_path);
  out->put("wm withdraw %s.tl\n", tk_path);
  out->put("wm positionfrom %s.tl program\n", tk_path);
  out->put("wm title %s.tl %s\n", tk_path, quoted(t).c_str());
  out->put("button %s.tl.dismiss -text dismiss -font {helvetica 12 italic} -fg blue -command \"InvertPopup %s.tl\"\n",
           tk_path, tk_path);
  out->put("frame %s.tl.f -bd 2 -relief sunken\n", tk_path);
  out->put("pack %s.tl.f -side top -expand 1 -fill both\n", tk_path);
  out->put("pack %s.tl.dismiss -side top -anchor center -expand 0 -fill none\n", tk_path);
  out->put("button %s.b -text %s -font {helvetica 12 italic} -fg blue -command \"InvertPopup %s.tl\"\n",
           tk_path, quoted(t).c_str(), tk_path);
  // ".tl.f" and the terminator take 6 bytes, so 8 leaves two to spare.
  size_t size = strlen(tk_path) + 8;
  char* frame = new char[size];
  snprintf(frame, size, "%s.tl.f", tk_path);
  // Has to precede the last pack command, which uses the son's tk_path.
  son->to_tk(out, frame);
  delete[] frame;
  out->put("pack append %s %s.b {top frame center expand fill}\n", tk_path, tk_path);
  out->put("pack %s -side top -expand 1 -fill both\n", son->tk_path);
}

void PanelInput::to_tk(PtyStream* out, char const* parent) {
  char const* n = owner->symbol(name);
  // The name appears below in two forms: escaped for an index such as $VarLabel(x) inside double
  // quotes, and braced where the variable itself is named.
  std::string label_ref = in_index(n);
  // An empty label text leaves the text option out of the widget.
  bool labelled = label != owner->empty_symbol;
  switch (type_class(owner, type)) {
    case BOOL_CLASS:
      set_path(parent, ".bif", ++owner->widget_counter);
      out->put("frame %s\n", tk_path);
      // Both a push button .b and a check button .cb are created, and one of them is packed.
      // Auto-step uses the push button, compose the check button, and TraceAutoStep swaps them
      // later through bif_list.
      out->put("button %s.b\\\n", tk_path);
      if (labelled) out->put(" -text \"$VarLabel(%s)\" \\\n", label_ref.c_str());
      // Quoted twice because Tcl parses it twice: name x gives {TreatBI {x}}, whose outer braces
      // go when the button is created and inner ones when it is pressed.
      out->put(" -command %s\n", braced("TreatBI " + braced(n)).c_str());
      out->put("checkbutton %s.cb\\\n", tk_path);
      if (labelled) out->put("-text \"$VarLabel(%s)\" \\\n", label_ref.c_str());
      out->put("-variable %s\n", braced(element("InputVars", n)).c_str());
      // Tested when the script runs, so Global(auto_step) must already be set; IOPanel::to_tk does
      // that before it writes the widgets.
      out->put("if $Global(auto_step) then {\n   pack append %s %s.b {top frame center expand fill}\n"
               "} else {\n   pack append %s %s.cb {top frame center expand fill}\n}\n",
               tk_path, tk_path, tk_path, tk_path);
      out->put("lappend Global(bif_list) %s\n", tk_path);
      break;
    case INT_CLASS:
    case REAL_CLASS: {
      bool real = type_class(owner, type) == REAL_CLASS;
      set_path(parent, real ? ".rif" : ".iif", ++owner->widget_counter);
      out->put("frame %s\n", tk_path);
      out->put("scale %s.%s\\\n", tk_path, real ? "rs" : "is");
      if (labelled) out->put("   -label \"$VarLabel(%s)\" \\\n", label_ref.c_str());
      // The bounds are read from the arrays filled by to_tk_var(), when the script creates the
      // scale. The StepReal line below is needed for reals alone.
      out->put("   -from \"$%s(%s)\" \\\n", real ? "MinReal" : "MinInt", label_ref.c_str());
      out->put("   -to \"$%s(%s)\" \\\n", real ? "MaxReal" : "MaxInt", label_ref.c_str());
      if (real) out->put("   -resolution \"$StepReal(%s)\" \\\n", label_ref.c_str());
      out->put("   -orient {horizontal}\\\n   -relief {raised}\\\n   -variable %s\n",
               braced(element("InputVars", n)).c_str());
      out->put("pack append %s \\\n   %s.%s {left frame center expand fill} \n", tk_path, tk_path, real ? "rs" : "is");
      out->put("lappend Global(%s) %s\n", real ? "rif_list" : "iif_list", tk_path);
      break;
    }
    default:
      IError("PanelInput::to_tk:  unknown type '%s'\n", owner->symbol(type));
  }
  out->put("set %s {%s}\n", bare(element("InputPaths", n).c_str()).c_str(), tk_path);
}

void PanelOutput::to_tk(PtyStream* out, char const* parent) {
  char const* n = owner->symbol(name);
  std::string label_ref = in_index(n);
  bool labelled = label != owner->empty_symbol;
  TypeClass c = type_class(owner, type);
  if (c == BOOL_CLASS) {
    set_path(parent, ".bof", ++owner->widget_counter);
    out->put("frame %s\n", tk_path);
    out->put("label %s.l", tk_path);
    if (labelled) out->put(" -text \"$VarLabel(%s)\" ", label_ref.c_str());
    out->put("\n");
    // Each later write to the variable makes TraceBO recolour the label. TraceBO finds the label
    // through OutputPaths, which is set at the end of this function, before a step can write a
    // value.
    out->put("trace variable %s w TraceBO\n", bare(element("OutputVars", n).c_str()).c_str());
    out->put("pack append %s %s.l {top frame center expand fill}\n", tk_path, tk_path);
    out->put("lappend Global(bof_list) %s\n", tk_path);
  } else if (c == INT_CLASS || c == REAL_CLASS) {
    set_path(parent, c == REAL_CLASS ? ".rof" : ".iof", ++owner->widget_counter);
    out->put("frame %s\n", tk_path);
    out->put("label %s.ln\\\n", tk_path);
    if (labelled) out->put(" -text \"$VarLabel(%s)\" \\\n", label_ref.c_str());
    out->put(" -anchor {sw}\n");
    // Numeric outputs need no trace, since -textvariable keeps the label equal to the variable.
    out->put("label %s.lv\\\n -relief {groove}\\\n -textvariable %s\n", tk_path,
             braced(element("OutputVars", n)).c_str());
    out->put("pack append %s \\\n   %s.ln {top frame center expand fill} \\\n   %s.lv {top frame center expand fill}\n",
             tk_path, tk_path, tk_path);
    out->put("lappend Global(%s) %s\n", c == REAL_CLASS ? "rof_list" : "iof_list", tk_path);
  } else {
    IError("PanelOutput::to_tk:  unknown type '%s'\n", owner->symbol(type));
  }
  out->put("set %s {%s}\n", bare(element("OutputPaths", n).c_str()).c_str(), tk_path);
}

// Writes the Tcl procedures that the widgets and traces call. With debug set, the module's reset
// command is printed instead of called, while its step command is printed and still called.
static void put_procedures(PtyStream* out, char const* module, int debug) {
  out->put("###### Procedures \n");
  out->put("proc Verbose {msg} {\n   global Global\n   if $Global(verbose) then {\n"
           "      puts $Global(verbose_channel) $msg\n      flush $Global(verbose_channel)\n   }\n}\n");
  out->put("proc VerboseNNL {msg} {\n   global Global\n   if $Global(verbose) then {\n"
           "      puts -nonewline $Global(verbose_channel) $msg\n      flush $Global(verbose_channel)\n   }\n}\n");
  // The three parameters are what Tcl adds to a trace command: array name, element and operation.
  // In TraceBO the element is thus the name of the output.
  out->put("proc TraceVerbose {tab var op} {\n   global Global\n"
           "   Verbose \"#program $Global(module_name)\"\n   VerboseNNL \"#inputs\"\n"
           "   foreach n $Global(input_names) t $Global(input_types) { VerboseNNL \" $n:$t\" }\n"
           "   Verbose \"\"\n   VerboseNNL \"#outputs\"\n"
           "   foreach n $Global(output_names) t $Global(output_types) { VerboseNNL \" $n:$t\" }\n"
           "   Verbose \"\"\n}\n");
  out->put("proc TraceShowStep {tab var op} {\n   global Global\n   if $Global(show_step) then {\n"
           "      pack append . .step {top frame center fillx}\n   } else {\n      pack unpack .step\n   }\n}\n");
  // Swaps the widgets of the boolean inputs when the mode changes. Entering auto-step also clears
  // the booleans, because a value left by a check button would otherwise stay set behind a push
  // button that shows no state.
  out->put("proc TraceAutoStep {tab var op} {\n   global Global InputVars\n   if $Global(auto_step) then {\n"
           "      foreach bif $Global(bif_list) {\n         pack unpack $bif.cb\n"
           "         pack append $bif $bif.b {top frame center expand fill}\n      }\n"
           "      foreach n $Global(boolean_input_names) { set InputVars($n) 0 }\n   } else {\n"
           "      foreach bif $Global(bif_list) {\n         pack unpack $bif.b\n"
           "         pack append $bif $bif.cb {top frame center expand fill}\n      }\n   }\n}\n");
  out->put("proc InvertPopup { toppath } {\n   if {[wm state $toppath] == \"normal\"} then {\n"
           "      wm withdraw $toppath\n   } else {\n      wm deiconify $toppath\n   }\n"
           "   wm positionfrom $toppath user\n}\n");
  // A press is a pulse: the input is 1 for exactly one step and then 0 again. In compose mode the
  // check buttons hold their values and the Step button runs the step.
  out->put("proc TreatBI { bi } {\n   global Global InputVars\n");
  if (debug) out->put("   puts \"call of \\\"TreatBI $bi\\\"\"\n");
  out->put("   set InputVars($bi) 1\n   TreatStep\n   set InputVars($bi) 0\n}\n");
  out->put("proc TreatII { ii val } {\n   global Global InputVars\n");
  if (debug) out->put("   puts \"call of \\\"TreatII $ii $val\\\"\"\n");
  out->put("   if $Global(auto_step) then { TreatStep }\n}\n");
  out->put("proc TraceBO { tab bo op } {\n   global OutputVars OutputPaths\n   if $OutputVars($bo) then {\n"
           "      $OutputPaths($bo).l configure -bg {#ff0000} -fg {#ffffff}\n   } else {\n"
           "      $OutputPaths($bo).l configure -bg {#efefef} -fg {#afafaf}\n   }\n}\n");
  out->put("proc TraceShowStepCtr {tab var op} {\n   global Global\n   if $Global(show_step_ctr) then {\n"
           "      pack .menu.step_ctr -in .menu -side right\n   } else {\n      pack unpack .menu.step_ctr\n   }\n}\n");
  // Writing 0 to the outputs also fires TraceBO, so boolean outputs return to their inactive
  // colours. The variables are cleared before the module's reset command runs.
  out->put("proc TreatReset { } {\n   global Global InputVars OutputVars\n");
  if (debug) out->put("   puts \"call of \\\"TreatReset\\\"\"\n");
  out->put("   foreach n $Global(input_names) { set InputVars($n) 0 }\n"
           "   foreach n $Global(output_names) { set OutputVars($n) 0 }\n   Verbose \"#reset\"\n");
  if (debug) out->put("   puts \"call of external %s_reset\"\n", module);
  else out->put("   %s_reset\n", module);
  out->put("   set Global(step_ctr) 0\n}\n");
  out->put("proc TreatStep { } {\n   global Global InputVars OutputVars\n");
  if (debug) out->put("   puts \"call of external %s_step\"\n", module);
  // catch yields 0 on success, and only then does the counter move: after step 4 a good step shows
  // 5, while a failed one leaves 4, prints no values and raises no Tcl error.
  out->put("   set step_ok [ catch %s_step ]\n   if {$step_ok == 0} then {\n      incr Global(step_ctr)\n"
           "      if $Global(verbose) then {\n         Verbose \"#step $Global(step_ctr)\"\n"
           "         foreach n $Global(input_names) { VerboseNNL \"$InputVars($n) \" }\n"
           "         VerboseNNL \"#outs \"\n"
           "         foreach n $Global(output_names) { VerboseNNL \"$OutputVars($n) \" }\n"
           "         Verbose \"\"\n      }\n   }\n}\n",
           module);
}

// The order of the script is part of its meaning: procedures, then variables, then windows, then
// the packing, and at the end the traces that act on finished windows.
void IOPanel::to_tk(PtyStream* out, int debug) {
  tk_debug = debug;
  char const* m = module == NONE_SYMBOL ? "" : symbol(module);
  put_procedures(out, m, debug);
  out->put("###### Global variables \n");
  out->put("set Global(module_name) \"%s\"\n", m);
  static char const* const LISTS[] = {"input_names", "input_types", "boolean_input_names", "output_names",
                                      "output_types", "bif_list", "iif_list", "rif_list",
                                      "bof_list", "iof_list", "rof_list"};
  // The lists must exist even when nothing is added to them, as the procedures loop over them: a
  // panel with no boolean input would otherwise make TraceAutoStep fail on an unset variable.
  for (char const* l : LISTS) out->put("set Global(%s) {}\n", l);
  if (inputs) {
    out->put("#Input variables \n");
    // Goes over the panels by port, whereas top->to_tk() below goes through the layout tree. This
    // pass has to come first, since the widgets use its variables.
    for (PanelList* l = inputs; l; l = l->tail()) l->head()->to_tk_var(out);
  }
  if (outputs) {
    out->put("#Output variables \n");
    for (PanelList* l = outputs; l; l = l->tail()) l->head()->to_tk_var(out);
  }
  out->put("set Global(verbose) %d\n", debug);
  out->put("set Global(verbose_channel) stdout\n");
  out->put("set Global(show_step) 1 \n");
  // Set before its trace is added, so this first write does not call TraceAutoStep; later writes,
  // such as those of the Clocks menu, do.
  out->put("set Global(auto_step) 1 \n");
  out->put("trace variable Global(auto_step) w TraceAutoStep\n");
  out->put("set Global(step_ctr) 0\n");
  out->put("set Global(show_step_ctr) 1 \n");
  out->put("###### Main window \n");
  out->put("wm positionfrom . \"\"\n");
  out->put("wm sizefrom . \"\"\n");
  out->put("wm maxsize . 1024 864\n");
  out->put("wm title . \"Ombrin %s - %s\"\n", VERSION_TEXT, m);
  out->put("###### Menu \n");
  out->put("frame .menu -borderwidth {2} -relief {raised}\n");
  out->put("set Global(files_menu) .menu.files.m\n");
  out->put("set Global(options_menu) .menu.options.m\n");
  out->put("set Global(clocks_menu) .menu.clocks.m\n");
  out->put("set Global(user_menu) .menu.userframe\n");
  out->put("menubutton .menu.files -text {Files} -underline {0} -menu $Global(files_menu)\n");
  out->put("menu $Global(files_menu)\n");
  // The command name is built from the module name, like the reset and step commands in
  // put_procedures, so commands with these names must exist when the entries are used.
  out->put("$Global(files_menu) add command -command {%s_save_iop} -label {Save %s.iop}\n", m, m);
  out->put("$Global(files_menu) add separator\n");
  out->put("$Global(files_menu) add command -command {exit} -label {Quit}\n");
  out->put("menubutton .menu.options -text {Options} -underline {0} -menu $Global(options_menu)\n");
  out->put("menu $Global(options_menu)\n");
  out->put("$Global(options_menu) add checkbutton -variable {Global(verbose)} -label {Verbose}\n");
  out->put("$Global(options_menu) add checkbutton -variable {Global(show_step)} -label {Show Step button}\n");
  out->put("$Global(options_menu) add checkbutton -variable {Global(show_step_ctr)} -label {Show Step counter}\n");
  out->put("menubutton .menu.clocks -text {Clocks} -underline {0} -menu $Global(clocks_menu)\n");
  out->put("menu $Global(clocks_menu)\n");
  out->put("$Global(clocks_menu) add command -command {TreatReset} -label {Reset}\n");
  out->put("$Global(clocks_menu) add separator\n");
  out->put("$Global(clocks_menu) add radiobutton -variable {Global(auto_step)} -label {Auto Step} -value 1\n");
  out->put("$Global(clocks_menu) add radiobutton -variable {Global(auto_step)} -label {Compose} -value 0\n");
  out->put("$Global(clocks_menu) add separator\n");
  out->put("frame $Global(user_menu)\n");
  out->put("pack append .menu \\\n   .menu.files {left frame center} \\\n   .menu.options {left frame center} \\\n"
           "   .menu.clocks {left frame center} \\\n   $Global(user_menu) {left frame center}\n");
  out->put("button .step -command {TreatStep} -text {Step}\n");
  out->put("label .menu.step_ctr -borderwidth {2} -textvariable {Global(step_ctr)} -relief {sunken}\n");
  out->put("pack append .menu .menu.step_ctr {right frame center}\n");
  out->put("####### User defined panel \n");
  out->put("frame .panel -borderwidth {2} -relief {raised}\n");
  // Without a top form the .panel frame is created but not packed, and the window shows just the
  // menu and the Step button.
  if (top) {
    top->to_tk(out, ".panel");
    out->put("#Top packing\n");
    out->put("pack append .panel %s {top frame center expand fill}\n", top->tk_path);
  }
  out->put("####### General packing \n");
  // The packing order is the order on screen: menu, panel, Step button. TraceShowStep appends
  // .step again at the end, so a hidden button comes back below the panel.
  out->put("pack append . .menu {top frame center fillx}\n");
  if (top) out->put("pack append . .panel {top frame center expand fill}\n");
  out->put("pack append . .step {top frame center fillx}\n");
  out->put("####### Epilogue ... \n");
  // Each variable is traced and then written with its own value, which fires the trace once and
  // applies the initial state. Placed earlier, TraceShowStep and TraceShowStepCtr would act on
  // windows that do not exist yet.
  out->put("trace variable Global(verbose) w TraceVerbose\n");
  out->put("set Global(verbose) $Global(verbose)\n");
  out->put("trace variable Global(show_step) w TraceShowStep\n");
  out->put("set Global(show_step) $Global(show_step)\n");
  out->put("trace variable Global(show_step_ctr) w TraceShowStepCtr\n");
  out->put("set Global(show_step_ctr) $Global(show_step_ctr)\n");
}
