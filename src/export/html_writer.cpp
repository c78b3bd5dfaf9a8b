#include "export/html_writer.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "base/code_page.h"
#include "base/error.h"
#include "base/safe_file.h"

namespace tessitype {
namespace {

const char kHexDigits[] = "0123456789ABCDEF";

// Appends bytes as HTML text: markup characters become entities, everything else stays.
void AppendEscaped(std::string& out, const char* p, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    switch (p[i]) {
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '&':
        out += "&amp;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += p[i];
    }
  }
}

std::string Escaped(const std::string& s) {
  std::string out;
  out.reserve(s.size());
  AppendEscaped(out, s.data(), s.size());
  return out;
}

void AppendHex(char* out, Rgb c) {
  out[0] = '#';
  out[1] = kHexDigits[c.r >> 4];
  out[2] = kHexDigits[c.r & 15];
  out[3] = kHexDigits[c.g >> 4];
  out[4] = kHexDigits[c.g & 15];
  out[5] = kHexDigits[c.b >> 4];
  out[6] = kHexDigits[c.b & 15];
}

bool NeedsEscape(char c) {
  return c == '<' || c == '>' || c == '&' || c == '"';
}

// One row: `<font color=#RRGGBB>` + cell + `</font>` per pixel, written straight into a
// buffer sized for the common case of cells that need no entities.
void AppendRow(std::string& out, const Rgb* pixels, int width, const std::string& line) {
  static constexpr char kOpen[] = "<font color=";
  static constexpr char kClose[] = "</font>";
  size_t start = out.size();
  out.resize(start + 29 * static_cast<size_t>(width));
  char* p = &out[start];
  for (int j = 0; j < width; ++j) {
    size_t at = 2 * static_cast<size_t>(j);
    size_t cellLength = at < line.size() ? std::min<size_t>(2, line.size() - at) : 0;
    const char* cell = cellLength > 0 ? line.data() + at : nullptr;
    std::memcpy(p, kOpen, 12);
    AppendHex(p + 12, pixels[j]);
    p[19] = '>';
    p += 20;
    if (cellLength > 0 && (NeedsEscape(cell[0]) || (cellLength > 1 && NeedsEscape(cell[1])))) {
      // Rare: finish the buffer here and fall back to appending.
      size_t used = static_cast<size_t>(p - out.data());
      out.resize(used);
      AppendEscaped(out, cell, cellLength);
      out.append(kClose, 7);
      size_t left = 29 * static_cast<size_t>(width - j - 1);
      used = out.size();
      out.resize(used + left);
      p = &out[used];
      continue;
    }
    for (size_t k = 0; k < cellLength; ++k) *p++ = cell[k];
    std::memcpy(p, kClose, 7);
    p += 7;
  }
  out.resize(static_cast<size_t>(p - out.data()));
}

// The bytes of a boxed cell starting at `at`: a half block is 3 bytes of UTF-8, a mosaic
// cell one character of 1 to 4 bytes, a shapes cell one code page byte, the others two.
size_t BoxedCellLength(const std::string& line, size_t at, const HtmlCellBoxes& boxes) {
  if (boxes.mosaic && at < line.size()) {
    const auto lead = static_cast<unsigned char>(line[at]);
    return lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  }
  return boxes.blocks ? 3 : boxes.characters ? 1 : 2;
}

// One row of cells with boxes: `<span style="color:#RRGGBB;background-color:#RRGGBB">` +
// cell + `</span>`. The block style's upper half is the style sheet's gradient of the text
// colour; readers without gradients still show the glyph on the box colour.
void AppendBoxedRow(std::string& out, const Rgb* text, const Rgb* box, int width,
                    const std::string& line, const HtmlCellBoxes& boxes) {
  size_t at = 0;
  char textColour[7];
  char boxColour[7];
  for (int j = 0; j < width; ++j) {
    AppendHex(textColour, text[j]);
    AppendHex(boxColour, box[j]);
    out += "<span style=\"color:";
    out.append(textColour, 7);
    out += ";background-color:";
    out.append(boxColour, 7);
    out += "\">";
    const size_t length = BoxedCellLength(line, at, boxes);
    if (at < line.size()) AppendEscaped(out, line.data() + at, std::min(length, line.size() - at));
    at += length;
    out += "</span>";
  }
}

// Colour keys (below 2^25) to their indices, by open addressing: a photo's page looks up
// most of its cells' colours among as many others, where a node per key would miss the cache.
class KeyTable {
 public:
  // The index of `key`, or -1.
  int find(uint32_t key) const {
    if (slots_.empty()) return -1;
    for (size_t at = slot(key);; at = (at + 1) & (slots_.size() - 1)) {
      if (slots_[at] == 0) return -1;
      if (static_cast<uint32_t>(slots_[at] >> 32) == key + 1) return IndexOf(slots_[at]);
    }
  }
  void insert(uint32_t key, int index) {
    if (2 * (size_ + 1) > slots_.size()) grow();
    size_t at = slot(key);
    while (slots_[at] != 0) at = (at + 1) & (slots_.size() - 1);
    slots_[at] = (uint64_t{key + 1} << 32) | static_cast<uint32_t>(index);
    ++size_;
  }

