// tessitype-banner: text in large letters made of characters, on the program's banner engine.

#include <getopt.h>
#include <unistd.h>

#include <QGuiApplication>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "banner/text_banner.h"
#include "base/code_page.h"
#include "base/error.h"
#include "base/safe_file.h"
#include "base/whole_number.h"
#include "export/program_texts.h"
#include "export/rtf_writer.h"
#include "render/banner_raster.h"
#include "render/qt_font.h"

namespace tessitype {
namespace {

constexpr const char* kProgram = "tessitype-banner";
constexpr int kMaxPointSize = 1000;

const char kUsage[] =
    "Usage: tessitype-banner [OPTION]... TEXT...\n"
    "Writes TEXT (its words joined by single blanks) in large letters made of\n"
    "characters.\n"
    "\n"
    "  --char C       fill character (default \"@\")\n"
    "  --bg C         background character (default \" \")\n"
    "  --mode MODE    one-char, row-step, col-step or random, or 0 to 3\n"
    "                 (default one-char)\n"
    "  --font FAMILY  font of the letters (default \"Courier New\")\n"
    "  --size PT      font size in points, 1 to 1000 (default 8)\n"
    "  -o FILE        write to FILE: rich text when its name ends in \".rtf\",\n"
    "                 otherwise plain text with CR LF after every line; both in\n"
    "                 the system code page\n"
    "  -h, --help     show this help and exit\n"
    "      --version  show the version and exit\n"
    "\n"
    "Without -o the lines go to standard output as UTF-8, one per line.\n"
    "TEXT, --char and --bg are written in the system code page (chosen by the\n"
    "locale); characters it cannot hold are refused. Control codes that the row\n"
    "and column steps reach on large banners become \"?\".\n"
    "Exit status: 0 on success, 2 for a usage error, 1 when the output cannot be\n"
    "written.\n";

struct UsageError {
  std::string message;
};

struct Settings {
  BannerOptions banner;
  FontSpec font;  // Courier New, 8 points, black
  std::string output;
  std::string text;
  bool help = false;
  bool version = false;
};

int ParseMode(const std::string& value) {
  static const char* const names[] = {"one-char", "row-step", "col-step", "random"};
  for (int i = 0; i < 4; ++i)
    if (value == names[i] || value == std::to_string(i)) return i;
  throw UsageError{"unknown mode \"" + value +
                   "\" (use one-char, row-step, col-step, random or 0 to 3)"};
}

int ParseSize(const std::string& value) {
  const std::optional<int> n = ReadWholeNumber(value);
  if (!n || *n < 1 || *n > kMaxPointSize)
    throw UsageError{"--size takes a whole number of points from 1 to " +
                     std::to_string(kMaxPointSize) + ", not \"" + value + "\""};
  return *n;
}

// Arguments arrive in the terminal's UTF-8; the banner is made of code page bytes. A character
// the code page cannot hold is refused, as the converter refuses it, rather than drawn as "?".
std::string ToCodePage(const std::string& what, const std::string& text) {
  const CodePage& cp = CodePage::System();
  if (!IsValidUtf8(text)) return text;
  if (const char32_t missing = cp.firstMissing(text)) {
    std::string shown;
    AppendUtf8(shown, missing);
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(missing));
    throw UsageError{what + ": \"" + shown + "\" (" + code + ") is not in code page " +
                     std::to_string(cp.number()) +
                     ", which the locale chooses for the banner's texts"};
  }
  return cp.fromUtf8(text);
}

// Codes of the options without a short form.
enum : int { kChar = 256, kBg, kMode, kFont, kSize, kVersion };

const option kLongOptions[] = {
    {"help", no_argument, nullptr, 'h'},         {"version", no_argument, nullptr, kVersion},
    {"char", required_argument, nullptr, kChar}, {"bg", required_argument, nullptr, kBg},
    {"mode", required_argument, nullptr, kMode}, {"font", required_argument, nullptr, kFont},
    {"size", required_argument, nullptr, kSize}, {nullptr, 0, nullptr, 0},
};
// "-": TEXT words come back in their place among the options (code 1), whatever
// POSIXLY_CORRECT says. ":": a missing value is told apart from an unknown option.
const char kShortOptions[] = "-:ho:";

Settings ParseArguments(int argc, char** argv) {
  Settings s;
  std::vector<std::string> words;
  optind = 0;  // a fresh scan: the state of an earlier command line is dropped
  for (;;) {
    // Each call goes on in the argument at optind: the next one, or the rest of a group of
    // short options.
    const int at = std::max(optind, 1);
    const std::string scanned = at < argc ? argv[at] : "";
    const int code = getopt_long(argc, argv, kShortOptions, kLongOptions, nullptr);
    if (code == -1) break;
    const bool typedLong = scanned.compare(0, 2, "--") == 0;
    const std::string value = optarg ? optarg : "";
    switch (code) {
      case 1:
        words.push_back(value);
        break;
      case ':': {
        std::string name = std::string("-") + static_cast<char>(optopt);
        for (const option& o : kLongOptions)
          if (typedLong && o.name && o.val == optopt) name = std::string("--") + o.name;
        throw UsageError{"option " + name + " needs a value"};
      }
      case '?':
        throw UsageError{"unknown option \"" +
                         (typedLong ? scanned : std::string("-") + static_cast<char>(optopt)) +
                         "\""};
      case 'h':
        s.help = true;
        break;
      case kVersion:
        s.version = true;
        break;
      case kChar:
        s.banner.fillChar = ToCodePage("--char", value);
        break;
      case kBg:
        s.banner.backgroundChar = ToCodePage("--bg", value);
        break;
      case kMode:
        s.banner.mode = ParseMode(value);
        break;
      case kFont:
        if (value.empty()) throw UsageError{"--font needs a font family name"};
        s.font.family = value;
        break;
      case kSize:
        s.font.pointSize = ParseSize(value);
        break;
      case 'o':
        if (value.empty()) throw UsageError{"-o needs a file name"};
        s.output = value;
        break;
    }
  }
  // After "--" every argument is a TEXT word.
  for (int i = optind; i < argc; ++i) words.push_back(argv[i]);
  if (s.help || s.version) return s;
  if (words.empty()) throw UsageError{"no TEXT given"};
  std::string joined;
  for (size_t i = 0; i < words.size(); ++i) joined += (i ? " " : "") + words[i];
  s.text = ToCodePage("TEXT", joined);
  return s;
}

// Only real failures reach the user; the toolkit's remarks (such as about a missing
// XDG_RUNTIME_DIR) are no business of a command-line tool.
void QuietQtMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtCriticalMsg || type == QtFatalMsg)
    std::fprintf(stderr, "%s: %s\n", kProgram, message.toLocal8Bit().constData());
}

