#include "ombrin/dro_load.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstring>
#include <string>

static char _err_msg[1024];

char const* DROLoad::load(char const* path) {
  dlerror();
  // A name without a directory means the file here, not one that the
  // library search path happens to hold.
  std::string file = strchr(path, '/') ? path : std::string("./") + path;
  handle = dlopen(file.c_str(), RTLD_LAZY);
  // Tested on the handle: a stale loader error must not fail a good load.
  if (!handle) {
    char const* error = dlerror();
    return error ? error : "cannot load object";
  }
  dlerror();
  void* symbol = dlsym(handle, "dro_desc");
  char const* error = dlerror();
  if (error) return error;
  if (!symbol) return "dro_desc is null";
  DroDesc* d = static_cast<DroDesc*>(symbol);
  char const* version = d->version ? d->version : "(null)";
  if (strcmp(version, "1.1") != 0) {
    snprintf(_err_msg, sizeof _err_msg, "Bad DRO version, expected %s, get %s\n", "1.1", version);
    return _err_msg;
  }
  desc = d;
  if (desc->init) desc->init();
  reset_history();
  return nullptr;
}