 private:
  static int IndexOf(uint64_t entry) { return static_cast<int>(static_cast<uint32_t>(entry)); }
  size_t slot(uint32_t key) const {
    return static_cast<size_t>((uint64_t{key} * 0x9E3779B97F4A7C15ull) >> 32) & (slots_.size() - 1);
  }
  void grow() {
    std::vector<uint64_t> old;
    old.swap(slots_);
    slots_.assign(old.empty() ? 1024 : 2 * old.size(), 0);
    size_ = 0;
    for (const uint64_t entry : old)
      if (entry != 0) insert(static_cast<uint32_t>(entry >> 32) - 1, IndexOf(entry));
  }
  std::vector<uint64_t> slots_;  // (key + 1) << 32 | index; 0: empty
  size_t size_ = 0;
};

// The compact page. Each row is cut into runs: an element for cells that share their colours,
// or blank cells outside any element. A blank cell is all spaces and, where cells have boxes,
// a box of the page's own colour, so nothing of it shows but its width; inside a run of the
// same box it changes nothing either, so it joins the run around it. A cell of spaces shows
// no text colour, so it takes the run's.
class CompactPage {
 public:
  // Cuts every row once to count the uses of each colour; the rows are cut again as they are
  // written, so a large page never holds all its runs.
  CompactPage(const RgbImage& image, const std::vector<std::string>& artLines,
              const HtmlCellBoxes* boxes, Rgb pageColor)
      : image_(image), artLines_(artLines), boxes_(boxes), pageColor_(pageColor) {
    for (int y = 0; y < image.height(); ++y) {
      cutRow(y);
      for (const Run& run : runs_)
        for (const int k : {run.text, run.box})
          if (k >= 0) ++uses_[static_cast<size_t>(k)];
    }
    nameClasses();
  }

  // The style sheet's rule for the elements and its classes, lines of about 100 bytes.
  std::string styleSheet(const std::string& boxRule) const {
    // A short element, drawn upright.
    std::string out = "pre i{font-style:normal" + boxRule + "}";
    size_t lineStart = 0;
    for (const size_t k : named_) {
      if (out.size() - lineStart > 100) {
        out += "\r\n";
        lineStart = out.size();
      }
      char hex[7];
      AppendHex(hex, ColorOfKey(keys_[k]));
      out += "." + names_[k] + "{" + (IsBoxKey(keys_[k]) ? boxProperty() : "color:");
      out.append(hex, 7);
      out += "}";
    }
    return out;
  }

  void appendRow(std::string& out, int y) {
    cutRow(y);
    const std::string& line = artLines_[static_cast<size_t>(y)];
    for (const Run& run : runs_) {
      const size_t end = std::min(run.end, line.size());
      const size_t begin = std::min(run.begin, end);
      if (run.text < 0 && run.box < 0) {
        AppendEscaped(out, line.data() + begin, end - begin);
        continue;
      }
      out += "<i";
      appendColors(out, run);
      out += ">";
      AppendEscaped(out, line.data() + begin, end - begin);
      out += "</i>";
    }
  }

