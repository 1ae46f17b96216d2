#ifndef FENNUP_WRITE_BE_PROGRAM_H
#define FENNUP_WRITE_BE_PROGRAM_H

class NetInterface;
class fennupArgs;

// An OCaml function named after the node answering the table of named
// locals' terms and the term of the first boolean output.
void write_be_program(NetInterface* net, fennupArgs* args);

#endif
