// The simulator's panel model: module name, one widget per input and output,
// and a tree of layout panels under one top panel. Names are symbols of the
// simulator's table.
#ifndef OMBRIN_IO_PANEL_H
#define OMBRIN_IO_PANEL_H

#include <tcl.h>

class IntList;
class PtyStream;
class SymbolTable;
class IOPanel;

// Marks a missing name or label; real symbols are the ints that add_symbol returns.
int const NONE_SYMBOL = -1;

// Base of all layout panels and widgets. The two empty bodies mean that a kind with nothing to
// declare or define writes nothing, so a new kind must override them to appear in those parts.
class Panel {
 public:
  explicit Panel(IOPanel* owner) : owner(owner) {}
  virtual ~Panel() {}
  virtual void to_iop_decl(PtyStream*) {}
  virtual void to_iop_def(PtyStream*) {}
  virtual void to_iop_exp(PtyStream* out);
  virtual void add_son(Panel*);
  virtual void append_son(Panel*);
  virtual int type_ident();
  virtual void to_tk_var(PtyStream*);
  virtual void to_tk(PtyStream*, char const* parent);

  int ident() const { return name; }
  void set_ident(int n) { name = n; }
  int is_linked() const { return linked; }
  // Only sets the flag; there is no method to undo it.
  void link() { linked = 1; }

  int name = NONE_SYMBOL;
  int linked = 0;
  IntList* modifiers = nullptr;
  IOPanel* owner;
  char* tk_path = nullptr;

 protected:
  void set_path(char const* parent, char const* mark, int number);
};

// A chain of cells, with the null pointer as the empty list. Deleting a cell frees neither the
// panel nor the rest of the chain.
class PanelList {
 public:
  explicit PanelList(Panel* p) : panel(p) {}
  PanelList(Panel* p, PanelList* r) : rest(r), panel(p) {}
  Panel* head() const { return panel; }
  PanelList* tail() const { return rest; }
  PanelList* append(PanelList* l);
  // For a list that may be empty: a null self gives back l, where the member form would need an
  // object. The result must be stored, since the head can change.
  static PanelList* append(PanelList* self, PanelList* l) { return self ? self->append(l) : l; }

  PanelList* rest = nullptr;
  Panel* panel;
};

// The enum is unscoped, so line and col become global names wherever this header is included.
enum PanelFormMode { line = 0, col = 1 };

// A row or column of panels, as mode tells. It overrides add_son and append_son, which the box and
// the popup leave to the base; sons is null while the form is empty.
class PanelForm : public Panel {
 public:
  PanelForm(IOPanel* owner, PanelFormMode m) : Panel(owner), mode(m) {}
  void to_iop_def(PtyStream* out) override;
  void to_iop_exp(PtyStream* out) override;
  void add_son(Panel* p) override;
  void append_son(Panel* p) override;
  void to_tk(PtyStream* out, char const* parent) override;
  PanelFormMode mode;
  PanelList* sons = nullptr;
};

class PanelBox : public Panel {
 public:
  explicit PanelBox(IOPanel* owner) : Panel(owner) {}
  void to_iop_def(PtyStream* out) override;
  void to_iop_exp(PtyStream* out) override;
  void to_tk(PtyStream* out, char const* parent) override;
};

// Holds exactly one son, fixed at construction, and a title given as a symbol.
class PanelPopup : public Panel {
 public:
  PanelPopup(IOPanel* owner, int t, Panel* s) : Panel(owner), title(t), son(s) {}
  void to_iop_def(PtyStream* out) override;
  void to_iop_exp(PtyStream* out) override;
  void to_tk(PtyStream* out, char const* parent) override;
  int title;
  Panel* son;
};

class PanelInOut : public Panel {
 public:
  PanelInOut(IOPanel* owner, int n, int t, IntList* m) : Panel(owner), type(t) {
    // name and modifiers belong to Panel, so they cannot stand in this class's initializer list
    // and are set in the body.
    name = n;
    modifiers = m;
  }
  void to_iop_decl(PtyStream* out) override;
  int type_ident() override { return type; }
  int type;
  // The constructor takes no label, so it stays NONE_SYMBOL until someone sets it.
  int label = NONE_SYMBOL;
};