 private:
  struct Run {
    size_t begin = 0, end = 0;  // bytes of the row's line
    int text = -1, box = -1;    // colour keys; both -1: blank cells outside any element
  };
  static constexpr uint32_t kBoxRole = 1u << 24;
  static bool IsBoxKey(uint32_t key) { return (key & kBoxRole) != 0; }
  static Rgb ColorOfKey(uint32_t key) {
    return Rgb{static_cast<uint8_t>(key >> 16), static_cast<uint8_t>(key >> 8),
               static_cast<uint8_t>(key)};
  }

  // The box colour; the block style keeps the style sheet's gradient, which the shorthand
  // would take away.
  const char* boxProperty() const {
    return boxes_ && boxes_->blocks ? "background-color:" : "background:";
  }

  int keyOf(Rgb c, bool box) {
    const uint32_t key =
        (box ? kBoxRole : 0u) | (uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | uint32_t{c.b};
    // Neighbours often share a colour: the last key of each role is kept at hand.
    int& last = lastKey_[box ? 1 : 0];
    if (last >= 0 && keys_[static_cast<size_t>(last)] == key) return last;
    last = keyIndex_.find(key);
    if (last >= 0) return last;
    last = static_cast<int>(keys_.size());
    keyIndex_.insert(key, last);
    keys_.push_back(key);
    uses_.push_back(0);
    return last;
  }

  // Row `y` into runs_.
  void cutRow(int y) {
    const Rgb* text = image_.row(y);
    const Rgb* box = boxes_ ? boxes_->colors->row(y) : nullptr;
    const int width = image_.width();
    const std::string& line = artLines_[static_cast<size_t>(y)];
    runs_.clear();
    bool open = false;  // the last run is an element that may grow
    size_t tail = 0;    // the end of blank cells after the open element, kept out of it so far
    const auto close = [&] {
      if (open && tail > runs_.back().end) runs_.push_back(Run{runs_.back().end, tail});
      open = false;
    };
    size_t at = 0;
    for (int j = 0; j < width && at < line.size(); ++j) {
      const size_t length =
          std::min(boxes_ ? BoxedCellLength(line, at, *boxes_) : 2, line.size() - at);
      const size_t begin = at, end = at + length;
      at = end;
      const bool spaces = std::all_of(line.begin() + static_cast<std::ptrdiff_t>(begin),
                                      line.begin() + static_cast<std::ptrdiff_t>(end),
                                      [](char c) { return c == ' '; });
      const int boxKey = box ? keyOf(box[j], true) : -1;
      const bool blank = spaces && (!box || box[j] == pageColor_);
      const int textKey = spaces ? -1 : keyOf(text[j], false);
      if (open) {
        Run& run = runs_.back();
        if (run.box == boxKey && (textKey < 0 || run.text < 0 || run.text == textKey)) {
          tail = end;
          if (!blank) {
            run.end = end;
            if (run.text < 0) run.text = textKey;
          }
          continue;
        }
        close();
      }
      if (blank) {
        if (!runs_.empty() && runs_.back().text < 0 && runs_.back().box < 0 &&
            runs_.back().end == begin)
          runs_.back().end = end;
        else
          runs_.push_back(Run{begin, end});
        continue;
      }
      runs_.push_back(Run{begin, end, textKey, boxKey});
      open = true;
      tail = end;
    }
    close();
  }

  // Keys used by more than one element get classes, the most used the shortest names: a
  // letter, then letters and digits. Lowercase only, for a page without a doctype matches
  // class names regardless of case.
  void nameClasses() {
    const std::vector<int>& uses = uses_;
    std::vector<size_t> order(keys_.size());
    for (size_t k = 0; k < order.size(); ++k) order[k] = k;
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return uses[a] > uses[b]; });
    names_.assign(keys_.size(), std::string());
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyz";
    static const char kLettersAndDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    size_t next = 0;
    for (const size_t k : order) {
      if (uses[k] < 2) break;
      size_t n = next++;
      std::string name(1, kLetters[n % 26]);
      for (n /= 26; n > 0; n /= 36) name += kLettersAndDigits[--n % 36];
      names_[k] = name;
      named_.push_back(k);
    }
  }

