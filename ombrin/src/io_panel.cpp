// The panel model and its .iop writer.
#include "ombrin/io_panel.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

#include "kettar/errors.h"
#include "kettar/int_list.h"
#include "kettar/output_file.h"
#include "kettar/pty_stream.h"
#include "kettar/symbol_table.h"

// Keeps the panels as a tree under top, plus three lists: named for the panels that have a name,
// inputs and outputs for those that exchange values. The create functions and give_a_name fill the
// lists, and init has to run first because it sets the symbol table and empties them. Writing
// starts in write_iop, which declares the inputs and outputs and then defines the named panels in
// the order they got their names. Inside a definition, a named son becomes a $name reference and
// an unnamed one is written out in place.
void Panel::to_iop_exp(PtyStream* out) {
  if (name == NONE_SYMBOL) IError("Panel::to_iop_exp : undefined case");
  out->put(" ");
  out->put("$%s", owner->symbol(name));
}
void Panel::add_son(Panel*) { Error("Panel:add_son() is only vurtual"); }
void Panel::append_son(Panel*) { Error("Panel:append_son() is only vurtual"); }
int Panel::type_ident() { Error("Panel:type_ident() is only virtual"); }
void Panel::to_tk_var(PtyStream*) { IError("Panel::to_tk_var is only virtual"); }
void Panel::to_tk(PtyStream*, char const*) { IError("Panel::to_tk is only virtual"); }

// Builds the path as parent, mark and number: ".a", "f" and 3 give ".af3". The 16 spare bytes hold
// the digits, a sign and the final NUL; a 32-bit int needs 12 of them.
void Panel::set_path(char const* parent, char const* mark, int number) {
  size_t size = strlen(parent) + strlen(mark) + 16;
  tk_path = new char[size];
  snprintf(tk_path, size, "%s%s%d", parent, mark, number);
}

// Links l itself to the end without copying its cells, so the caller must not go on using l as a
// separate list. The walk to the last cell makes each call linear in the length.
PanelList* PanelList::append(PanelList* l) {
  PanelList* last = this;
  while (last->rest) last = last->rest;
  last->rest = l;
  return this;
}

// A second parent gets a warning but is still linked, so the son then appears under both forms.
static void warn_if_linked(Panel* p) {
  if (p->is_linked()) {
    Warning("PanelForm::append");
    Warning("   node already linked (are you building a dag ?)");
  }
  p->link();
}

// Puts the son in front in constant time; sons added one by one end up in reverse order.
void PanelForm::add_son(Panel* p) {
  warn_if_linked(p);
  sons = new PanelList(p, sons);
}

// Keeps the order of the calls, at the price of a walk through the list for each son.
void PanelForm::append_son(Panel* p) {
  warn_if_linked(p);
  sons = PanelList::append(sons, new PanelList(p));
}

// Every other method relies on this setup. The type words get their symbols here, so that the loop
// functions can compare the type of a panel by number instead of by text.
void IOPanel::init(Tcl_Interp* i, SymbolTable* s) {
  interp = i;
  symbols = s;
  module = NONE_SYMBOL;
  bool_symbol = add_symbol("bool");
  int_symbol = add_symbol("int");
  real_symbol = add_symbol("real");
  double_symbol = add_symbol("double");
  float_symbol = add_symbol("float");
  empty_symbol = add_symbol("");
  top = nullptr;
  named = inputs = outputs = nullptr;
  input_count = output_count = 0;
  tk_debug = loop_debug = 0;
  client = nullptr;
  step_function = reset_function = nullptr;
  rc_file = nullptr;
  extra_commands = nullptr;
  input_array = output_array = nullptr;
  form_counter = widget_counter = 0;
}

// The text goes in as an argument of "%s", so a percent sign in it is not taken for a format.
int IOPanel::add_symbol(char const* text) { return symbols->add("%s", text); }
// Inside a const method the pointer is const but the table it points to is not; the cast selects
// the const subscript.
char const* IOPanel::symbol(int s) const { return (*static_cast<SymbolTable const*>(symbols))[s]; }

// A panel takes one name and a name belongs to one panel. After "a = box;", the definition "b =
// $a;" fails here, because the reference yields the same panel and it is already named a.
void IOPanel::give_a_name(int name, Panel* p) {
  if (p->ident() != NONE_SYMBOL)
    Error("IOPanel: can't give name '%s' (already named by '%s')", symbol(name), symbol(p->ident()));
  if (get_by_name(name)) Error("IOPanel can't give name '%s' (already used)", symbol(name));
  p->set_ident(name);
  // Appending keeps the order of definition, which the writer depends on: the reader resolves
  // $name only to a panel it has already met.
  named = PanelList::append(named, new PanelList(p));
}

