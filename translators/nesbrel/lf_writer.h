// nesbrel's writer: the first output of a combinational ec program as a
// chain of lf formula definitions.
#ifndef NESBREL_LF_WRITER_H
#define NESBREL_LF_WRITER_H

class Exp;
class ExpList;
class NetInterface;
class PtyStream;

class LfWriter {
 public:
  // Does the whole run; a null output name writes on the standard output.
  LfWriter(char const* file, char const* outname);

  // L extended with the locals found below e, the last found first.
  ExpList* collect_locals(Exp* e, ExpList* list);
  // The name of the local whose normal form e is, else its definition.
  void write_exp(Exp* e);
  void write_def(Exp* e);
  // The definitions of a list of locals, oldest entry first.
  void print_local_decls(ExpList* list);

 private:
  char const* local_name(Exp* e);
  void write_pieces(Exp* e, int by_definition);

  NetInterface* net_;
  PtyStream* out_;
  int cone_key_;
};

#endif
