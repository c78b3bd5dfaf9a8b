#include "cli/convert_options.h"

#include <strings.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <thread>

#include "base/code_page.h"
#include "convert/image_ops.h"

namespace tessitype::cli {
namespace {

struct FormatName {
  const char* name;
  OutputFormat format;
};
const FormatName kFormatNames[] = {
    {"html", OutputFormat::kHtml}, {"txt", OutputFormat::kTxt}, {"rtf", OutputFormat::kRtf},
    {"ansi", OutputFormat::kAnsi}, {"bmp", OutputFormat::kBmp}, {"jpg", OutputFormat::kJpg},
    {"gif", OutputFormat::kGif},   {"png", OutputFormat::kPng},
};
// Further extensions that name a format when -f is absent.
const FormatName kExtraExtensions[] = {
    {"htm", OutputFormat::kHtml}, {"jpeg", OutputFormat::kJpg}, {"ans", OutputFormat::kAnsi}};

int ParseInt(const std::string& option, const std::string& text, int low, int high) {
  errno = 0;
  char* end = nullptr;
  long value = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || *end != '\0' || errno == ERANGE || value < low || value > high)
    throw UsageError(option + " needs a whole number from " + std::to_string(low) + " to " +
                     std::to_string(high) + ", not \"" + text + "\"");
  return static_cast<int>(value);
}

// Arguments arrive in the terminal's UTF-8; the art is made of code page bytes.
std::string ToCodePage(const std::string& text) {
  return IsValidUtf8(text) ? CodePage::System().fromUtf8(text) : text;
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
         "Turns pictures into coloured character art.\n"
         "\n"
         "  -o, --output FILE     output file; \"-\" or absent: standard output (one INPUT only)\n"
         "  -d, --output-dir DIR  for several INPUTs: DIR/<input name without extension>.<ext>\n"
         "  -f, --format F        html, txt, rtf, ansi, bmp, jpg, gif, png; default: from the\n"
         "                        output's extension, else txt (ansi: each cell in 24-bit\n"
         "                        terminal colour)\n"
         "  -w, --width N         art width in cells, 1..4096; default: the picture's width\n"
         "                        limited to 10..300\n"
         "      --set TEXT        symbol set for brightness mode (default \"#MHOKLwaso*,. \")\n"
         "      --symbol C        fixed symbol mode (the symbol and a space)\n"
         "      --custom TEXT     custom symbols\n"
         "      --sentence TEXT   custom sentence\n"
         "      --bg RRGGBB       background colour (default FFFFFF)\n"
         "      --brightness N    -100..512      --contrast N   -100..100\n"
         "      --saturation N    -100..100\n"
         "      --flip h|v        mirror left-right (h) or top-bottom (v); may be repeated\n"
         "      --rotate DEG      whole degrees, positive = clockwise\n"
         "      --font FAMILY     art font (default \"Courier New\")\n"
         "      --font-size N     art font size in points, 1..200 (default 8)\n"
         "      --title TEXT      HTML title (default: from the output name)\n"
         "  -j, --jobs N          convert several INPUTs in parallel (default: number of cores)\n"
         "  -h, --help            show this help\n"
         "      --version         show the version\n";
}

OutputFormat FormatForOutputName(const std::string& name) {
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
      return ".ans";
    case OutputFormat::kBmp:
      return ".bmp";
    case OutputFormat::kJpg:
      return ".jpg";
    case OutputFormat::kGif:
      return ".gif";
    case OutputFormat::kPng:
      return ".png";
  }
  return ".txt";
}

bool IsPicture(OutputFormat format) {
  return format == OutputFormat::kBmp || format == OutputFormat::kJpg ||
         format == OutputFormat::kGif || format == OutputFormat::kPng;
}

