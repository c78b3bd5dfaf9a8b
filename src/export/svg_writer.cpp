#include "export/svg_writer.h"

#include <algorithm>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "base/code_page.h"
#include "convert/shape_match.h"
#include "export/program_texts.h"

namespace tessitype {
namespace {

// Characters XML 1.0 refuses or that draw nothing: C0 and C1 controls, DEL, blanks.
bool Drawable(char32_t c) {
  return c > 0x20 && !(c >= 0x7F && c <= 0xA0) && c != 0xFFFE && c != 0xFFFF;
}

void AppendEscaped(std::string& out, char32_t c) {
  switch (c) {
    case '&':
      out += "&amp;";
      return;
    case '<':
      out += "&lt;";
      return;
    case '>':
      out += "&gt;";
      return;
    case '"':
      out += "&quot;";
      return;
    case '\'':
      out += "&apos;";
      return;
    default:
      AppendUtf8(out, c);
  }
}

// The code points of well-formed UTF-8.
std::vector<char32_t> CodePoints(std::string_view utf8) {
  std::vector<char32_t> out;
  for (size_t i = 0; i < utf8.size();) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    const int extra = b < 0x80 ? 0 : b < 0xE0 ? 1 : b < 0xF0 ? 2 : 3;
    char32_t c = extra == 0 ? b : b & (0x3F >> extra);
    for (int k = 1; k <= extra && i + k < utf8.size(); ++k)
      c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    out.push_back(c);
    i += static_cast<size_t>(extra) + 1;
  }
  return out;
}

// A text of the program's (code page bytes, or UTF-8 where it already is) as escaped
// character data; controls left out, spaces (no-break too) kept.
std::string EscapedText(const std::string& text, bool utf8, const char32_t* refused = U"") {
  const std::string u = utf8 && IsValidUtf8(text) ? text : CodePage::System().toUtf8(text);
  std::string out;
  for (char32_t c : CodePoints(u)) {
    if (c != ' ' && c != 0xA0 && !Drawable(c)) continue;
    if (std::char_traits<char32_t>::find(refused, std::char_traits<char32_t>::length(refused), c))
      continue;
    AppendEscaped(out, c);
  }
  return out;
}

void AppendHex(std::string& out, Rgb c) {
  static const char kDigits[] = "0123456789abcdef";
  out += '#';
  for (uint8_t v : {c.r, c.g, c.b}) {
    out += kDigits[v >> 4];
    out += kDigits[v & 15];
  }
}

struct Box {
  int x0, y0, x1, y1;
  Rgb color;
};

void AppendRect(std::string& out, const Box& b) {
  out += "<rect x=\"" + std::to_string(b.x0) + "\" y=\"" + std::to_string(b.y0) + "\" width=\"" +
         std::to_string(b.x1 - b.x0) + "\" height=\"" + std::to_string(b.y1 - b.y0) + "\" fill=\"";
  AppendHex(out, b.color);
  out += "\"/>\n";
}

// Boxes of one row, painted in order, each merged into the one before when it has the same
// colour and rows and continues it.
class RectRun {
 public:
  explicit RectRun(std::string& out) : out_(out) {}
  ~RectRun() { flush(); }
  void add(const Box& b) {
    if (open_ && b.color == box_.color && b.y0 == box_.y0 && b.y1 == box_.y1 && b.x0 >= box_.x0 &&
        b.x0 <= box_.x1) {
      box_.x1 = std::max(box_.x1, b.x1);
      return;
    }
    flush();
    box_ = b, open_ = true;
  }
  // Adds `b` only where it continues the open box: a box that would paint over what is
  // there in its own colour (a block cell's upper half the colour of its lower one).
  void extend(const Box& b) {
    if (open_ && b.color == box_.color && b.y0 == box_.y0 && b.y1 == box_.y1 && b.x0 >= box_.x0 &&
        b.x0 <= box_.x1)
      box_.x1 = std::max(box_.x1, b.x1);
    else
      flush();
  }
  void flush() {
    if (open_ && box_.x1 > box_.x0 && box_.y1 > box_.y0) AppendRect(out_, box_);
    open_ = false;
  }

