#include "render/shape_masks.h"

#include <array>

#include "convert/converter.h"
#include "render/glyph_masks.h"

namespace tessitype {
namespace {

std::string FontKey(const FontSpec& f) {
  return f.family + '\n' + std::to_string(f.pointSize) + (f.bold ? "b" : "") +
         (f.italic ? "i" : "") + (f.underline ? "u" : "") + (f.strikeOut ? "s" : "");
}

// Points taken across and down each sample, so that a sample holds the mean coverage of the
// pixels it spans, each counted by how much of it falls inside.
constexpr int kPoints = 8;

}  // namespace

ShapeGlyphs MakeShapeGlyphs(const FontSpec& font, const std::string& set) {
  ShapeGlyphs out;
  out.fontKey = FontKey(font);
  const std::shared_ptr<GlyphMasks> masks = GlyphMasks::ForFont(font);
  std::array<bool, 256> seen{};
  // A character's half of a cell: 4/5 of the point size across (half the cell step), 8/5 down,
  // in pixels, as the cells are laid out.
  const long long across = 4LL * font.pointSize, down = 8LL * font.pointSize;
  for (char ch : set) {
    if (seen[static_cast<unsigned char>(ch)]) continue;
    seen[static_cast<unsigned char>(ch)] = true;
    ShapeGlyph glyph;
    glyph.byte = ch;
    const GlyphMask& m = masks->get(&ch, 1);
    const auto alphaAt = [&](long long x, long long y) -> int {
      x -= m.maskX, y -= m.maskY;
      if (x < 0 || y < 0 || x >= m.width || y >= m.height) return 0;
      return m
          .alpha3[(static_cast<size_t>(y) * static_cast<size_t>(m.width) + static_cast<size_t>(x)) *
                  3];
    };
    for (int sy = 0; sy < kShapeSampleHeight; ++sy)
      for (int sx = 0; sx < kShapeSampleWidth; ++sx) {
        int sum = 0;
        for (int j = 0; j < kPoints; ++j)
          for (int i = 0; i < kPoints; ++i) {
            // The point's centre in pixels: (sample + (i + 1/2) / kPoints) × size / samples / 5.
            const long long x = ((2LL * kPoints * sx + 2 * i + 1) * across) /
                                (2LL * kPoints * kShapeSampleWidth * 5);
            const long long y = ((2LL * kPoints * sy + 2 * j + 1) * down) /
                                (2LL * kPoints * kShapeSampleHeight * 5);
            sum += alphaAt(x, y);
          }
        glyph.coverage[static_cast<size_t>(sy * kShapeSampleWidth + sx)] =
            static_cast<uint8_t>((sum + kPoints * kPoints / 2) / (kPoints * kPoints));
      }
    out.glyphs.push_back(glyph);
  }
  return out;
}

std::shared_ptr<const ShapeGlyphs> ShapeGlyphsFor(const FontSpec& font, const std::string& set) {
  thread_local std::shared_ptr<const ShapeGlyphs> cached;
  thread_local std::string cachedSet;
  if (!cached || cached->fontKey != FontKey(font) || cachedSet != set) {
    cached = std::make_shared<const ShapeGlyphs>(MakeShapeGlyphs(font, set));
    cachedSet = set;
  }
  return cached;
}

}  // namespace tessitype