  // ` class=a`, ` class="a b"`, ` style=color:#RRGGBB;background:#RRGGBB` or a class and
  // a style: no value holds a space or a quote unless quoted.
  void appendColors(std::string& out, const Run& run) const {
    const int keys[2] = {run.text, run.box};
    int named = 0;
    for (const int k : keys) named += k >= 0 && !names_[static_cast<size_t>(k)].empty();
    if (named > 0) {
      out += named > 1 ? " class=\"" : " class=";
      bool first = true;
      for (const int k : keys) {
        if (k < 0 || names_[static_cast<size_t>(k)].empty()) continue;
        if (!first) out += ' ';
        out += names_[static_cast<size_t>(k)];
        first = false;
      }
      if (named > 1) out += '"';
    }
    bool first = true;
    for (const int k : keys) {
      if (k < 0 || !names_[static_cast<size_t>(k)].empty()) continue;
      out += first ? " style=" : ";";
      out += IsBoxKey(keys_[static_cast<size_t>(k)]) ? boxProperty() : "color:";
      char hex[7];
      AppendHex(hex, ColorOfKey(keys_[static_cast<size_t>(k)]));
      out.append(hex, 7);
      first = false;
    }
  }

  const RgbImage& image_;
  const std::vector<std::string>& artLines_;
  const HtmlCellBoxes* boxes_;
  Rgb pageColor_;
  std::vector<Run> runs_;       // the row last cut
  std::vector<uint32_t> keys_;  // colour and role (text or box) of each key
  std::vector<int> uses_;       // the elements that name each key
  KeyTable keyIndex_;
  int lastKey_[2] = {-1, -1};       // text, box
  std::vector<std::string> names_;  // each key's class, "" for an inline colour
  std::vector<size_t> named_;       // the keys with classes, in the order of their names
};

// The address comes from a language file: only a web address becomes a link, so a page
// never carries a script or a local path in its link.
std::string LinkTarget(const std::string& address) {
  auto startsWith = [&](const char* prefix) {
    const size_t n = std::char_traits<char>::length(prefix);
    if (address.size() <= n) return false;
    for (size_t i = 0; i < n; ++i)
      if (std::tolower(static_cast<unsigned char>(address[i])) != prefix[i]) return false;
    return true;
  };
  return startsWith("http://") || startsWith("https://") ? address : kProgramWebAddress;
}

// The art font first, then any fixed-pitch face: a reader without the font still keeps the
// columns. The name is UTF-8 (or code page bytes); every character that is not plain ASCII
// or that could end the string or the attribute goes as a CSS escape, which holds whatever the
// page's charset.
std::string CssFontFamily(const std::string& family, int codePage) {
  if (family.empty()) return "monospace";
  std::u32string name;
  if (IsValidUtf8(family)) {
    for (size_t i = 0; i < family.size();) {
      const unsigned char c = static_cast<unsigned char>(family[i]);
      const int len = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
      char32_t cp = len == 1 ? c : c & (0x7F >> len);
      for (int k = 1; k < len; ++k) cp = (cp << 6) | (family[i + k] & 0x3F);
      name += cp;
      i += len;
    }
  } else {
    const CodePage table(codePage);
    for (unsigned char c : family) name += table.toUnicode(c);
  }
  std::string out = "'";
  for (char32_t cp : name) {
    if (cp >= 0x20 && cp < 0x7F && cp != '\'' && cp != '"' && cp != '\\' && cp != '<' &&
        cp != '>' && cp != '&') {
      out += static_cast<char>(cp);
    } else {
      char escape[16];
      std::snprintf(escape, sizeof escape, "\\%x ", static_cast<unsigned>(cp));
      out += escape;
    }
  }
  return out + "',monospace";
}