 private:
  std::string& out_;
  Box box_{};
  bool open_ = false;
};

// The mosaic symbols' rectangles of one row: none of them overlaps another, so each joins
// whichever earlier one of its colour and rows it continues.
class SymbolRects {
 public:
  explicit SymbolRects(std::string& out) : out_(out) {}
  ~SymbolRects() { flushBefore(std::numeric_limits<int>::max()); }
  void add(const Box& b) {
    for (Box& p : pending_)
      if (p.color == b.color && p.y0 == b.y0 && p.y1 == b.y1 && p.x1 == b.x0) {
        p.x1 = b.x1;
        return;
      }
    pending_.push_back(b);
  }
  // Writes the rectangles that end before `x`: nothing later can continue them.
  void flushBefore(int x) {
    size_t kept = 0;
    for (const Box& p : pending_)
      if (p.x1 < x)
        AppendRect(out_, p);
      else
        pending_[kept++] = p;
    pending_.resize(kept);
  }

 private:
  std::string& out_;
  std::vector<Box> pending_;
};

// One row's glyphs as a <text> with a <tspan> a run of one colour, every character at its
// own x, so that it sits in its cell whatever the reader's font advances.
void AppendRowText(std::string& out, const ArtCell* begin, const ArtCell* end,
                   const SvgPage& page) {
  const CodePage& codePage = CodePage::System();
  std::string line, xs, chars;
  Rgb color{};
  const auto closeRun = [&] {
    if (chars.empty()) return;
    line += "<tspan x=\"" + xs + "\" fill=\"";
    AppendHex(line, color);
    line += "\">" + chars + "</tspan>";
    xs.clear(), chars.clear();
  };
  for (const ArtCell* c = begin; c != end; ++c) {
    if (c->kind != kGlyphCell && c->kind != kFilledCell) continue;
    // Art read from a file names its character itself.
    const int count = c->character ? 1 : c->length;
    for (int k = 0; k < count; ++k) {
      const char32_t u =
          c->character ? c->character : codePage.toUnicode(static_cast<unsigned char>(c->text[k]));
      if (!Drawable(u)) continue;
      if (!chars.empty() && c->color != color) closeRun();
      color = c->color;
      if (!xs.empty()) xs += ' ';
      xs += std::to_string(c->x + k * page.cell.advance);
      AppendEscaped(chars, u);
    }
  }
  closeRun();
  if (line.empty()) return;
  out += "<text y=\"" + std::to_string(begin->y + page.cell.ascent) + "\">" + line + "</text>\n";
}

// The font attributes of the root element: the art font, any fixed-pitch face where the
// reader lacks it.
std::string FontAttributes(const SvgPage& page) {
  const std::string family = EscapedText(page.font.family, true, U"'\\;");
  std::string out = " font-family=\"";
  if (!family.empty()) out += "&apos;" + family + "&apos;, ";
  out += "monospace\" font-size=\"" + std::to_string(page.cell.pixelSize) + "\"";
  if (page.font.bold) out += " font-weight=\"bold\"";
  if (page.font.italic) out += " font-style=\"italic\"";
  if (page.font.underline || page.font.strikeOut) {
    out += " text-decoration=\"";
    if (page.font.underline) out += "underline";
    if (page.font.underline && page.font.strikeOut) out += ' ';
    if (page.font.strikeOut) out += "line-through";
    out += '"';
  }
  return out;
}

// How far a cell's box reaches, as the renderer paints it.
Box CellBox(const ArtCell& c, const ArtFontCells& cell) {
  const int textWidth = cell.advance * (c.character ? 1 : c.length);
  switch (c.kind) {
    case kBlockCell:
    case kMosaicCell:
      return {c.x, c.y, c.x + c.width, c.y + c.height, c.boxColor};
    case kFilledCell:
      return {c.x, c.y, c.x + std::max<int>(textWidth, c.width),
              c.y + std::max<int>(cell.lineHeight, c.height), c.boxColor};
    case kGlyphCell:
      break;
  }
  return {c.x, c.y, c.x + textWidth, c.y + cell.lineHeight, c.color};
}

void AppendRow(std::string& out, const ArtCell* begin, const ArtCell* end, const SvgPage& page,
               Rgb background) {
  const CellKind kind = begin->kind;
  if (kind == kFilledCell) {
    RectRun boxes(out);
    for (const ArtCell* c = begin; c != end; ++c) boxes.add(CellBox(*c, page.cell));
  } else if (kind == kBlockCell || kind == kMosaicCell) {
    // Boxes that tile the row exactly: those of the background's colour are already there.
    {
      RectRun boxes(out);
      for (const ArtCell* c = begin; c != end; ++c) {
        const Box b = CellBox(*c, page.cell);
        if (b.color == background)
          boxes.flush();
        else
          boxes.add(b);
      }
    }
    if (kind == kBlockCell) {
      RectRun upper(out);
      for (const ArtCell* c = begin; c != end; ++c) {
        const Box b{c->x, c->y, c->x + c->width, c->y + c->height / 2, c->color};
        if (c->color == c->boxColor)
          upper.extend(b);
        else
          upper.add(b);
      }
    } else {
      SymbolRects symbols(out);
      for (const ArtCell* c = begin; c != end; ++c) {
        symbols.flushBefore(c->x);
        if (c->color == c->boxColor) continue;
        const MosaicSymbol& s = MosaicSymbolTable()[c->shape];
        const auto xAt = [&](int u) { return c->x + c->width * u / kMosaicSampleWidth; };
        const auto yAt = [&](int v) { return c->y + c->height * v / kMosaicSampleHeight; };
        for (int i = 0; i < s.rectCount; ++i) {
          const MosaicRect& r = s.rects[i];
          symbols.add({xAt(r.x0), yAt(r.y0), xAt(r.x1), yAt(r.y1), c->color});
        }
      }
    }
  }
  AppendRowText(out, begin, end, page);
}

}  // namespace

