#include "cli/convert_render.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <mutex>

#include "base/error.h"
#include "base/version.h"
#include "pictures/picture_file.h"
#include "pictures/picture_file_detail.h"

namespace tessitype::cli {
namespace {

struct Module {
  TessitypeStartGuiFn start = nullptr;
  TessitypeRenderFn render = nullptr;
  TessitypeSizeFn size = nullptr;
  std::string error;  // why it could not be loaded
};

std::string ExecutableFolder() {
  char path[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return "./";
  std::string exe(path, static_cast<size_t>(n));
  return exe.substr(0, exe.rfind('/') + 1);
}

const Module& TheModule() {
  static const Module module = [] {
    Module m;
    // Beside the executable in the build folder or a portable copy, else where an installed
    // program keeps its modules.
    std::string file = ExecutableFolder() + "tessitype-convert-render.so";
    if (access(file.c_str(), F_OK) != 0)
      file = ExecutableFolder() + kInstalledModulesFromBin + "/tessitype-convert-render.so";
    void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
      m.error = std::string("Cannot load the picture renderer: ") + dlerror();
      return m;
    }
    m.start = reinterpret_cast<TessitypeStartGuiFn>(dlsym(handle, "TessitypeStartGui"));
    m.render = reinterpret_cast<TessitypeRenderFn>(dlsym(handle, "TessitypeRender"));
    m.size = reinterpret_cast<TessitypeSizeFn>(dlsym(handle, "TessitypeArtSize"));
    if (!m.start || !m.render || !m.size)
      m.error = "Cannot load the picture renderer: \"" + file + "\" lacks its entry points";
    return m;
  }();
  if (!module.error.empty()) throw Error(module.error);
  return module;
}

bool guiStarted = false;

}  // namespace

void StartPictureRendering(int, char** argv) {
  if (guiStarted) return;
  static int qtArgc = 1;
  TheModule().start(&qtArgc, argv);
  guiStarted = true;
}

RenderedArt RenderArtPicture(const std::vector<ArtCell>& cells, const FontSpec& font,
                             TColor background) {
  if (!guiStarted) throw Error("The picture renderer was not started");
  RenderedArt out;
  TheModule().render(&cells, &font, background, &out);
  return out;
}

ArtPictureExtent ArtPictureSizeFor(const std::vector<ArtCell>& cells, const FontSpec& font) {
  if (!guiStarted) throw Error("The picture renderer was not started");
  ArtPictureExtent out;
  TheModule().size(&cells, &font, &out);
  return out;
}

}  // namespace tessitype::cli
