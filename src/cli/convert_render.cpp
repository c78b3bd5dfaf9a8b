#include "cli/convert_render.h"

#include <dlfcn.h>

#include <mutex>

#include "base/error.h"
#include "base/module_file.h"
#include "pictures/picture_file.h"
#include "pictures/picture_file_detail.h"

namespace tessitype::cli {
namespace {

struct Module {
  TessitypeStartGuiFn start = nullptr;
  TessitypeRenderFn render = nullptr;
  TessitypeSizeFn size = nullptr;
  TessitypeShapeGlyphsFn shapeGlyphs = nullptr;
  TessitypeSextantsFn sextants = nullptr;
  TessitypeFontCellsFn fontCells = nullptr;
  std::string error;  // why it could not be loaded
};

const Module& TheModule() {
  static const Module module = [] {
    Module m;
    const std::string file = ModuleFile(ExecutableFolder(), "tessitype-convert-render.so");
    void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
      m.error = std::string("Cannot load the picture renderer: ") + dlerror();
      return m;
    }
    m.start = reinterpret_cast<TessitypeStartGuiFn>(dlsym(handle, "TessitypeStartGui"));
    m.render = reinterpret_cast<TessitypeRenderFn>(dlsym(handle, "TessitypeRender"));
    m.size = reinterpret_cast<TessitypeSizeFn>(dlsym(handle, "TessitypeArtSize"));
    m.shapeGlyphs = reinterpret_cast<TessitypeShapeGlyphsFn>(dlsym(handle, "TessitypeShapeGlyphs"));
    m.sextants = reinterpret_cast<TessitypeSextantsFn>(dlsym(handle, "TessitypeFontHasSextants"));
    m.fontCells = reinterpret_cast<TessitypeFontCellsFn>(dlsym(handle, "TessitypeArtFontCells"));
    if (!m.start || !m.render || !m.size || !m.shapeGlyphs || !m.sextants || !m.fontCells)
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

ShapeGlyphs ShapeGlyphsOf(const FontSpec& font, const std::string& set) {
  if (!guiStarted) throw Error("The picture renderer was not started");
  ShapeGlyphs out;
  TheModule().shapeGlyphs(&font, &set, &out);
  return out;
}

bool ArtFontHasSextants(const FontSpec& font) {
  if (!guiStarted) throw Error("The picture renderer was not started");
  bool out = false;
  TheModule().sextants(&font, &out);
  return out;
}

ArtFontCells ArtFontCellsFor(const FontSpec& font) {
  if (!guiStarted) throw Error("The picture renderer was not started");
  ArtFontCells out;
  TheModule().fontCells(&font, &out);
  return out;
}

}  // namespace tessitype::cli
