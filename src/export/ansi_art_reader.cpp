#include "export/ansi_art_reader.h"

#include <algorithm>
#include <optional>

#include "base/code_page.h"
#include "base/error.h"
#include "base/safe_file.h"
#include "convert/palette.h"
#include "export/ansi_art_writer.h"

namespace tessitype {
namespace {

constexpr size_t kSauceSize = 128;

const CodePage& Cp437() {
  static const CodePage page(437);
  return page;
}
constexpr size_t kCommentLineSize = 64;

unsigned LittleEndian(std::string_view bytes, size_t at, int count) {
  unsigned value = 0;
  for (int i = count - 1; i >= 0; --i)
    value = value << 8 | static_cast<unsigned char>(bytes[at + static_cast<size_t>(i)]);
  return value;
}

// What a SAUCE record at the end of a file says, and where the art's bytes end.
struct Sauce {
  bool present = false;
  size_t contentEnd = 0;  // the record, or its comment block, starts here
  int width = 0;          // zero when the record does not say
  bool iceColors = false;
  std::string title, date;
};

// A field of the record: code page 437, its padding (spaces, NULs) cut, as UTF-8.
std::string FieldText(std::string_view field) {
  const CodePage& cp437 = Cp437();
  size_t end = field.size();
  while (end > 0 && (field[end - 1] == ' ' || field[end - 1] == '\0')) --end;
  std::string out;
  for (size_t i = 0; i < end; ++i) {
    const auto b = static_cast<unsigned char>(field[i]);
    AppendUtf8(out, b < 0x20 ? U'?' : cp437.toUnicode(b));
  }
  return out;
}

Sauce ReadSauce(std::string_view bytes) {
  Sauce sauce;
  sauce.contentEnd = bytes.size();
  if (bytes.size() < kSauceSize) return sauce;
  const size_t at = bytes.size() - kSauceSize;
  const std::string_view record = bytes.substr(at);
  if (record.substr(0, 5) != "SAUCE") return sauce;
  sauce.present = true;
  sauce.contentEnd = at;
  sauce.title = FieldText(record.substr(7, 35));
  sauce.date = std::string(record.substr(82, 8));
  const auto dataType = static_cast<unsigned char>(record[94]);
  const auto fileType = static_cast<unsigned char>(record[95]);
  // Character data as ASCII, ANSi or ANSiMation give TInfo1 as the width in characters.
  if (dataType == 1 && fileType <= 2) sauce.width = static_cast<int>(LittleEndian(record, 96, 2));
  const auto comments = static_cast<unsigned char>(record[104]);
  const size_t block = 5 + kCommentLineSize * comments;
  if (comments > 0 && block <= at && bytes.substr(at - block, 5) == "COMNT")
    sauce.contentEnd = at - block;
  sauce.iceColors = dataType == 1 && (static_cast<unsigned char>(record[105]) & 0x01) != 0;
  return sauce;
}

// A colour as the file set it: an entry of the 16 (which bold or blink may brighten) or RGB.
struct SetColor {
  int index = 7;  // 0-15; -1 for rgb
  Rgb rgb{};
};

class GridBuilder {
 public:
  GridBuilder(const std::string& name, AnsiKind kind, int wrapWidth, bool iceColors)
      : name_(name),
        kind_(kind),
        wrap_(wrapWidth),
        ice_(iceColors),
        colors_(Palette::Of(kind == AnsiKind::kArtFile ? Palette::kVga : Palette::k16)) {
    reset();
  }

  void reset() {
    foreground_ = SetColor{7, {}};
    background_ = SetColor{0, {}};
    bold_ = blink_ = reverse_ = false;
  }

