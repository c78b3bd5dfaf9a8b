#pragma once
// The shapes style's glyphs, cut from the masks the renderer draws the art with. Needs a
// QGuiApplication.

#include <memory>
#include <string>

#include "base/font_spec.h"
#include "convert/shape_glyphs.h"

namespace tessitype {

// Each distinct character of `set` (code page bytes) in `font`, as much of it as falls in a
// character's half of a cell of the font's size, drawn where the art draws it.
ShapeGlyphs MakeShapeGlyphs(const FontSpec& font, const std::string& set);

// MakeShapeGlyphs, kept per thread for the last font and set asked.
std::shared_ptr<const ShapeGlyphs> ShapeGlyphsFor(const FontSpec& font, const std::string& set);

}  // namespace tessitype
