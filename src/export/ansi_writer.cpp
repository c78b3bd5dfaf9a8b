// The art as text for terminals: escape sequences of 24-bit, 256, 16 or 8 colours, in UTF-8.

#include "export/ansi_writer.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "base/code_page.h"

namespace tessitype {

namespace {

// The escape sequence that sets the text (or, with `background`, the background) colour: `c`
// itself in 24-bit colour, else the terminal's number `code` of its palette entry.
void AppendColor(std::string& out, AnsiColors colors, bool background, Rgb c, int code) {
  switch (colors) {
    case AnsiColors::kAuto:
    case AnsiColors::kTrueColor:
      out += background ? "\x1b[48;2;" : "\x1b[38;2;";
      out += std::to_string(c.r) + ';' + std::to_string(c.g) + ';' + std::to_string(c.b) + 'm';
      return;
    case AnsiColors::k256:
      out += (background ? "\x1b[48;5;" : "\x1b[38;5;") + std::to_string(code) + 'm';
      return;
    case AnsiColors::k16:
    case AnsiColors::k8:
      out += "\x1b[" + std::to_string((code < 8 ? 30 : 82) + (background ? 10 : 0) + code) + 'm';
      return;
    case AnsiColors::kNone:
      return;
  }
}

// The colours a line of ANSI art gives each cell, reduced to `palette` when there is one:
// keys that differ exactly when the escapes do.
struct AnsiCellColors {
  const Palette* palette = nullptr;
  std::vector<uint8_t> text, box;  // palette entries, columns × rows
  int backgroundEntry = 0;         // the page's, for the text style

  AnsiCellColors(const ConvertResult& result, const RgbImage& working, Rgb page, const Palette* p,
                 bool dither)
      : palette(p) {
    if (!palette) return;
    backgroundEntry = palette->nearest(page);
    ArtCellEntries entries = ReduceArtColors(result, working, page, *palette, dither);
    text = std::move(entries.text);
    box = std::move(entries.box);
  }
  // The terminal's number for a cell's colour (`c` itself without a palette).
  int textCode(size_t at, Rgb c) const {
    return palette ? palette->code(text[at]) : static_cast<int>(ToTColor(c));
  }
  int boxCode(size_t at, Rgb c) const {
    return palette ? palette->code(box[at]) : static_cast<int>(ToTColor(c));
  }
};

// The bytes of the UTF-8 character at `at` of `text` (0 past its end).
size_t Utf8Length(const std::string& text, size_t at) {
  if (at >= text.size()) return 0;
  const auto lead = static_cast<unsigned char>(text[at]);
  return std::min<size_t>(lead >= 0xF0   ? 4
                          : lead >= 0xE0 ? 3
                          : lead >= 0xC0 ? 2
                                         : 1,
                          text.size() - at);
}

}  // namespace

std::optional<AnsiColors> AnsiColorsNamed(std::string_view name) {
  static const std::pair<const char*, AnsiColors> kNames[] = {
      {"auto", AnsiColors::kAuto}, {"truecolor", AnsiColors::kTrueColor},
      {"256", AnsiColors::k256},   {"16", AnsiColors::k16},
      {"8", AnsiColors::k8},       {"none", AnsiColors::kNone}};
  for (const auto& [word, colors] : kNames)
    if (name == word) return colors;
  return std::nullopt;
}

// The palette `colors` reduces to, or null for 24-bit colour and none.
const Palette* PaletteOf(AnsiColors colors) {
  switch (colors) {
    case AnsiColors::k256:
      return &Palette::Of(Palette::k256);
    case AnsiColors::k16:
      return &Palette::Of(Palette::k16);
    case AnsiColors::k8:
      return &Palette::Of(Palette::k8);
    default:
      return nullptr;
  }
}

std::string BuildAnsi(const ConvertResult& result, const RgbImage& working, TColor background,
                      AnsiColors colors, bool dither, bool paintBackground) {
  const CodePage& codePage = CodePage::System();
  const Rgb bg = FromTColor(background);
  const bool boxes = result.style != ArtStyle::kText;
  const RgbImage& text = boxes ? result.foreground : working;
  const size_t cellBytes = result.style == ArtStyle::kBlocks ? 3 : 2;
  const AnsiCellColors reduced(result, working, bg, PaletteOf(colors), dither);
  const int pageCode = reduced.palette ? reduced.palette->code(reduced.backgroundEntry) : 0;
  const bool mosaic = result.style == ArtStyle::kMosaic;
  // The shapes style colours each character of its cells on its own.
  const size_t charactersPerColor = result.style == ArtStyle::kShapes ? 1 : 2;
  std::string out;
  out.reserve(static_cast<size_t>(text.width()) * text.height() * (boxes ? 48 : 24));
  for (int y = 0; y < text.height(); ++y) {
    const std::string& line = result.artLines[static_cast<size_t>(y)];
    if (!boxes && paintBackground) AppendColor(out, colors, true, bg, pageCode);
    int current = 0, currentBox = 0;
    size_t charAt = 0;  // a mosaic line's next character
    for (int x = 0; x < text.width(); ++x) {
      const size_t at = static_cast<size_t>(y) * text.width() + x;
      const Rgb c = text.at(x, y);
      const int code = reduced.textCode(at, c);
      if (x == 0 || code != current) AppendColor(out, colors, false, c, code);
      current = code;
      if (boxes) {
        const Rgb box = result.background.at(x, y);
        const int boxCode = reduced.boxCode(at, box);
        if (x == 0 || boxCode != currentBox) AppendColor(out, colors, true, box, boxCode);
        currentBox = boxCode;
      }
      if (result.style == ArtStyle::kBlocks) {
        out.append(line, cellBytes * static_cast<size_t>(x), cellBytes);
        continue;
      }
      if (mosaic) {
        const size_t length = Utf8Length(line, charAt);
        out.append(line, charAt, length);
        charAt += length;
        continue;
      }
      const size_t first = charactersPerColor * static_cast<size_t>(x);
      for (size_t k = first; k < std::min(line.size(), first + charactersPerColor); ++k) {
        unsigned char b = static_cast<unsigned char>(line[k]);
        // Control codes would drive the terminal instead of showing.
        if (b < 0x20 || b == 0x7F) b = ' ';
        if (b < 0x80)
          out += static_cast<char>(b);
        else
          AppendUtf8(out, codePage.toUnicode(b));
      }
    }
    out += colors == AnsiColors::kNone ? "\n" : "\x1b[0m\n";
  }
  return out;
}

}  // namespace tessitype
