#include "pictures/magick.h"

#include <dlfcn.h>
#include <errno.h>

#include "base/error.h"
#include "base/module_file.h"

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
  if (file.empty() || file.front() != '/' || file == program_invocation_name)
    return ExecutableFolder();
  return file.substr(0, file.rfind('/') + 1);
}

}  // namespace

const MagickFunctions& Magick() {
  static const MagickFunctions* functions = nullptr;
  static const std::string error = [] {
    const std::string file = ModuleFile(LibraryFolder(), "tessitype-magick.so");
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