std::string BuildSvg(const ConvertResult& art, const SvgPage& page) {
  const Rgb background = FromTColor(page.bgColor);
  int width = std::max(page.width, 1), height = std::max(page.height, 1);
  for (const ArtCell& c : art.cells) {
    const Box b = CellBox(c, page.cell);
    width = std::max(width, b.x1), height = std::max(height, b.y1);
  }
  const std::string w = std::to_string(width), h = std::to_string(height);
  std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  out += "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" + w + "\" height=\"" +
         h + "\" viewBox=\"0 0 " + w + " " + h +
         "\" xml:space=\"preserve\" shape-rendering=\"crispEdges\"" + FontAttributes(page) + ">\n";
  const std::string title = EscapedText(page.title, false);
  if (!title.empty()) out += "<title>" + title + "</title>\n";
  out += "<desc>Created with " + EscapedText(kProgramCaption, true) + " " +
         EscapedText(kProgramWebAddress, true) + "</desc>\n";
  out += "<rect width=\"" + w + "\" height=\"" + h + "\" fill=\"";
  AppendHex(out, background);
  out += "\"/>\n";
  const ArtCell* cells = art.cells.data();
  for (size_t i = 0, n = art.cells.size(); i < n;) {
    size_t j = i + 1;
    while (j < n && cells[j].y == cells[i].y && cells[j].kind == cells[i].kind) ++j;
    AppendRow(out, cells + i, cells + j, page, background);
    i = j;
  }
  out += "</svg>\n";
  return out;
}

}  // namespace tessitype