bool EndsWithRtf(const std::string& path) {
  if (path.size() < 4) return false;
  std::string ext = path.substr(path.size() - 4);
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext == ".rtf";
}

void WriteOutput(const Settings& s, const std::vector<std::string>& lines) {
  const CodePage& cp = CodePage::System();
  if (s.output.empty()) {
    std::string out;
    for (const auto& line : lines) out += cp.toUtf8(line) + "\n";
    WriteToDescriptor(STDOUT_FILENO, "standard output", [&](ByteSink& sink) { sink.write(out); });
    CloseStandardOutput();
    return;
  }
  if (EndsWithRtf(s.output)) {
    // The banner's cells only line up in a fixed-pitch font.
    FontSpec view;
    view.family = "Courier New";
    view.pointSize = 9;
    WriteFileSafely(s.output,
                    BuildRtf(lines, view, cp.number(), WidestAdvanceMilliEm(view, lines, cp)));
  } else {
    std::string out;
    for (const auto& line : lines) out += line + "\r\n";
    WriteFileSafely(s.output, out);
  }
}

int Run(int argc, char** argv) {
  Settings s;
  try {
    s = ParseArguments(argc, argv);
  } catch (const UsageError& e) {
    std::fprintf(stderr, "%s: %s\nTry '%s --help' for more information.\n", kProgram,
                 e.message.c_str(), kProgram);
    return 2;
  }
  if (s.help || s.version) {
    try {
      const std::string text =
          s.help ? kUsage : std::string(kProgram) + " (" + kProgramCaption + ")\n";
      WriteToDescriptor(STDOUT_FILENO, "standard output",
                        [&](ByteSink& sink) { sink.write(text); });
      CloseStandardOutput();
    } catch (const std::exception& e) {
      std::fprintf(stderr, "%s: %s\n", kProgram, e.what());
      return 1;
    }
    return 0;
  }

  // Fonts need a GUI application, not a display. Our own argument list stays out of its
  // reach: a TEXT word such as "-reverse" is no Qt option here.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  qInstallMessageHandler(QuietQtMessages);
  int qtArgc = 1;
  char* qtArgv[] = {argv[0], nullptr};
  QGuiApplication app(qtArgc, qtArgv);

  try {
    bool clipped = false;
    const RgbImage raster = RasterizeBannerText(s.text, s.font, &clipped);
    if (clipped)
      std::fprintf(stderr, "%s: the text is too large; the banner is cut at the right\n", kProgram);
    BannerRandom random;  // a new run: the sequence starts again
    std::vector<std::string> lines = BuildTextBanner(raster, s.banner, random);
    for (auto& line : lines) line = ReplaceControlCodes(line);
    WriteOutput(s, lines);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s\n", kProgram, e.what());
    return 1;
  }
  return 0;
}

}  // namespace
}  // namespace tessitype

int main(int argc, char** argv) {
  return tessitype::Run(argc, argv);
}