// The font list's note as a CSS comment: nothing in it may end the comment or the attribute,
// and a page in a code page keeps to ASCII.
std::string CssComment(const std::string& note, bool utf8Page) {
  if (note.empty()) return "";
  const bool utf8 = IsValidUtf8(note), keepUtf8 = utf8Page && utf8;
  std::string text;
  for (const char c : note) {
    const auto byte = static_cast<unsigned char>(c);
    const bool plain = byte >= 0x20 && byte < 0x7F && c != '*' && c != '\\' && !NeedsEscape(c);
    if (plain || (byte >= 0x80 && keepUtf8))
      text += c;
    else if (byte >= 0x80 && (!utf8 || byte >= 0xC0))
      text += '?';  // one a character
  }
  return " /* " + text + " */";
}

// One line per cell height, and a cell (two characters of 0.6 em) is 1.2 em wide: 8 × size / 5
// pixels at 96 pixels to the inch, so the cells come out square.
std::string CellStepPixels(int pointSize) {
  const long long eighths = 8LL * pointSize;
  std::string text = std::to_string(eighths / 5);
  if (eighths % 5 != 0) text += "." + std::to_string(eighths % 5 * 2);
  return text + "px";
}

}  // namespace

PageMosaicSymbols ChoosePageMosaicSymbols(const std::string& family, bool fontHasSextants,
                                          std::optional<MosaicSymbols> asked) {
  const auto name = [](MosaicSymbols symbols) {
    return symbols == MosaicSymbols::kBlocks     ? "blocks"
           : symbols == MosaicSymbols::kSextants ? "sextants"
                                                 : "all";
  };
  if (asked) return {*asked, std::string(name(*asked)) + ": asked for"};
  const std::string font = "the font " + (family.empty() ? std::string("monospace") : family);
  if (fontHasSextants) return {MosaicSymbols::kSextants, "sextants: " + font + " has them"};
  return {MosaicSymbols::kBlocks, "blocks: " + font + " has no sextants"};
}

std::string ColorToHex(int red, int green, int blue) {
  auto clamp = [](int v) { return static_cast<uint8_t>(std::clamp(v, 0, 255)); };
  char text[7];
  AppendHex(text, Rgb{clamp(red), clamp(green), clamp(blue)});
  return std::string(text, 7);
}