// Inputs, outputs and other named panels share this one list and so one name space. The result is
// null for an unknown name.
Panel* IOPanel::get_by_name(int name) {
  for (PanelList* l = named; l; l = l->tail())
    if (l->head()->ident() == name) return l->head();
  return nullptr;
}

// The name goes through the same checks as others, so a second top is refused before the first one
// is replaced.
void IOPanel::define_top(Panel* p) {
  give_a_name(add_symbol("top"), p);
  top = p;
}

// The panel goes into both named and inputs. Its place in inputs later becomes its index in the
// loop, and input_count has to match the length of that list because init_loop sizes an array with
// it.
PanelInput* IOPanel::createPanelInput(int name, int type, IntList* modifiers) {
  if (get_by_name(name)) Error("IOPanel:createPanelInput : name '%s' already used", symbol(name));
  PanelInput* p = new PanelInput(this, name, type, modifiers);
  named = PanelList::append(named, new PanelList(p));
  inputs = PanelList::append(inputs, new PanelList(p));
  input_count++;
  return p;
}

// The name check covers the inputs too, so an output cannot reuse the name of an input.
PanelOutput* IOPanel::createPanelOutput(int name, int type, IntList* modifiers) {
  if (get_by_name(name)) Error("IOPanel:createPanelOutput : name '%s' already used", symbol(name));
  PanelOutput* p = new PanelOutput(this, name, type, modifiers);
  named = PanelList::append(named, new PanelList(p));
  outputs = PanelList::append(outputs, new PanelList(p));
  output_count++;
  return p;
}

// Takes over the cells of sons and frees them; the panels themselves move into the form. For a, b,
// c the calls add c, then b, then a, which leaves a, b, c. A null list gives a form without sons.
PanelForm* IOPanel::create_form(PanelFormMode mode, PanelList* sons) {
  PanelForm* f = new PanelForm(this, mode);
  // add_son puts in front, so walk the list backwards to keep its order.
  int n = 0;
  for (PanelList* l = sons; l; l = l->tail()) n++;
  Panel** all = new Panel*[n + 1];
  n = 0;
  for (PanelList* l = sons; l;) {
    // The tail has to be read before the delete, since the cell is gone afterwards.
    PanelList* next = l->tail();
    all[n++] = l->head();
    delete l;
    l = next;
  }
  while (n > 0) f->add_son(all[--n]);
  delete[] all;
  return f;
}

PanelForm* IOPanel::createPanelLine(PanelList* sons) { return create_form(line, sons); }
PanelForm* IOPanel::createPanelCol(PanelList* sons) { return create_form(col, sons); }
PanelBox* IOPanel::createPanelBox() { return new PanelBox(this); }
PanelPopup* IOPanel::createPanelPopup(int title, Panel* son) { return new PanelPopup(this, title, son); }

// ---- .iop writer

// A string of the format, after the given prefix: quotes are escaped so that
// it reads back into the same text; a new line or a form feed in it is
// written as it is, where the stream would indent or start a line.
static void put_string(PtyStream* out, char const* prefix, char const* text) {
  std::string value;
  for (char const* c = text; *c; c++) {
    // The text say "hi" is written as "say \"hi\"", and the reader turns each \" back into a plain
    // quote.
    if (*c == '"') value.push_back('\\');
    value.push_back(*c);
  }
  if (!strpbrk(value.c_str(), "\n\f")) {
    out->put("%s\"%s\"", prefix, value.c_str());
    return;
  }
  // The closing quote goes with the text: a line break that the stream put
  // before a piece of its own would fall inside the string.
  out->put("%s\"", prefix);
  // Text still held by the stream has to reach the file first, or it would land after the string
  // written directly below.
  out->flush();
  fputs(value.c_str(), out->file());
  fputc('"', out->file());
}

void PanelInOut::to_iop_decl(PtyStream* out) {
  out->cr();
  out->put("%s : %s", owner->symbol(name), owner->symbol(type));
  // The list is flat, a key cell followed by a value cell, so each turn moves on by two. The keys
  // and values min, 0 give x : int min = "0"; with the value quoted even if it was read as a bare
  // word.
  for (IntList* m = modifiers; m && m->tail(); m = m->tail()->tail()) {
    out->put(" %s =", owner->symbol(m->head()));
    put_string(out, " ", owner->symbol(m->tail()->head()));
  }
  out->put(";");
}

static void exp_list(PtyStream* out, PanelList* l) {
  for (; l; l = l->tail()) l->head()->to_iop_exp(out);
}

static char const* form_word(PanelFormMode m) { return m == line ? "line" : "col"; }