class PanelInput : public PanelInOut {
 public:
  using PanelInOut::PanelInOut;
  void to_tk_var(PtyStream* out) override;
  void to_tk(PtyStream* out, char const* parent) override;
};

class PanelOutput : public PanelInOut {
 public:
  using PanelInOut::PanelInOut;
  void to_tk_var(PtyStream* out) override;
  void to_tk(PtyStream* out, char const* parent) override;
};

// Command texts evaluated after the rc file, from the front.
struct StringList {
  // The length is computed once, from the tail: 1 for a null r, 3 in front of a list of 2.
  // Changing rest afterwards leaves it stale. The command text is kept by pointer, so it must
  // outlive the cell.
  StringList(char const* c, StringList* r) : command(c), rest(r), length(r ? r->length + 1 : 1) {}
  char const* command;
  StringList* rest;
  int length;
};

// The void* parameter is untyped, so a callback must cast it back to the type its caller really
// passes.
typedef int (*LoopFunction)(void*);

class IOPanel {
 public:
  // The constructor only calls init, and stepping alone has an initializer below. A new field
  // therefore needs its start value in init or at its declaration.
  IOPanel(Tcl_Interp* interp, SymbolTable* symbols) { init(interp, symbols); }
  void init(Tcl_Interp* interp, SymbolTable* symbols);

  int add_symbol(char const* text);
  char const* symbol(int s) const;
  void define_module(int m) { module = m; }
  int module_ident() const { return module; }
  int nb_inputs() const { return input_count; }
  int nb_outputs() const { return output_count; }
  PanelList* input_panels() const { return inputs; }
  PanelList* output_panels() const { return outputs; }

  void give_a_name(int name, Panel* p);
  Panel* get_by_name(int name);
  void define_top(Panel* p);
  PanelInput* createPanelInput(int name, int type, IntList* modifiers);
  PanelOutput* createPanelOutput(int name, int type, IntList* modifiers);
  PanelForm* createPanelLine(PanelList* sons);
  PanelForm* createPanelCol(PanelList* sons);
  PanelBox* createPanelBox();
  PanelPopup* createPanelPopup(int title, Panel* son);

  bool read_iop(char const* path);
  // Reads an open file, which it closes; path names it in the warnings.
  bool read_iop(FILE* file, char const* path);
  bool write_iop(char const* path);
  bool write_iop(FILE* file);
  bool write_iop();
  void write_iop(PtyStream* out);

  void to_tk(PtyStream* out, int debug);
  // reset and step have the same type, so swapping them still compiles.
  void init_loop(int debug, void* client, LoopFunction reset, LoopFunction step, char const* rc,
                 StringList* extra);
  // The const shows the direction: this call may write into cell, while import_loop_output only
  // reads from it. Both are untyped, so the cell must have the type that the widget expects.
  void export_loop_input(int i, void* cell);
  int import_loop_output(int i, void const* cell);
  char const* dialog(char const* title, char const* text, int n, ...);

  SymbolTable* symbols;
  int module;
  Panel* top;
  PanelList* named;
  int input_count, output_count;
  PanelList* inputs;
  PanelList* outputs;
  int tk_debug;
  Tcl_Interp* interp;
  int loop_debug;
  void* client;
  LoopFunction step_function;
  LoopFunction reset_function;
  char const* rc_file;
  StringList* extra_commands;
  Panel** input_array;
  Panel** output_array;
  int bool_symbol, int_symbol, real_symbol, double_symbol, float_symbol, empty_symbol;
  int form_counter, widget_counter;
  int stepping = 0;  // a step command is running

 private:
  PanelForm* create_form(PanelFormMode mode, PanelList* sons);
  void put_type_list(PtyStream* out, char const* list, PanelList* l);
};

#endif