void WriteHtml(ByteSink& sink, const RgbImage& image, const std::vector<std::string>& artLines,
               const HtmlPageTexts& texts, const HtmlCellBoxes* boxes) {
  if (artLines.size() < static_cast<size_t>(image.height()))
    throw Error("The art has " + std::to_string(artLines.size()) + " lines for a picture of " +
                std::to_string(image.height()) + " rows");
  // A UTF-8 page takes the title out of the code page too.
  const std::string title = Escaped(boxes && (boxes->blocks || boxes->mosaic)
                                        ? CodePage(texts.codePage).toUtf8(texts.title)
                                        : texts.title);
  const std::string caption = Escaped(texts.caption);
  const std::string size = std::to_string(texts.fontSize);
  const std::string background =
      ColorToHex(texts.bgColor & 0xFF, (texts.bgColor >> 8) & 0xFF, (texts.bgColor >> 16) & 0xFF);
  const char* const eol = "\r\n";

  // The page goes out a chunk at a time through one buffer, whose memory is reused: a large
  // page never exists whole here.
  constexpr size_t kChunk = 1 << 18;
  std::string out;
  out.reserve(kChunk + 1024 + 4 * title.size() + 29 * static_cast<size_t>(image.width()));
  out += "<HTML>\r\n<HEAD>\r\n";
  out += "<META charset=\"" +
         (boxes && (boxes->blocks || boxes->mosaic) ? std::string("utf-8")
                                                    : "windows-" + std::to_string(texts.codePage)) +
         "\">" + eol;
  out += "<TITLE>ASCII Art - " + title + "</TITLE>" + eol;
  out += "<META name=\"keywords\" content=\"ascii," + title + ",ascii " + title +
         ",graphics,ascii graphics,ascii text\">" + eol;
  out += "<META name=\"description\" content=\"ASCII Art - HTML file created from the picture\">";
  out += eol;
  out += "<META name=\"generator\" content=\"" + caption + "\">" + eol;
  // A span's background covers only the font's own height, which is less than the line's:
  // boxed cells become inline blocks of the line's height, top-aligned, so rows meet.
  std::string boxRule;
  if (boxes) {
    boxRule =
        ";display:inline-block;height:" + CellStepPixels(texts.fontSize) + ";vertical-align:top";
    if (boxes->blocks)
      boxRule += ";background-image:linear-gradient(currentColor 50%,transparent 0)";
  }
  const Rgb pageColor{static_cast<uint8_t>(texts.bgColor & 0xFF),
                      static_cast<uint8_t>((texts.bgColor >> 8) & 0xFF),
                      static_cast<uint8_t>((texts.bgColor >> 16) & 0xFF)};
  std::optional<CompactPage> compact;
  if (texts.compact) {
    compact.emplace(image, artLines, boxes, pageColor);
    out += "<STYLE>" + compact->styleSheet(boxRule) + "</STYLE>" + eol;
  } else if (boxes) {
    out += "<STYLE>pre span{" + boxRule.substr(1) + "}</STYLE>" + eol;
  }
  out += "</HEAD>\r\n<BODY>\n\r\n";
  out += "<p align=center><b>ASCII Art - " + title + "</b>" + eol;
  out += "<p align=center>\n<table align=center style=\"font-size:" + size +
         "pt;background-color:" + background + "\" cellpadding=0 cellspacing=0 border=0>" + eol;
  out += "<tr><td align=center>\r\n";
  // The block carries the font and the line height, for the line boxes follow the block's
  // own font as well as the text's. A line feed right after <pre> is dropped by readers,
  // one after the font element would be an empty first line.
  const bool utf8Page = boxes && (boxes->blocks || boxes->mosaic);
  out += "<pre style=\"font-family:" + CssFontFamily(texts.fontFamily, texts.codePage) +
         CssComment(texts.fontNote, utf8Page) + ";font-size:" + size +
         "pt;line-height:" + CellStepPixels(texts.fontSize) + "\">" + eol;
  out += "<font style=\"font-size:" + size + "pt\">";
  for (int y = 0; y < image.height(); ++y) {
    if (compact)
      compact->appendRow(out, y);
    else if (boxes)
      AppendBoxedRow(out, image.row(y), boxes->colors->row(y), image.width(),
                     artLines[static_cast<size_t>(y)], *boxes);
    else
      AppendRow(out, image.row(y), image.width(), artLines[static_cast<size_t>(y)]);
    out += eol;
    if (out.size() >= kChunk) {
      sink.write(out);
      out.clear();
    }
  }
  out += "</font></pre></td></tr></table>\n\r\n";
  out += "<p align=center>Created with <a href=\"" + Escaped(LinkTarget(texts.address)) +
         "\"><font size=2><b>" + caption + "</b></font></a>\n" + eol;
  out += "</BODY>\r\n</HTML>\r\n";
  sink.write(out);
}

std::string BuildHtml(const RgbImage& image, const std::vector<std::string>& artLines,
                      const HtmlPageTexts& texts, const HtmlCellBoxes* boxes) {
  StringSink sink;
  if (!texts.compact)
    sink.bytes.reserve(1024 + static_cast<size_t>(image.height()) *
                                  (29 * static_cast<size_t>(image.width()) + 2));
  WriteHtml(sink, image, artLines, texts, boxes);
  return std::move(sink.bytes);
}

void SaveHtml(const std::string& path, const RgbImage& image,
              const std::vector<std::string>& artLines, const HtmlPageTexts& texts,
              const HtmlCellBoxes* boxes) {
  WriteFileSafely(path, [&](ByteSink& sink) { WriteHtml(sink, image, artLines, texts, boxes); });
}

}  // namespace tessitype