  void put(char32_t c) {
    if (y_ >= kMaxGridRows) Refuse("more than " + std::to_string(kMaxGridRows) + " rows");
    if (x_ >= kMaxGridColumns)
      Refuse("a line longer than " + std::to_string(kMaxGridColumns) + " characters");
    if (rows_.size() <= static_cast<size_t>(y_)) rows_.resize(static_cast<size_t>(y_) + 1);
    std::vector<AnsiCell>& row = rows_[static_cast<size_t>(y_)];
    if (row.size() <= static_cast<size_t>(x_)) {
      cells_ += static_cast<long long>(x_) + 1 - static_cast<long long>(row.size());
      if (cells_ > kMaxGridCells)
        Refuse("more than " + std::to_string(kMaxGridCells) + " character cells");
      row.resize(static_cast<size_t>(x_) + 1);
    }
    AnsiCell& cell = row[static_cast<size_t>(x_)];
    cell.character = c;
    Rgb fg = Resolve(foreground_, bold_), bg = Resolve(background_, blink_ && ice_);
    if (reverse_) std::swap(fg, bg);
    cell.foreground = fg;
    cell.background = bg;
    height_ = std::max(height_, y_ + 1);
    width_ = std::max(width_, x_ + 1);
    // The screen goes on at the next line's start at once, as ANSI.SYS and the art viewers do:
    // a line end after a full line leaves an empty line.
    if (++x_ == wrap_) {
      x_ = 0;
      down(1);
    }
  }

  void carriageReturn() { x_ = 0; }
  void lineFeed() {
    x_ = 0;
    down(1);
  }
  void tab() { right(8 - x_ % 8); }
  void up(long n) { y_ = static_cast<int>(std::max<long>(0, y_ - n)); }
  void down(long n) { y_ = static_cast<int>(std::min<long>(kMaxGridRows, y_ + n)); }
  void left(long n) {
    x_ = static_cast<int>(std::max<long>(0, std::min<long>(x_, LastColumn()) - n));
  }
  void right(long n) { x_ = static_cast<int>(std::min<long>(LastColumn(), x_ + n)); }
  void moveTo(long row, long column) {
    y_ = static_cast<int>(std::clamp<long>(row - 1, 0, kMaxGridRows));
    x_ = static_cast<int>(std::clamp<long>(column - 1, 0, LastColumn()));
  }
  void save() {
    savedX_ = x_;
    savedY_ = y_;
  }
  void restore() {
    x_ = savedX_;
    y_ = savedY_;
  }
  // ESC[K: 0 from the cursor to the line's end, 1 its start to the cursor, 2 the whole line.
  void eraseLine(long mode) {
    if (static_cast<size_t>(y_) >= rows_.size()) return;
    std::vector<AnsiCell>& row = rows_[static_cast<size_t>(y_)];
    const size_t from = mode == 0 ? static_cast<size_t>(x_) : 0;
    const size_t to = mode == 1 ? std::min(row.size(), static_cast<size_t>(x_) + 1) : row.size();
    for (size_t i = from; i < to; ++i) row[i] = AnsiCell{};
  }
  // ESC[2J clears the screen and, as ANSI.SYS does, puts the cursor home; other forms clear
  // from or to the cursor.
  void eraseScreen(long mode) {
    if (mode == 2) {
      for (auto& row : rows_) std::fill(row.begin(), row.end(), AnsiCell{});
      x_ = y_ = 0;
      return;
    }
    eraseLine(mode);
    for (size_t r = 0; r < rows_.size(); ++r)
      if ((mode == 0 && r > static_cast<size_t>(y_)) || (mode == 1 && r < static_cast<size_t>(y_)))
        std::fill(rows_[r].begin(), rows_[r].end(), AnsiCell{});
  }

