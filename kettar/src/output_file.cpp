#include "kettar/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include "kettar/errors.h"

// A temporary file not yet renamed over its target. The list is read by an
// interrupt handler, so it changes only with SIGINT blocked.
struct Pending {
  char* path;
  Pending* next;
};

namespace {

Pending* volatile pending_files = nullptr;

class InterruptsBlocked {
 public:
  InterruptsBlocked() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigprocmask(SIG_BLOCK, &set, &saved_);
  }
  ~InterruptsBlocked() { sigprocmask(SIG_SETMASK, &saved_, nullptr); }

 private:
  sigset_t saved_;
};

void remove_at_exit() { OutputFile::remove_pending(); }

Pending* add_pending(const char* path) {
  static bool hooked = false;
  if (!hooked) {
    std::atexit(remove_at_exit);
    hooked = true;
  }
  Pending* p = new Pending{strdup(path), nullptr};
  InterruptsBlocked blocked;
  p->next = pending_files;
  pending_files = p;
  return p;
}

void drop_pending(Pending* p, bool remove_file) {
  {
    InterruptsBlocked blocked;
    Pending* volatile* link = &pending_files;
    while (*link != nullptr && *link != p) link = &(*link)->next;
    if (*link == p) *link = p->next;
  }
  if (remove_file) unlink(p->path);
  std::free(p->path);
  delete p;
}

std::string directory_of(const std::string& path) {
  std::string::size_type slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// The file a chain of symlinks ends at, which may not exist yet. Returns
// false (errno ELOOP) for a chain that does not end.
bool follow_links(std::string& path) {
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st;
    if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return true;
    std::string link(static_cast<size_t>(st.st_size > 0 ? st.st_size : PATH_MAX) + 1, '\0');
    ssize_t n = readlink(path.c_str(), &link[0], link.size());
    if (n < 0) return false;
    link.resize(static_cast<size_t>(n));
    path = link[0] == '/' ? link : directory_of(path) + "/" + link;
  }
  errno = ELOOP;
  return false;
}

}  // namespace

OutputFile::~OutputFile() { discard(); }

bool OutputFile::open(const char* name) {
  discard();
  name_ = name;
  target_ = name;
  if (!follow_links(target_)) return false;

  struct stat st;
  if (stat(target_.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) {
      errno = EISDIR;
      return false;
    }
    if (!S_ISREG(st.st_mode)) {
      file_ = fopen(target_.c_str(), "w");
      return file_ != nullptr;
    }
  }

  std::string tmpl = directory_of(target_) + "/.ormel_XXXXXX";
  int fd;
  {
    // Registered before an interrupt can leave it behind.
    InterruptsBlocked blocked;
    fd = mkstemp(&tmpl[0]);
    if (fd < 0) return false;
    pending_ = add_pending(tmpl.c_str());
  }
  // The file gets the permissions a plainly created file would have.
  mode_t mask = umask(0);
  umask(mask);
  fchmod(fd, 0666 & ~mask);
  file_ = fdopen(fd, "w");
  if (file_ == nullptr) {
    int err = errno;
    close(fd);
    discard();
    errno = err;
    return false;
  }
  return true;
}

void OutputFile::commit(bool backup) {
  if (file_ == nullptr) return;
  bool written = fflush(file_) == 0 && !ferror(file_);
  bool closed = fclose(file_) == 0;
  file_ = nullptr;
  if (!written || !closed) {
    discard();
    if (!written) Error("can't write file '%s'", name_.c_str());
    Error("can't close file '%s'", name_.c_str());
  }
  if (pending_ == nullptr) return;

  // No interrupt between the backup and the new file taking its place.
  InterruptsBlocked blocked;
  std::string backup_name = target_ + ".bak";
  bool backed_up = false;
  struct stat st;
  if (backup && lstat(target_.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
    if (std::rename(target_.c_str(), backup_name.c_str()) == 0)
      backed_up = true;
    else
      Warning("can't rename '%s' to '%s' (%s)", target_.c_str(), backup_name.c_str(),
              std::strerror(errno));
  }
  if (std::rename(pending_->path, target_.c_str()) != 0) {
    int err = errno;
    if (backed_up) std::rename(backup_name.c_str(), target_.c_str());
    discard();
    Error("can't write file '%s' (%s)", name_.c_str(), std::strerror(err));
  }
  drop_pending(pending_, false);
  pending_ = nullptr;
}

void OutputFile::discard() {
  if (file_ != nullptr) {
    fclose(file_);
    file_ = nullptr;
  }
  if (pending_ != nullptr) {
    drop_pending(pending_, true);
    pending_ = nullptr;
  }
}

void OutputFile::remove_pending() {
  for (Pending* p = pending_files; p != nullptr; p = p->next) unlink(p->path);
}
