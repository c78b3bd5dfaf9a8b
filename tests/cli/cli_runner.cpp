#include "cli_runner.h"

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

namespace tessitype::test {

RunResult RunConvert(const std::vector<std::string>& args) {
  return RunProgram(std::string(TESSITYPE_BUILD_DIR) + "/tessitype-convert", args);
}

TempDir::TempDir() {
  char tmpl[] = "/tmp/tessitype_cli_XXXXXX";
  if (!mkdtemp(tmpl)) throw std::runtime_error("mkdtemp failed");
  path_ = tmpl;
}

TempDir::~TempDir() {
  std::system(("rm -rf '" + path_ + "'").c_str());
}

std::vector<std::string> TempDir::files() const {
  std::vector<std::string> names;
  if (DIR* d = opendir(path_.c_str())) {
    while (dirent* e = readdir(d))
      if (std::string(e->d_name) != "." && std::string(e->d_name) != "..")
        names.push_back(e->d_name);
    closedir(d);
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace tessitype::test
