#include "brannick/oc_output_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "kettar/errors.h"
#include "kettar/pty_stream.h"

namespace {

// The temporary file being written, removed by an interrupt or an exit
// before it has been renamed over the output.
const char* volatile pending_tmp = nullptr;

extern "C" void on_interrupt(int)
{
    std::signal(SIGINT, SIG_DFL);
    const char* path = pending_tmp;
    if (path != nullptr)
        unlink(path);
    _exit(1);
}

void remove_pending_tmp()
{
    const char* path = pending_tmp;
    pending_tmp = nullptr;
    if (path != nullptr) {
        unlink(path);
        std::free(const_cast<char*>(path));
    }
}

// Write errors name the output file, not the temporary one.
class OcOutputStream : public PtyStream {
public:
    OcOutputStream(FILE* file, const char* label) : PtyStream(file, 80, nullptr, label) {}
};

void block_interrupt(bool block)
{
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigprocmask(block ? SIG_BLOCK : SIG_UNBLOCK, &set, nullptr);
}

[[noreturn]] void cannot_open(const char* name)
{
    std::fprintf(stderr, "can't open file '%s'\n", name);
    std::exit(1);
}

std::string directory_of(const std::string& name)
{
    std::string::size_type slash = name.rfind('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return name.substr(0, slash);
}

}  // namespace

void install_oc_interrupt_handler()
{
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = on_interrupt;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
}

void write_oc_file(const char* name, TmpPtyStream* const* parts, int nb_parts)
{
    static bool cleanup_registered = false;
    if (!cleanup_registered) {
        std::atexit(remove_pending_tmp);
        cleanup_registered = true;
    }

    struct stat st;
    if (lstat(name, &st) == 0 && S_ISDIR(st.st_mode))
        cannot_open(name);

    std::string tmpl = directory_of(name) + "/.brannick_XXXXXX";
    block_interrupt(true);
    int fd = mkstemp(&tmpl[0]);
    if (fd >= 0)
        pending_tmp = strdup(tmpl.c_str());
    block_interrupt(false);
    if (fd < 0)
        cannot_open(name);

    // The file gets the permissions a plainly created file would have.
    mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);

    FILE* file = fdopen(fd, "w");
    if (file == nullptr) {
        close(fd);
        remove_pending_tmp();
        cannot_open(name);
    }
    {
        // Its destructor flushes and closes, ending the run on any failure.
        OcOutputStream out(file, name);
        for (int i = 0; i < nb_parts; ++i)
            out.put(parts[i]);
    }

    // No interrupt between the backup and the new file taking its place.
    block_interrupt(true);
    std::string backup = std::string(name) + ".bak";
    bool backed_up = false;
    if (lstat(name, &st) == 0 && S_ISREG(st.st_mode)) {
        if (std::rename(name, backup.c_str()) == 0)
            backed_up = true;
        else
            Warning("can't rename '%s' to '%s' (%s)", name, backup.c_str(), std::strerror(errno));
    }
    if (std::rename(pending_tmp, name) != 0) {
        int err = errno;
        if (backed_up)
            std::rename(backup.c_str(), name);
        remove_pending_tmp();
        Error("can't write file '%s' (%s)", name, std::strerror(err));
    }
    const char* done = pending_tmp;
    pending_tmp = nullptr;
    std::free(const_cast<char*>(done));
    block_interrupt(false);
}
