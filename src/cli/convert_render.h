#pragma once
// The Qt side of tessitype-convert. Qt's libraries cost more start-up time than a whole text
// conversion, so they live in a module beside the executable, loaded only to draw art
// pictures.

#include <string>
#include <vector>

#include "base/font_spec.h"
#include "convert/art_picture.h"
#include "convert/converter.h"
#include "convert/rgb_image.h"
#include "convert/shape_glyphs.h"

namespace tessitype::cli {

// Loads the module and starts its GUI application object (offscreen unless QT_QPA_PLATFORM
// says otherwise). Call once, from the main thread, before any RenderArtPicture. Throws
// Error when the module cannot be loaded.
void StartPictureRendering(int argc, char** argv);

// RenderArt, run in the module. Safe from worker threads once rendering has started.
RenderedArt RenderArtPicture(const std::vector<ArtCell>& cells, const FontSpec& font,
                             TColor background);

// ArtPictureSize for the picture RenderArtPicture would draw, run in the module: nothing is
// painted. Safe from worker threads once rendering has started.
ArtPictureExtent ArtPictureSizeFor(const std::vector<ArtCell>& cells, const FontSpec& font);

// MakeShapeGlyphs, run in the module: the shapes style's glyphs of the art font. Needs
// StartPictureRendering.
ShapeGlyphs ShapeGlyphsOf(const FontSpec& font, const std::string& set);

// FontHasSextants (render/qt_font.h), run in the module: whether the art font has all the
// sextants. Call from the main thread once rendering has started.
bool ArtFontHasSextants(const FontSpec& font);

// ArtFontCellsOf (render/qt_font.h), run in the module: how the art font sets a character.
// Safe from worker threads once rendering has started.
ArtFontCells ArtFontCellsFor(const FontSpec& font);

}  // namespace tessitype::cli

// The module's entry points, looked up by name.
extern "C" {
using TessitypeStartGuiFn = void (*)(int* argc, char** argv);
using TessitypeRenderFn = void (*)(const std::vector<tessitype::ArtCell>* cells,
                                   const tessitype::FontSpec* font, tessitype::TColor background,
                                   tessitype::RenderedArt* out);
using TessitypeSizeFn = void (*)(const std::vector<tessitype::ArtCell>* cells,
                                 const tessitype::FontSpec* font, tessitype::ArtPictureExtent* out);
using TessitypeShapeGlyphsFn = void (*)(const tessitype::FontSpec* font, const std::string* set,
                                        tessitype::ShapeGlyphs* out);
using TessitypeSextantsFn = void (*)(const tessitype::FontSpec* font, bool* out);
using TessitypeFontCellsFn = void (*)(const tessitype::FontSpec* font,
                                      tessitype::ArtFontCells* out);
// Returns "" and fills `out`, or returns the error message.
}