  void graphics(const std::vector<long>& codes) {
    for (size_t i = 0; i < codes.size(); ++i) {
      const long code = codes[i];
      if (code == 0)
        reset();
      else if (code == 1)
        bold_ = true;
      else if (code == 5 || code == 6)
        blink_ = true;
      else if (code == 7)
        reverse_ = true;
      else if (code == 22)
        bold_ = false;
      else if (code == 25)
        blink_ = false;
      else if (code == 27)
        reverse_ = false;
      else if (code >= 30 && code <= 37)
        foreground_ = SetColor{static_cast<int>(code - 30), {}};
      else if (code == 39)
        foreground_ = SetColor{7, {}};
      else if (code >= 40 && code <= 47)
        background_ = SetColor{static_cast<int>(code - 40), {}};
      else if (code == 49)
        background_ = SetColor{0, {}};
      else if (code >= 90 && code <= 97)
        foreground_ = SetColor{static_cast<int>(code - 82), {}};
      else if (code >= 100 && code <= 107)
        background_ = SetColor{static_cast<int>(code - 92), {}};
      else if ((code == 38 || code == 48) && i + 1 < codes.size()) {
        SetColor& target = code == 38 ? foreground_ : background_;
        if (codes[i + 1] == 5 && i + 2 < codes.size()) {
          target = Extended(codes[i + 2]);
          i += 2;
        } else if (codes[i + 1] == 2 && i + 4 < codes.size()) {
          const auto channel = [&](size_t k) {
            return static_cast<uint8_t>(std::clamp<long>(codes[i + k], 0, 255));
          };
          target = SetColor{-1, {channel(2), channel(3), channel(4)}};
          i += 4;
        } else {
          i = codes.size();  // a form we do not know: its parameters cannot be told apart
        }
      }
    }
  }

  CellGrid finish() {
    CellGrid grid;
    grid.width = kind_ == AnsiKind::kArtFile ? wrap_ : width_;
    grid.height = height_;
    if (static_cast<long long>(grid.width) * grid.height > kMaxGridCells)
      Refuse("more than " + std::to_string(kMaxGridCells) + " character cells");
    grid.cells.assign(static_cast<size_t>(grid.width) * static_cast<size_t>(grid.height),
                      AnsiCell{});
    for (size_t y = 0; y < rows_.size() && y < static_cast<size_t>(grid.height); ++y)
      for (size_t x = 0; x < rows_[y].size() && x < static_cast<size_t>(grid.width); ++x)
        grid.cells[y * static_cast<size_t>(grid.width) + x] = rows_[y][x];
    return grid;
  }

 private:
  [[noreturn]] void Refuse(const std::string& what) const {
    throw Error::AboutFile("Cannot read the ANSI art", name_, "it draws " + what);
  }
  long LastColumn() const { return (wrap_ > 0 ? wrap_ : kMaxGridColumns) - 1; }

  Rgb Resolve(const SetColor& c, bool bright) const {
    if (c.index < 0) return c.rgb;
    return colors_.color(c.index < 8 && bright ? c.index + 8 : c.index);
  }
  // 38;5;n: the 16 basic colours, then xterm's cube and greys.
  static SetColor Extended(long n) {
    n = std::clamp<long>(n, 0, 255);
    if (n < 16) return SetColor{-1, Palette::Of(Palette::k16).color(static_cast<int>(n))};
    return SetColor{-1, Palette::Of(Palette::k256).color(static_cast<int>(n - 16))};
  }

