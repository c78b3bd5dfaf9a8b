#include "cli/convert_options.h"

#include <getopt.h>
#include <strings.h>
#include <sys/ioctl.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "base/code_page.h"
#include "base/whole_number.h"
#include "convert/art_plan.h"
#include "convert/picture_format.h"

namespace tessitype::cli {
namespace {

struct FormatName {
  const char* name;
  OutputFormat format;
};
const FormatName kFormatNames[] = {
    {"html", OutputFormat::kHtml}, {"txt", OutputFormat::kTxt}, {"rtf", OutputFormat::kRtf},
    {"ansi", OutputFormat::kAnsi}, {"bmp", OutputFormat::kBmp}, {"jpg", OutputFormat::kJpg},
    {"gif", OutputFormat::kGif},   {"png", OutputFormat::kPng}, {"svg", OutputFormat::kSvg},
    {"ans", OutputFormat::kAns},
};
// Further extensions that name a document format when -f is absent; pictures are named as in
// the window (kPictureFileNames).
const FormatName kExtraExtensions[] = {{"htm", OutputFormat::kHtml}};

OutputFormat OutputFormatOf(PictureFormat format) {
  switch (format) {
    case PictureFormat::kBmp:
      return OutputFormat::kBmp;
    case PictureFormat::kJpeg:
      return OutputFormat::kJpg;
    case PictureFormat::kGif:
      return OutputFormat::kGif;
    case PictureFormat::kPng:
      break;
  }
  return OutputFormat::kPng;
}

int ParseInt(const std::string& option, const std::string& text, int low, int high) {
  const std::optional<int> value = ReadWholeNumber(text);
  if (!value || *value < low || *value > high)
    throw UsageError(option + " needs a whole number from " + std::to_string(low) + " to " +
                     std::to_string(high) + ", not \"" + text + "\"");
  return *value;
}

// Codes of the options without a short form.
enum : int {
  kVersion = 256,
  kSet,
  kSymbol,
  kCustom,
  kSentence,
  kBg,
  kBrightness,
  kContrast,
  kSaturation,
  kFlip,
  kRotate,
  kFont,
  kFontSize,
  kTitle,
  kColors,
  kInvert,
  kDither,
  kStyle,
  kMosaicSymbols,
  kHeight,
  kFooter,
  kCompact,
};

const option kLongOptions[] = {
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, kVersion},
    {"output", required_argument, nullptr, 'o'},
    {"output-dir", required_argument, nullptr, 'd'},
    {"format", required_argument, nullptr, 'f'},
    {"width", required_argument, nullptr, 'w'},
    {"height", required_argument, nullptr, kHeight},
    {"footer", no_argument, nullptr, kFooter},
    {"set", required_argument, nullptr, kSet},
    {"symbol", required_argument, nullptr, kSymbol},
    {"custom", required_argument, nullptr, kCustom},
    {"sentence", required_argument, nullptr, kSentence},
    {"bg", required_argument, nullptr, kBg},
    {"brightness", required_argument, nullptr, kBrightness},
    {"contrast", required_argument, nullptr, kContrast},
    {"saturation", required_argument, nullptr, kSaturation},
    {"flip", required_argument, nullptr, kFlip},
    {"rotate", required_argument, nullptr, kRotate},
    {"font", required_argument, nullptr, kFont},
    {"font-size", required_argument, nullptr, kFontSize},
    {"title", required_argument, nullptr, kTitle},
    {"colors", required_argument, nullptr, kColors},
    {"invert", no_argument, nullptr, kInvert},
    {"dither", no_argument, nullptr, kDither},
    {"style", required_argument, nullptr, kStyle},
    {"symbols", required_argument, nullptr, kMosaicSymbols},
    {"jobs", required_argument, nullptr, 'j'},
    {"compact", no_argument, nullptr, kCompact},
    {nullptr, 0, nullptr, 0},
};
// "-": INPUTs come back in their place among the options (code 1), whatever POSIXLY_CORRECT
// says. ":": a missing value is told apart from an unknown option.
const char kShortOptions[] = "-:ho:d:f:w:j:";

// The option as the user wrote it: long or short.
std::string OptionName(int code, bool typedLong) {
  if (typedLong)
    for (const option& o : kLongOptions)
      if (o.name && o.val == code) return std::string("--") + o.name;
  return std::string("-") + static_cast<char>(code);
}

// Arguments arrive in the terminal's UTF-8; the art is made of code page bytes. A character
// the code page cannot hold is refused rather than turned into "?".
std::string ToCodePage(const std::string& option, const std::string& text) {
  if (!IsValidUtf8(text)) return text;
  const CodePage& codePage = CodePage::System();
  if (const char32_t missing = codePage.firstMissing(text)) {
    std::string shown;
    AppendUtf8(shown, missing);
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(missing));
    throw UsageError(option + ": \"" + shown + "\" (" + code + ") is not in code page " +
                     std::to_string(codePage.number()) +
                     ", which the locale chooses for the art's texts");
  }
  return codePage.fromUtf8(text);
}

