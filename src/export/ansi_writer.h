#pragma once
// The art as text for terminals, as `tessitype-convert -f ansi` writes it and the window saves
// it: each cell in its colours by escape sequences, one line a row, in UTF-8.

#include <optional>
#include <string>
#include <string_view>

#include "base/export.h"
#include "convert/converter.h"
#include "convert/palette.h"
#include "convert/rgb_image.h"

TESSITYPE_EXPORT_BEGIN
namespace tessitype {

// The colours of ANSI output. kAuto: for a terminal, what COLORTERM and TERM say it shows;
// for a file or a pipe, 24-bit colour.
// k8: SGR 30-37 and 40-47 only, for places that take no more (chat code blocks).
enum class AnsiColors { kAuto, kTrueColor, k256, k16, k8, kNone };

// The colours a word names, as --colors and the settings file write them: "auto",
// "truecolor", "256", "16", "8" or "none"; nullopt for any other.
std::optional<AnsiColors> AnsiColorsNamed(std::string_view name);

// The palette `colors` reduces to, or null for 24-bit colour and none.
const Palette* PaletteOf(AnsiColors colors);

// The art of `result` (converted from `working`, whose pixels colour the text style) in
// terminal colours (`colors`, already resolved), one line per row, in UTF-8. 256, 16 and 8
// colours are the nearest in OKLab; with `dither` their error is spread. The text style paints
// `background` behind its lines only with `paintBackground`; without it the terminal's own
// shows.
std::string BuildAnsi(const ConvertResult& result, const RgbImage& working, TColor background,
                      AnsiColors colors, bool dither = false, bool paintBackground = true);

}  // namespace tessitype
TESSITYPE_EXPORT_END
