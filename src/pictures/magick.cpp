#include "pictures/magick.h"

#include <dlfcn.h>
#include <unistd.h>

#include "base/error.h"
#include "base/version.h"

extern "C" {
using TessitypeMagickFunctionsFn = const tessitype::picture_detail::MagickFunctions* (*)();
}

namespace tessitype::picture_detail {

namespace {

// The folder of the library this code is in: the module is installed beside it.
std::string LibraryFolder() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&Magick), &info) == 0 || info.dli_fname == nullptr)
    return "./";
  const std::string file = info.dli_fname;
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
