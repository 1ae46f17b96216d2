// Runs saved fuzz inputs through a target outside libFuzzer, each in the
// same isolation as under the fuzzer: fuzz_replay ec_norm|rif|oc|iop|prandel file-or-dir...
// A crash or a sanitizer report ends the process; otherwise every input is
// named as it runs (its own output follows), and the status is 0.
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_run.h"

// Networks are never freed by design; the runs release their own blocks.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

namespace {

void collect(std::string const& path, std::vector<std::string>& files) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return;
  if (!S_ISDIR(st.st_mode)) {
    files.push_back(path);
    return;
  }
  DIR* dir = opendir(path.c_str());
  if (!dir) return;
  std::vector<std::string> names;
  while (dirent* e = readdir(dir))
    if (e->d_name[0] != '.') names.push_back(e->d_name);
  closedir(dir);
  std::sort(names.begin(), names.end());
  for (auto const& n : names) collect(path + "/" + n, files);
}

bool read_file(std::string const& path, std::vector<std::uint8_t>& data) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  data.clear();
  std::uint8_t buffer[65536];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) data.insert(data.end(), buffer, buffer + n);
  std::fclose(f);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  struct {
    char const* name;
    int (*run)(std::uint8_t const*, std::size_t);
  } const targets[] = {{"ec_norm", ec_norm_fuzz_one}, {"rif", rif_fuzz_one}, {"oc", oc_fuzz_one},
                     {"iop", iop_fuzz_one}, {"prandel", prandel_fuzz_one}};
  int (*target)(std::uint8_t const*, std::size_t) = nullptr;
  for (auto const& t : targets)
    if (argc >= 2 && std::strcmp(argv[1], t.name) == 0) target = t.run;
  if (!target) {
    std::fprintf(stderr, "usage: fuzz_replay ec_norm|rif|oc|iop|prandel file-or-dir...\n");
    return 64;
  }
  std::vector<std::string> files;
  for (int i = 2; i < argc; i++) collect(argv[i], files);
  fuzz_warm_up();
  std::vector<std::uint8_t> data;
  for (auto const& f : files) {
    if (!read_file(f, data)) {
      std::fprintf(stderr, "fuzz_replay: can't read %s\n", f.c_str());
      return 1;
    }
    std::fprintf(stderr, "fuzz_replay: %s\n", f.c_str());
    target(data.data(), data.size());
  }
  std::fprintf(stderr, "fuzz_replay: %zu inputs replayed\n", files.size());
  return 0;
}
