// The sections that tavorel's and gulvet's ba texts share.
#ifndef TRANSLATORS_BA_SECTIONS_H
#define TRANSLATORS_BA_SECTIONS_H

// A section's terminator, then the end of its indentation and a blank line.
void close_section(char const* terminator);
void write_state_section();
void write_input_section();
void write_initial_section();
void write_transition_section();

#endif