TColor ParseColor(const std::string& text) {
  std::string hex = text.size() == 7 && text[0] == '#' ? text.substr(1) : text;
  bool ok = hex.size() == 6;
  for (char c : hex) ok = ok && std::isxdigit(static_cast<unsigned char>(c));
  if (!ok) throw UsageError("--bg needs a colour as RRGGBB, not \"" + text + "\"");
  unsigned long rgb = std::strtoul(hex.c_str(), nullptr, 16);
  return ToTColor(Rgb{static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8),
                      static_cast<uint8_t>(rgb)});
}

}  // namespace

std::string UsageText() {
  return "Usage: tessitype-convert [options] INPUT...\n"
         "Turns pictures into coloured character art. An INPUT of \"-\" is the picture\n"
         "on standard input (its format from its bytes; -d writes it as stdin.<ext>).\n"
         "An INPUT named .ans or .ansi, or opening with an escape sequence, is ANSI art\n"
         "(an ANSI art file with or without SAUCE, or terminal ANSI in UTF-8): its cells\n"
         "are written as they are in any format, and -w and the picture options do not\n"
         "apply.\n"
         "\n"
         "  -o, --output FILE     output file; \"-\" or absent: standard output (one\n"
         "                        INPUT only)\n"
         "  -d, --output-dir DIR  for several INPUTs: DIR/<input name without its\n"
         "                        extension>.<ext>\n"
         "  -f, --format F        html, txt, rtf, ansi, bmp, jpg, gif, png, svg, ans;\n"
         "                        default: from the output's extension; to a terminal\n"
         "                        ansi (each cell in the terminal's colours), else txt;\n"
         "                        ans: an ANSI art file (code page 437, 16 colours,\n"
         "                        SAUCE), 80 columns wide unless -w is given\n"
         "  -w, --width N         art width in cells, 1.." +
         std::to_string(kMaxCommandLineArtWidth) +
         "; default: to a terminal,\n"
         "                        the widest art that fits its columns and its rows\n"
         "                        less one, else the picture's width limited to " +
         std::to_string(kMinArtWidth) + ".." + std::to_string(kMaxWindowArtWidth) +
         "\n"
         "      --height N        at most N rows of art, 1.." +
         std::to_string(kMaxArtRows) +
         ": the width\n"
         "                        is narrowed to fit (with -w too); in place of the\n"
         "                        terminal's rows\n"
         "      --footer          on a terminal, end with the footer (\"Created with\n"
         "                        ...\") that files carry; text to a terminal ends its\n"
         "                        lines with LF, files with CR LF\n"
         "      --set TEXT        symbol set for brightness mode\n"
         "                        (default \"#MHOKLwaso*,. \")\n"
         "      --symbol C        fixed symbol mode (the symbol and a space)\n"
         "      --custom TEXT     custom symbols\n"
         "      --sentence TEXT   custom sentence\n"
         "      --bg RRGGBB       background colour (default FFFFFF; on a terminal\n"
         "                        the text style shows the terminal's own unless\n"
         "                        given)\n"
         "      --brightness N    -100..512      --contrast N   -100..100\n"
         "      --saturation N    -100..100\n"
         "      --flip h|v        mirror left-right (h) or top-bottom (v); may be\n"
         "                        repeated\n"
         "      --rotate DEG      whole degrees, positive = clockwise\n"
         "      --font FAMILY     art font (default \"Courier New\")\n"
         "      --font-size N     art font size in points, 1..200 (default 8)\n"
         "      --title TEXT      HTML or ans title (default: from the output name)\n"
         "      --colors C        ansi colours: auto, truecolor, 256, 16, 8 or none;\n"
         "                        auto follows COLORTERM and TERM on a terminal, else\n"
         "                        truecolor; 256, 16 and 8 take the nearest colours\n"
         "                        as the eye sees them\n"
         "      --invert          the symbol set from its end: its first symbols for\n"
         "                        bright pixels (for light art on a dark page)\n"
         "      --dither          spread each symbol's brightness error to its\n"
         "                        neighbours (Floyd-Steinberg), for the symbol set\n"
         "                        modes; and the colour error of ansi output in 256,\n"
         "                        16 or 8 colours and of ans files\n"
         "      --style S         text (default): symbols in the pixel's colour;\n"
         "                        fill: each cell a lighter box and darker symbols\n"
         "                        that mix to the pixel's colour;\n"
         "                        blocks: an upper half block a cell, one character\n"
         "                        wide, for two pixel rows: the upper in its\n"
         "                        foreground colour, the lower in its background\n"
         "                        (text in UTF-8);\n"
         "                        mosaic: one character a cell, the block symbol and\n"
         "                        two colours that best match the shapes under it\n"
         "                        (UTF-8);\n"
         "                        shapes: as text, each character chosen among the\n"
         "                        set's by the shape of its glyph, with two colours\n"
         "                        of its own\n"
         "      --symbols S       the mosaic's symbols: blocks (U+2580-U+259F, in\n"
         "                        every common font; the default for rtf, and for\n"
         "                        html where the art font has no sextants), sextants\n"
         "                        (every 2 x 3 pattern, U+1FB00-U+1FB3B and halves;\n"
         "                        the default) or all\n"
         "  -j, --jobs N          convert several INPUTs in parallel (default: number\n"
         "                        of cores)\n"
         "      --compact         html: runs of one colour in one element, repeated\n"
         "                        colours as classes; draws as the full page\n"
         "  -h, --help            show this help\n"
         "      --version         show the version\n"
         "\n"
         "Exit status: 0 when every INPUT was converted, 1 when an INPUT or an output\n"
         "failed (the others are still converted), 2 for a command line that cannot be\n"
         "used.\n"
         "\n"
         "Symbols, sentences and titles are written in\n"
         "code page " +
         std::to_string(CodePage::System().number()) +
         " (chosen by the locale); characters it cannot hold are refused.\n"
         "Plain text to a UTF-8 terminal, and ansi output, are UTF-8; files keep the\n"
         "code page's bytes.\n";
}

