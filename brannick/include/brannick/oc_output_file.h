// Safe replacement of an oc file: the new text goes to a temporary file in
// the output's directory, which is renamed over the output only once it is
// complete; an existing regular file is kept as "<name>.bak".
#ifndef BRANNICK_OC_OUTPUT_FILE_H
#define BRANNICK_OC_OUTPUT_FILE_H

class TmpPtyStream;

// Writes the parts in order into the file `name`. Ends the process through
// Error (status 1) when the file cannot be written; the old file then stays.
void write_oc_file(const char* name, TmpPtyStream* const* parts, int nb_parts);

// SIGINT: remove a half-written temporary file, if any, and _exit(1).
void install_oc_interrupt_handler();

#endif
