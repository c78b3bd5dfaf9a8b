// tessitype-banner: text in large letters made of characters, on the program's banner engine.

#include <QGuiApplication>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "banner/text_banner.h"
#include "base/code_page.h"
#include "base/error.h"
#include "base/safe_file.h"
#include "export/rtf_writer.h"
#include "render/banner_raster.h"

namespace tessitype {
namespace {

constexpr const char* kProgram = "tessitype-banner";
constexpr int kMaxPointSize = 1000;

const char kUsage[] =
    "Usage: tessitype-banner [OPTION]... TEXT...\n"
    "Writes TEXT (its words joined by single blanks) in large letters made of characters.\n"
    "\n"
    "  --char C       fill character (default \"@\")\n"
    "  --bg C         background character (default \" \")\n"
    "  --mode MODE    one-char, row-step, col-step or random, or 0 to 3 (default one-char)\n"
    "  --font FAMILY  font of the letters (default \"Courier New\")\n"
    "  --size PT      font size in points, 1 to 1000 (default 8)\n"
    "  -o FILE        write to FILE: rich text when its name ends in \".rtf\", otherwise\n"
    "                 plain text with CR LF after every line; both in the system code page\n"
    "  -h, --help     show this help and exit\n"
    "\n"
    "Without -o the lines go to standard output as UTF-8, one per line. Characters the\n"
    "system code page cannot hold become \"?\", and so do control codes that the row and\n"
    "column steps reach on large banners.\n"
    "Exit status: 0 on success, 2 for a usage error, 1 when the output cannot be written.\n";

struct UsageError {
  std::string message;
};

struct Settings {
  BannerOptions banner;
  FontSpec font;  // Courier New, 8 points, black
  std::string output;
  std::string text;
  bool help = false;
};

int ParseMode(const std::string& value) {
  static const char* const names[] = {"one-char", "row-step", "col-step", "random"};
  for (int i = 0; i < 4; ++i)
    if (value == names[i] || value == std::to_string(i)) return i;
  throw UsageError{"unknown mode \"" + value +
                   "\" (use one-char, row-step, col-step, random or 0 to 3)"};
}

int ParseSize(const std::string& value) {
  char* end = nullptr;
  errno = 0;
  long n = std::strtol(value.c_str(), &end, 10);
  if (value.empty() || *end != '\0' || errno != 0 || n < 1 || n > kMaxPointSize)
    throw UsageError{"--size takes a whole number of points from 1 to " +
                     std::to_string(kMaxPointSize) + ", not \"" + value + "\""};
  return static_cast<int>(n);
}

Settings ParseArguments(const std::vector<std::string>& args) {
  const CodePage& cp = CodePage::System();
  Settings s;
  std::vector<std::string> words;
  bool optionsEnded = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
      words.push_back(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    if (arg == "-h" || arg == "--help") {
      s.help = true;
      continue;
    }
    // "--name value", "--name=value" and "-o value", "-oFILE".
    std::string name = arg, value;
    bool inlineValue = false;
    if (arg.compare(0, 2, "--") == 0) {
      auto eq = arg.find('=');
      if (eq != std::string::npos) {
        name = arg.substr(0, eq);
        value = arg.substr(eq + 1);
        inlineValue = true;
      }
    } else if (arg.compare(0, 2, "-o") == 0 && arg.size() > 2) {
      name = "-o";
      value = arg.substr(2);
      inlineValue = true;
    }
    static const char* const known[] = {"--char", "--bg", "--mode", "--font", "--size", "-o"};
    bool isKnown = false;
    for (const char* k : known) isKnown = isKnown || name == k;
    if (!isKnown) throw UsageError{"unknown option \"" + arg + "\""};
    if (!inlineValue) {
      if (i + 1 >= args.size()) throw UsageError{"option " + name + " needs a value"};
      value = args[++i];
    }
    if (name == "--char") {
      s.banner.fillChar = cp.fromUtf8(value);
    } else if (name == "--bg") {
      s.banner.backgroundChar = cp.fromUtf8(value);
    } else if (name == "--mode") {
      s.banner.mode = ParseMode(value);
    } else if (name == "--font") {
      if (value.empty()) throw UsageError{"--font needs a font family name"};
      s.font.family = value;
    } else if (name == "--size") {
      s.font.pointSize = ParseSize(value);
    } else {
      if (value.empty()) throw UsageError{"-o needs a file name"};
      s.output = value;
    }
  }
  if (s.help) return s;
  if (words.empty()) throw UsageError{"no TEXT given"};
  std::string joined;
  for (size_t i = 0; i < words.size(); ++i) joined += (i ? " " : "") + words[i];
  s.text = cp.fromUtf8(joined);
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
    if (std::fwrite(out.data(), 1, out.size(), stdout) != out.size() || std::fflush(stdout) != 0)
      throw Error(std::string("Cannot write to standard output: ") + std::strerror(errno));
    return;
  }
  if (EndsWithRtf(s.output)) {
    // The banner's cells only line up in a fixed-pitch font.
    FontSpec view;
    view.family = "Courier New";
    view.pointSize = 9;
    WriteFileSafely(s.output, BuildRtf(lines, view, cp.number()));
  } else {
    std::string out;
    for (const auto& line : lines) out += line + "\r\n";
    WriteFileSafely(s.output, out);
  }
}

int Run(int argc, char** argv) {
  Settings s;
  try {
    s = ParseArguments(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const UsageError& e) {
    std::fprintf(stderr, "%s: %s\nTry '%s --help' for more information.\n", kProgram,
                 e.message.c_str(), kProgram);
    return 2;
  }
  if (s.help) {
    std::fputs(kUsage, stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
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