AnsiColors ResolveColors(AnsiColors asked, bool terminal) {
  if (asked != AnsiColors::kAuto) return asked;
  if (!terminal) return AnsiColors::kTrueColor;
  const char* colorTerm = std::getenv("COLORTERM");
  const std::string term = std::getenv("TERM") ? std::getenv("TERM") : "";
  if (colorTerm && (std::strstr(colorTerm, "truecolor") || std::strstr(colorTerm, "24bit")))
    return AnsiColors::kTrueColor;
  if (term.empty() || term == "dumb") return AnsiColors::kNone;
  if (term.find("direct") != std::string::npos) return AnsiColors::kTrueColor;
  if (term.find("256") != std::string::npos) return AnsiColors::k256;
  return AnsiColors::k16;
}

int TerminalColumns(int fd) {
  winsize size{};
  if (ioctl(fd, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
  if (const char* columns = std::getenv("COLUMNS"))
    if (const std::optional<int> n = ReadWholeNumber(columns); n && *n > 0) return *n;
  return 80;
}

int TerminalRows(int fd) {
  winsize size{};
  if (ioctl(fd, TIOCGWINSZ, &size) == 0 && size.ws_row > 0) return size.ws_row;
  if (const char* lines = std::getenv("LINES"))
    if (const std::optional<int> n = ReadWholeNumber(lines); n && *n > 0) return *n;
  return 24;
}

OutputFormat FormatForOutputName(const std::string& name) {
  if (const std::optional<PictureFormat> picture = PictureFormatForName(name))
    return OutputFormatOf(*picture);
  size_t slash = name.rfind('/');
  size_t dot = name.rfind('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
    return OutputFormat::kTxt;
  const char* ext = name.c_str() + dot + 1;
  for (const auto& f : kFormatNames)
    if (strcasecmp(ext, f.name) == 0) return f.format;
  for (const auto& f : kExtraExtensions)
    if (strcasecmp(ext, f.name) == 0) return f.format;
  return OutputFormat::kTxt;
}

const char* ExtensionOf(OutputFormat format) {
  switch (format) {
    case OutputFormat::kHtml:
      return ".htm";
    case OutputFormat::kTxt:
      return ".txt";
    case OutputFormat::kRtf:
      return ".rtf";
    case OutputFormat::kAnsi:
      return ".ansi";
    case OutputFormat::kBmp:
      return ".bmp";
    case OutputFormat::kJpg:
      return ".jpg";
    case OutputFormat::kGif:
      return ".gif";
    case OutputFormat::kPng:
      return ".png";
    case OutputFormat::kSvg:
      return ".svg";
    case OutputFormat::kAns:
      return ".ans";
  }
  return ".txt";
}

bool IsPicture(OutputFormat format) {
  return format == OutputFormat::kBmp || format == OutputFormat::kJpg ||
         format == OutputFormat::kGif || format == OutputFormat::kPng;
}

namespace {

AnsiColors ParseColors(const std::string& value) {
  const std::optional<AnsiColors> known = AnsiColorsNamed(value);
  if (!known)
    throw UsageError("--colors takes auto, truecolor, 256, 16, 8 or none, not \"" + value + "\"");
  return *known;
}

ArtStyle ParseStyle(const std::string& value) {
  if (value == "text") return ArtStyle::kText;
  if (value == "fill") return ArtStyle::kFill;
  if (value == "blocks") return ArtStyle::kBlocks;
  if (value == "mosaic") return ArtStyle::kMosaic;
  if (value == "shapes") return ArtStyle::kShapes;
  throw UsageError("--style takes text, fill, blocks, mosaic or shapes, not \"" + value + "\"");
}

MosaicSymbols ParseMosaicSymbols(const std::string& value) {
  if (value == "blocks") return MosaicSymbols::kBlocks;
  if (value == "sextants") return MosaicSymbols::kSextants;
  if (value == "all") return MosaicSymbols::kAll;
  throw UsageError("--symbols takes blocks, sextants or all, not \"" + value + "\"");
}

// Reads the options one after another into a command line; each group of options says
// whether the option was one of its own. Throws UsageError for a value that cannot be used.
class OptionReader {
 public:
  explicit OptionReader(CommandLine& cl) : cl_(cl) {}

  void read(int code, const std::string& name, const std::string& value) {
    if (code == 1)
      cl_.inputs.push_back(value);
    else if (!output(code, name, value) && !symbols(code, name, value))
      look(code, name, value);
  }

 private:
  // What is read, where the art goes, in what form and how many at once.
  bool output(int code, const std::string& name, const std::string& value) {
    switch (code) {
      case 'h':
        cl_.help = true;
        return true;
      case kVersion:
        cl_.version = true;
        return true;
      case 'o':
        cl_.output = value;
        if (cl_.output.empty()) throw UsageError(name + " needs a file name");
        return true;
      case 'd':
        cl_.outputDir = value;
        if (cl_.outputDir.empty()) throw UsageError(name + " needs a folder");
        return true;
      case 'f':
        cl_.format.reset();
        for (const auto& known : kFormatNames)
          if (strcasecmp(value.c_str(), known.name) == 0) cl_.format = known.format;
        if (!cl_.format) throw UsageError("unknown format \"" + value + "\"");
        return true;
      case 'w':
        cl_.width = ParseInt(name, value, 1, kMaxCommandLineArtWidth);
        return true;
      case kHeight:
        cl_.height = ParseInt(name, value, 1, kMaxArtRows);
        return true;
      case kFooter:
        cl_.footer = true;
        return true;
      case kTitle:
        cl_.title = ToCodePage(name, value);
        return true;
      case kColors:
        cl_.colors = ParseColors(value);
        return true;
      case 'j':
        cl_.jobs = ParseInt(name, value, 1, 256);
        return true;
      case kCompact:
        cl_.compact = true;
        return true;
    }
    return false;
  }

  // The symbols: one mode of --set, --symbol, --custom and --sentence, and how the set is
  // read.
  bool symbols(int code, const std::string& name, const std::string& value) {
    switch (code) {
      case kSet:
        symbolMode("--set");
        cl_.convert.custom = false;
        cl_.convert.preset = true;
        cl_.convert.presetText = ToCodePage(name, value);
        return true;
      case kSymbol: {
        symbolMode("--symbol");
        std::string symbol = ToCodePage(name, value);
        if (symbol.size() > 1)
          throw UsageError("--symbol takes one character, not \"" + value + "\"");
        cl_.convert.custom = false;
        cl_.convert.preset = false;
        cl_.convert.fixedSymbol = symbol;
        return true;
      }
      case kCustom:
      case kSentence:
        symbolMode(code == kCustom ? "--custom" : "--sentence");
        cl_.convert.custom = true;
        cl_.convert.customMode = code == kCustom ? kCustomSymbols : kCustomSentence;
        cl_.convert.customText = ToCodePage(name, value);
        return true;
      case kInvert:
        cl_.convert.invert = true;
        return true;
      case kDither:
        cl_.convert.dither = true;
        return true;
    }
    return false;
  }

  // The picture's changes and the art's look.
  void look(int code, const std::string& name, const std::string& value) {
    switch (code) {
      case kBg:
        cl_.convert.bgColor = ParseColor(value);
        cl_.bgGiven = true;
        break;
      case kBrightness:
        cl_.adjustment.brightness = ParseInt(name, value, -100, 512);
        break;
      case kContrast:
        cl_.adjustment.contrast = ParseInt(name, value, -100, 100);
        break;
      case kSaturation:
        cl_.adjustment.saturation = ParseInt(name, value, -100, 100);
        break;
      case kFlip:
        if (value != "h" && value != "v")
          throw UsageError("--flip takes h or v, not \"" + value + "\"");
        cl_.flips += value;
        break;
      case kRotate:
        cl_.rotateDegrees = ParseInt(name, value, -1000000, 1000000);
        break;
      case kFont:
        cl_.font.family = value;
        if (cl_.font.family.empty()) throw UsageError("--font needs a font family");
        break;
      case kFontSize:
        cl_.font.pointSize = ParseInt(name, value, 1, 200);
        break;
      case kStyle:
        cl_.convert.style = ParseStyle(value);
        break;
      case kMosaicSymbols:
        cl_.convert.symbols = ParseMosaicSymbols(value);
        cl_.symbolsGiven = true;
        break;
    }
  }

  void symbolMode(const char* option) {
    if (symbolOption_)
      throw UsageError(std::string(option) + " and " + symbolOption_ + " cannot be combined");
    symbolOption_ = option;
  }

  CommandLine& cl_;
  const char* symbolOption_ = nullptr;  // the symbol mode's option, once one is given
};

// Every option of argv to `reader`, and the INPUTs among and after them. Throws UsageError for
// an unknown option, a missing value or a value given to an option that takes none.
void ScanOptions(int argc, const char* const* argv, OptionReader& reader) {
  // getopt_long may reorder the array it is given; the caller's stays as it was.
  std::vector<char*> args;
  for (int i = 0; i < argc; ++i) args.push_back(const_cast<char*>(argv[i]));
  args.push_back(nullptr);
  optind = 0;  // a fresh scan: the state of an earlier command line is dropped
  for (;;) {
    // Each call goes on in the argument at optind: the next one, or the rest of a group of
    // short options.
    const int at = std::max(optind, 1);
    const std::string scanned = at < argc ? args[at] : "";
    const int code = getopt_long(argc, args.data(), kShortOptions, kLongOptions, nullptr);
    if (code == -1) break;
    const bool typedLong = scanned.compare(0, 2, "--") == 0;
    const std::string name = OptionName(code == ':' || code == '?' ? optopt : code, typedLong);
    if (code == ':') throw UsageError(name + " needs a value");
    if (code == '?') {
      // A long option known by its code (optopt) was given a value.
      if (typedLong && optopt != 0) throw UsageError(name + " takes no value");
      throw UsageError("unknown option " +
                       (typedLong ? scanned.substr(0, scanned.find('=')) : name));
    }
    reader.read(code, name, optarg ? optarg : "");
  }
  // After "--" every argument is an INPUT.
  for (int i = optind; i < argc; ++i) reader.read(1, "", args[i]);
}

// Refuses what the options cannot do together.
void CheckInputsAndOutputs(const CommandLine& cl) {
  if (cl.inputs.empty()) throw UsageError("no INPUT given");
  if (!cl.outputDir.empty() && !cl.output.empty()) throw UsageError("-o and -d cannot be combined");
  if (cl.inputs.size() > 1 && cl.outputDir.empty()) throw UsageError("several INPUTs need -d DIR");
  if (cl.symbolsGiven && cl.convert.style != ArtStyle::kMosaic)
    throw UsageError("--symbols chooses the symbols of --style mosaic");
  if (cl.convert.style == ArtStyle::kShapes && EffectiveStyle(cl.convert) != ArtStyle::kShapes)
    throw UsageError(
        "--style shapes chooses among the symbols of a set; --symbol and --sentence have no "
        "choice to make");
}

}  // namespace

CommandLine ParseCommandLine(int argc, const char* const* argv) {
  CommandLine cl;
  const unsigned cores = std::thread::hardware_concurrency();
  cl.jobs = cores == 0 ? 1 : static_cast<int>(cores);
  OptionReader reader(cl);
  ScanOptions(argc, argv, reader);
  cl.convert.fontSize = cl.font.pointSize;
  if (!cl.help && !cl.version) CheckInputsAndOutputs(cl);
  return cl;
}

}  // namespace tessitype::cli
