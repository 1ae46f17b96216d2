// kormid's writer: the boolean part of an ec program as a BLIF circuit.
#ifndef KORMID_BLIF_WRITER_H
#define KORMID_BLIF_WRITER_H

#include <deque>
#include <string>

class Exp;
class NetInterface;
class PtyStream;

class BlifWriter {
 public:
  // Does the whole run; a null output name makes "<node>.blif".
  BlifWriter(char const* file, char const* outname);

  // The signal name of a node, made and interned on first use.
  char const* signal_name(Exp* e);
  // The gate of e, then depth first those of the nodes below it.
  void write_names(Exp* e);

 private:
  // A node to define; output, when not -1, is the output whose buffer of
  // the node comes first.
  struct Definition {
    Exp* e;
    int output;
  };

  void write_cover(Exp* e);

  NetInterface* net_;
  PtyStream* out_;
  int mark_key_;
  int name_key_;
  int local_counter_;
  std::deque<std::string> names_;  // signal names by annotation, from 1
};

#endif