  const std::string& name_;
  AnsiKind kind_;
  int wrap_;
  bool ice_;
  const Palette& colors_;
  std::vector<std::vector<AnsiCell>> rows_;
  long long cells_ = 0;
  int x_ = 0, y_ = 0, savedX_ = 0, savedY_ = 0, width_ = 0, height_ = 0;
  SetColor foreground_, background_;
  bool bold_ = false, blink_ = false, reverse_ = false;
};

// A control sequence from just past ESC[ in `bytes`; `at` moves past its final byte (or to the
// end, when the file cuts it short: then nothing is done).
void ControlSequence(std::string_view bytes, size_t& at, GridBuilder& grid) {
  std::vector<long> numbers;
  long current = -1;  // none given
  bool privateForm = false;
  for (; at < bytes.size(); ++at) {
    const auto b = static_cast<unsigned char>(bytes[at]);
    if (b >= '0' && b <= '9') {
      current = std::min<long>((current < 0 ? 0 : current) * 10 + (b - '0'), 1000000);
    } else if (b == ';') {
      // A sequence of absurdly many parameters is not one any writer makes.
      if (numbers.size() < 64) numbers.push_back(current);
      current = -1;
    } else if (b >= 0x3C && b <= 0x3F) {
      privateForm = true;
    } else if (b >= 0x20 && b <= 0x2F) {
      // intermediate bytes
    } else {
      break;
    }
  }
  if (at >= bytes.size()) return;
  const char final = bytes[at++];
  numbers.push_back(current);
  if (privateForm) return;  // ESC[?7h and its kind: modes of a screen, not drawing
  const auto number = [&](size_t i, long otherwise) {
    return i < numbers.size() && numbers[i] >= 0 ? numbers[i] : otherwise;
  };
  const auto count = [&]() { return std::max<long>(1, number(0, 1)); };
  switch (final) {
    case 'A':
      grid.up(count());
      break;
    case 'B':
      grid.down(count());
      break;
    case 'C':
      grid.right(count());
      break;
    case 'D':
      grid.left(count());
      break;
    case 'H':
    case 'f':
      grid.moveTo(number(0, 1), number(1, 1));
      break;
    case 's':
      grid.save();
      break;
    case 'u':
      grid.restore();
      break;
    case 'K':
      grid.eraseLine(number(0, 0));
      break;
    case 'J':
      grid.eraseScreen(number(0, 0));
      break;
    case 'm': {
      for (long& n : numbers)
        if (n < 0) n = 0;
      grid.graphics(numbers);
      break;
    }
    default:
      break;
  }
}

void Escape(std::string_view bytes, size_t& at, GridBuilder& grid) {
  if (at < bytes.size() && bytes[at] == '[') ControlSequence(bytes, ++at, grid);
}

CellGrid ReadArtFile(std::string_view bytes, const Sauce& sauce, const std::string& name) {
  int width = sauce.width > 0 ? sauce.width : 80;
  if (width > kMaxGridColumns)
    throw Error::AboutFile("Cannot read the ANSI art", name,
                           "its SAUCE record gives lines of " + std::to_string(width) +
                               " characters, more than the " + std::to_string(kMaxGridColumns) +
                               " read",
                           kMaxGridColumns);
  GridBuilder grid(name, AnsiKind::kArtFile, width, sauce.iceColors);
  const std::string_view content = bytes.substr(0, sauce.contentEnd);
  for (size_t at = 0; at < content.size();) {
    const auto b = static_cast<unsigned char>(content[at++]);
    if (b == 0x1A) break;  // the end of the art: a record or nothing follows
    if (b == 0x1B)
      Escape(content, at, grid);
    else if (b == '\r')
      grid.carriageReturn();
    else if (b == '\n')
      grid.lineFeed();
    else if (b == '\t')
      grid.tab();
    else
      grid.put(Cp437Character(b));  // control bytes too: a PC draws pictures for them
  }
  CellGrid out = grid.finish();
  out.title = sauce.title;
  out.date = sauce.date;
  return out;
}

// `bytes` are well-formed UTF-8 here (DetectAnsiKind).
CellGrid ReadTerminal(std::string_view bytes, const std::string& name) {
  GridBuilder grid(name, AnsiKind::kTerminal, 0, true);
  for (size_t at = 0; at < bytes.size();) {
    const auto lead = static_cast<unsigned char>(bytes[at++]);
    if (lead == 0x1B) {
      Escape(bytes, at, grid);
    } else if (lead == '\r') {
      grid.carriageReturn();
    } else if (lead == '\n') {
      grid.lineFeed();
    } else if (lead == '\t') {
      grid.tab();
    } else if (lead < 0x20 || lead == 0x7F) {
      // other controls draw nothing on a terminal
    } else if (lead < 0x80) {
      grid.put(lead);
    } else {
      const int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : 1;
      char32_t c = lead & (0x3F >> extra);
      for (int k = 0; k < extra && at < bytes.size(); ++k)
        c = c << 6 | (static_cast<unsigned char>(bytes[at++]) & 0x3F);
      grid.put(c);
    }
  }
  return grid.finish();
}

}  // namespace

AnsiKind DetectAnsiKind(std::string_view bytes, const std::string& name) {
  if (ReadSauce(bytes).present) return AnsiKind::kArtFile;
  if (!IsValidUtf8(bytes)) return AnsiKind::kArtFile;
  const bool beyondAscii =
      std::any_of(bytes.begin(), bytes.end(), [](char b) { return (b & 0x80) != 0; });
  const bool terminalName = name.size() >= 5 && name.compare(name.size() - 5, 5, ".ansi") == 0;
  if (beyondAscii && terminalName) return AnsiKind::kTerminal;
  for (size_t at = bytes.find("\x1b["); at != std::string_view::npos;
       at = bytes.find("\x1b[", at + 2)) {
    size_t end = at + 2;
    while (end < bytes.size() && ((bytes[end] >= '0' && bytes[end] <= '9') || bytes[end] == ';'))
      ++end;
    if (end >= bytes.size() || bytes[end] != 'm') continue;
    // The parameters, each between semicolons.
    const std::string codes = ";" + std::string(bytes.substr(at + 2, end - at - 2)) + ";";
    for (const char* cue : {";38;2;", ";48;2;", ";38;5;", ";48;5;"})
      if (codes.find(cue) != std::string::npos) return AnsiKind::kTerminal;
    for (int code = 90; code <= 107; ++code)
      if ((code <= 97 || code >= 100) &&
          codes.find(";" + std::to_string(code) + ";") != std::string::npos)
        return AnsiKind::kTerminal;
  }
  return AnsiKind::kArtFile;
}

CellGrid ReadAnsiArt(std::string_view bytes, const std::string& name) {
  const Sauce sauce = ReadSauce(bytes);
  if (DetectAnsiKind(bytes, name) == AnsiKind::kTerminal) return ReadTerminal(bytes, name);
  return ReadArtFile(bytes, sauce, name);
}

ConvertResult GridArt(const CellGrid& grid, const ArtFontCells* font) {
  ConvertResult art;
  art.style = ArtStyle::kMosaic;
  art.foreground = RgbImage(grid.width, grid.height);
  art.background = RgbImage(grid.width, grid.height);
  art.artLines.resize(static_cast<size_t>(grid.height));
  if (font) art.cells.reserve(static_cast<size_t>(grid.width) * static_cast<size_t>(grid.height));
  for (int y = 0; y < grid.height; ++y) {
    std::string& line = art.artLines[static_cast<size_t>(y)];
    for (int x = 0; x < grid.width; ++x) {
      const AnsiCell& cell = grid.at(x, y);
      // Control characters would drive a terminal or break a page instead of showing.
      const bool shown = cell.character > 0x20 && cell.character != 0x7F &&
                         !(cell.character >= 0x80 && cell.character < 0xA0);
      AppendUtf8(line, shown ? cell.character : U' ');
      art.foreground.at(x, y) = cell.foreground;
      art.background.at(x, y) = cell.background;
      if (!font) continue;
      ArtCell c;
      c.x = x * font->advance;
      c.y = y * font->lineHeight;
      c.kind = kFilledCell;
      c.color = cell.foreground;
      c.boxColor = cell.background;
      c.width = static_cast<uint16_t>(std::min(font->advance, 0xFFFF));
      c.height = static_cast<uint16_t>(std::min(font->lineHeight, 0xFFFF));
      c.character = shown ? cell.character : 0;
      art.cells.push_back(c);
    }
  }
  return art;
}

CellGrid ReadAnsiArtFile(const std::string& path) {
  return ReadAnsiArt(ReadWholeFile(path, kMaxAnsiFileBytes), path);
}

}  // namespace tessitype
