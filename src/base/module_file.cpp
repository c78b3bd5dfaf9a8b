#include "base/module_file.h"

#include <limits.h>
#include <unistd.h>

#include "base/version.h"

namespace tessitype {

std::string ExecutableFolder() {
  char path[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return "./";
  const std::string exe(path, static_cast<size_t>(n));
  return exe.substr(0, exe.rfind('/') + 1);
}

std::string ModuleFile(const std::string& folder, const std::string& name) {
  const std::string beside = folder + name;
  if (access(beside.c_str(), F_OK) == 0) return beside;
  return folder + kInstalledModulesFromBin + "/" + name;
}

}  // namespace tessitype
