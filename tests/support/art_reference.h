#pragma once
// The plain way to draw the art: one QPainter::drawText per cell, with an opaque background.
// The yardstick that the fast renderer is checked and timed against.

#include <QImage>
#include <vector>

#include "base/font_spec.h"
#include "convert/converter.h"

namespace tessitype {

// Draws `cells` on a width × height picture filled with `background`.
QImage DrawArtWithPainter(const std::vector<ArtCell>& cells, const FontSpec& font,
                          TColor background, int width, int height);

}  // namespace tessitype
