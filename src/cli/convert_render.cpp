#include "cli/convert_render.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>

#include "base/error.h"

namespace tessitype::cli {
namespace {

TessitypeRenderFn render = nullptr;

std::string ExecutableFolder() {
  char path[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return "./";
  std::string exe(path, static_cast<size_t>(n));
  return exe.substr(0, exe.rfind('/') + 1);
}

}  // namespace

void StartPictureRendering(int argc, char** argv) {
  if (render) return;
  const std::string module = ExecutableFolder() + "tessitype-convert-render.so";
  void* handle = dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) throw Error(std::string("Cannot load the picture renderer: ") + dlerror());
  auto start = reinterpret_cast<TessitypeStartGuiFn>(dlsym(handle, "TessitypeStartGui"));
  auto draw = reinterpret_cast<TessitypeRenderFn>(dlsym(handle, "TessitypeRender"));
  if (!start || !draw)
    throw Error("Cannot load the picture renderer: \"" + module + "\" lacks its entry points");
  static int qtArgc = 1;
  (void)argc;
  start(&qtArgc, argv);
  render = draw;
}

RenderedArt RenderArtPicture(const std::vector<ArtCell>& cells, const FontSpec& font,
                             TColor background) {
  if (!render) throw Error("The picture renderer was not started");
  RenderedArt out;
  render(&cells, &font, background, &out);
  return out;
}

}  // namespace tessitype::cli