// Writes the body in full although the form has a name; to_iop_exp would give just the reference.
void PanelForm::to_iop_def(PtyStream* out) {
  if (name == NONE_SYMBOL) Error("PanelForm::to_iop_def : the node has no name");
  out->cr();
  out->put("%s = ", owner->symbol(name));
  out->put("%s", form_word(mode));
  out->put(" {");
  out->tab();
  exp_list(out, sons);
  out->untab();
  out->cr();
  out->put("};");
}

void PanelForm::to_iop_exp(PtyStream* out) {
  // A reference instead of the body keeps a panel used in several places down to a single
  // definition.
  if (name != NONE_SYMBOL) {
    out->put(" ");
    out->put("$%s", owner->symbol(name));
    return;
  }
  out->cr();
  out->put("%s", form_word(mode));
  out->put(" {");
  out->tab();
  exp_list(out, sons);
  out->untab();
  out->cr();
  out->put("}");
}

void PanelBox::to_iop_def(PtyStream* out) {
  if (name == NONE_SYMBOL) Error("PanelBox::to_iop_def : the node has no name");
  out->cr();
  out->put("%s = %s ;", owner->symbol(name), "box");
}

void PanelBox::to_iop_exp(PtyStream* out) {
  if (name != NONE_SYMBOL) {
    out->put(" ");
    out->put("$%s", owner->symbol(name));
  } else {
    out->put(" %s", "box");
  }
}

void PanelPopup::to_iop_def(PtyStream* out) {
  if (name == NONE_SYMBOL) Error("PanelPopup::to_iop_def : the node has no name");
  out->cr();
  out->put("%s = %s", owner->symbol(name), "popup");
  put_string(out, " ", owner->symbol(title));
  out->put(" ");
  son->to_iop_exp(out);
  out->put(";");
}

void PanelPopup::to_iop_exp(PtyStream* out) {
  if (name != NONE_SYMBOL) {
    out->put(" ");
    out->put("$%s", owner->symbol(name));
    return;
  }
  out->put(" %s", "popup");
  put_string(out, " ", owner->symbol(title));
  son->to_iop_exp(out);
}

// The sections come out in the order that the parser accepts: module, inputs, outputs, panels. An
// empty section is left out altogether, because the parser wants at least one entry after each
// heading.
void IOPanel::write_iop(PtyStream* out) {
  if (module != NONE_SYMBOL) {
    out->put("%s", "module");
    put_string(out, " ", symbol(module));
  }
  out->cr();
  if (inputs) {
    out->put("inputs");
    out->tab();
    for (PanelList* l = inputs; l; l = l->tail()) l->head()->to_iop_decl(out);
    out->untab();
    out->cr();
  }
  if (outputs) {
    out->put("outputs");
    out->tab();
    for (PanelList* l = outputs; l; l = l->tail()) l->head()->to_iop_decl(out);
    out->untab();
    out->cr();
  }
  // Inputs and outputs are named but defined above: a heading without a
  // definition would not read back.
  bool definitions = false;
  // One panel that is neither input nor output is enough, so the search stops at the first.
  for (PanelList* l = named; l && !definitions; l = l->tail())
    definitions = !dynamic_cast<PanelInOut*>(l->head());
  if (definitions) {
    out->put("panels");
    out->tab();
    for (PanelList* l = named; l; l = l->tail()) l->head()->to_iop_def(out);
    out->untab();
    out->cr();
  }
}

namespace {
// Takes the opened output, put in place when the stream is destroyed.
class PanelFileStream : public PtyStream {
 public:
  explicit PanelFileStream(OutputFile* output) : PtyStream(output, 80, false) {}
};
}  // namespace

bool IOPanel::write_iop(char const* path) {
  // Written whole or not at all: an earlier panel file stays until the new
  // one is complete.
  OutputFile* output = new OutputFile;
  // The output is deleted here just when opening fails; otherwise it passes to the stream below.
  if (!path || !output->open(path)) {
    delete output;
    Warning("IOPanel::write_iop : can't open '%s'\n", path ? path : "null");
    return false;
  }
  {
    PanelFileStream out(output);
    write_iop(&out);
  }  // the stream puts the file in place
  return true;
}

bool IOPanel::write_iop(FILE* file) {
  if (file == stdout || file == stderr) {
    PtyStream out(file, 80, "   ");
    write_iop(&out);
    return true;
  }
  // The stream closes what it writes on; the caller keeps its own handle.
  fflush(file);
  // The duplicate shares the file position with the caller's handle, so after the flush the panel
  // follows what the caller has already written.
  FILE* copy = fdopen(dup(fileno(file)), "w");
  if (!copy) return false;
  PtyStream out(copy, 80, "   ");
  write_iop(&out);
  return true;
}

bool IOPanel::write_iop() { return write_iop(stdout); }
