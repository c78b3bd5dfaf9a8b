#include "pictures/magick.h"

#include <dlfcn.h>
#include <errno.h>
#include <limits.h>
#include <unistd.h>

#include "base/error.h"
#include "base/version.h"

extern "C" {
using TessitypeMagickFunctionsFn = const tessitype::picture_detail::MagickFunctions* (*)();
}

namespace tessitype::picture_detail {

namespace {

// The folder of the library or program this code is in. A program's own name as the loader
// knows it is the name it was started by (found on PATH, or relative): its real file is asked
// of the system instead.
std::string LibraryFolder() {
  Dl_info info{};
  std::string file;
  if (dladdr(reinterpret_cast<void*>(&Magick), &info) != 0 && info.dli_fname != nullptr)
    file = info.dli_fname;
  if (file.empty() || file.front() != '/' || file == program_invocation_name) {
    char path[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n > 0) file.assign(path, static_cast<size_t>(n));
  }
  const size_t slash = file.rfind('/');
  return slash == std::string::npos ? "./" : file.substr(0, slash + 1);
}

}  // namespace

const MagickFunctions& Magick() {
  static const MagickFunctions* functions = nullptr;
  static const std::string error = [] {
    // Beside this code in the build folder or a portable copy, else where an installed
    // program keeps its modules (when this code is in an executable).
    std::string file = LibraryFolder() + "tessitype-magick.so";
    if (access(file.c_str(), F_OK) != 0)
      file = LibraryFolder() + kInstalledModulesFromBin + "/tessitype-magick.so";
    void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) return std::string("Cannot load the picture library: ") + dlerror();
    auto get =
        reinterpret_cast<TessitypeMagickFunctionsFn>(dlsym(handle, "TessitypeMagickFunctions"));
    if (!get || !(functions = get()))
      return "Cannot load the picture library: \"" + file + "\" lacks its entry point";
    return std::string();
  }();
  if (!error.empty()) throw Error(error);
  return *functions;
}

}  // namespace tessitype::picture_detail
