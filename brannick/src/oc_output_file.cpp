/*
 * Writes a list of text parts in order to one named output file, and lets an interrupt discard
 * output still pending before the process ends.
 */
#include "brannick/oc_output_file.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "kettar/output_file.h"
#include "kettar/pty_stream.h"

namespace {

extern "C" void on_interrupt(int)
{
    std::signal(SIGINT, SIG_DFL);
    OutputFile::remove_pending();
    // Skips atexit handlers and stdio flushing, which must not run inside a signal handler.
    _exit(1);
}

// Never returns null: a failed open ends the process with status 1.
OutputFile* open_output(const char* name)
{
    OutputFile* output = new OutputFile;
    if (!output->open(name)) {
        std::fprintf(stderr, "can't open file '%s'\n", name);
        std::exit(1);
    }
    return output;
}

// Put in place when destroyed, the earlier file kept as a backup; any name,
// "stdout" included, is a file.
class OcOutputStream : public PtyStream {
public:
    explicit OcOutputStream(const char* name) : PtyStream(open_output(name), 80, true) {}
};

}  // namespace

void install_oc_interrupt_handler()
{
    struct sigaction action;
    // Zeroed flags leave SA_NODEFER off, so SIGINT stays blocked while its handler runs.
    std::memset(&action, 0, sizeof action);
    action.sa_handler = on_interrupt;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
}

void write_oc_file(const char* name, TmpPtyStream* const* parts, int nb_parts)
{
    // Destroyed on return, after the last part is put; with nb_parts 0 the file is still opened.
    OcOutputStream out(name);
    for (int i = 0; i < nb_parts; ++i)
        out.put(parts[i]);
}