CommandLine ParseCommandLine(int argc, const char* const* argv) {
  CommandLine cl;
  unsigned cores = std::thread::hardware_concurrency();
  cl.jobs = cores == 0 ? 1 : static_cast<int>(cores);
  const char* symbolOption = nullptr;
  auto symbolMode = [&](const char* option) {
    if (symbolOption)
      throw UsageError(std::string(option) + " and " + symbolOption + " cannot be combined");
    symbolOption = option;
  };

  bool optionsEnd = false;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (optionsEnd || arg == "-" || arg.size() < 2 || arg[0] != '-') {
      cl.inputs.push_back(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnd = true;
      continue;
    }
    // --name=value, --name value, -x value, -xvalue
    std::string name, value;
    bool hasValue = false;
    if (arg[1] == '-') {
      size_t eq = arg.find('=');
      name = arg.substr(0, eq);
      if (eq != std::string::npos) {
        value = arg.substr(eq + 1);
        hasValue = true;
      }
    } else {
      name = arg.substr(0, 2);
      if (arg.size() > 2) {
        value = arg.substr(2);
        hasValue = true;
      }
    }
    auto takeValue = [&]() {
      if (!hasValue) {
        if (i + 1 >= argc) throw UsageError(name + " needs a value");
        value = argv[++i];
      }
      return value;
    };
    auto noValue = [&]() {
      if (hasValue) throw UsageError(name + " takes no value");
    };

    if (name == "-h" || name == "--help") {
      noValue();
      cl.help = true;
    } else if (name == "--version") {
      noValue();
      cl.version = true;
    } else if (name == "-o" || name == "--output") {
      cl.output = takeValue();
      if (cl.output.empty()) throw UsageError(name + " needs a file name");
    } else if (name == "-d" || name == "--output-dir") {
      cl.outputDir = takeValue();
      if (cl.outputDir.empty()) throw UsageError(name + " needs a folder");
    } else if (name == "-f" || name == "--format") {
      std::string f = takeValue();
      cl.format.reset();
      for (const auto& known : kFormatNames)
        if (strcasecmp(f.c_str(), known.name) == 0) cl.format = known.format;
      if (!cl.format) throw UsageError("unknown format \"" + f + "\"");
    } else if (name == "-w" || name == "--width") {
      cl.width = ParseInt(name, takeValue(), 1, kMaxCommandLineArtWidth);
    } else if (name == "--set") {
      symbolMode("--set");
      cl.convert.custom = false;
      cl.convert.preset = true;
      cl.convert.presetText = ToCodePage(takeValue());
    } else if (name == "--symbol") {
      symbolMode("--symbol");
      std::string symbol = ToCodePage(takeValue());
      if (symbol.size() > 1)
        throw UsageError("--symbol takes one character, not \"" + value + "\"");
      cl.convert.custom = false;
      cl.convert.preset = false;
      cl.convert.fixedSymbol = symbol;
    } else if (name == "--custom" || name == "--sentence") {
      symbolMode(name == "--custom" ? "--custom" : "--sentence");
      cl.convert.custom = true;
      cl.convert.customMode = name == "--custom" ? kCustomSymbols : kCustomSentence;
      cl.convert.customText = ToCodePage(takeValue());
    } else if (name == "--bg") {
      cl.convert.bgColor = ParseColor(takeValue());
    } else if (name == "--brightness") {
      cl.adjustment.brightness = ParseInt(name, takeValue(), -100, 512);
    } else if (name == "--contrast") {
      cl.adjustment.contrast = ParseInt(name, takeValue(), -100, 100);
    } else if (name == "--saturation") {
      cl.adjustment.saturation = ParseInt(name, takeValue(), -100, 100);
    } else if (name == "--flip") {
      std::string f = takeValue();
      if (f != "h" && f != "v") throw UsageError("--flip takes h or v, not \"" + f + "\"");
      cl.flips += f;
    } else if (name == "--rotate") {
      cl.rotateDegrees = ParseInt(name, takeValue(), -1000000, 1000000);
    } else if (name == "--font") {
      cl.font.family = takeValue();
      if (cl.font.family.empty()) throw UsageError("--font needs a font family");
    } else if (name == "--font-size") {
      cl.font.pointSize = ParseInt(name, takeValue(), 1, 200);
    } else if (name == "--title") {
      cl.title = ToCodePage(takeValue());
    } else if (name == "-j" || name == "--jobs") {
      cl.jobs = ParseInt(name, takeValue(), 1, 256);
    } else {
      throw UsageError("unknown option " + name);
    }
  }
  cl.convert.fontSize = cl.font.pointSize;
  if (cl.help || cl.version) return cl;

  if (cl.inputs.empty()) throw UsageError("no INPUT given");
  if (!cl.outputDir.empty() && !cl.output.empty()) throw UsageError("-o and -d cannot be combined");
  if (cl.inputs.size() > 1 && cl.outputDir.empty()) throw UsageError("several INPUTs need -d DIR");
  return cl;
}

}  // namespace tessitype::cli
