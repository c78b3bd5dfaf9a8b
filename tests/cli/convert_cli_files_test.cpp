// What tessitype-convert writes to and reads from: pipes, device nodes, descriptors, terminals,
// read-only files and its own inputs.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <QImage>
#include <algorithm>
#include <cstdlib>
#include <optional>
#include <thread>

#include "base/code_page.h"
#include "base/safe_file.h"
#include "cli_runner.h"
#include "pictures/picture_encode.h"
#include "support/temp_dir.h"

namespace tessitype {
namespace {

using test::RunConvert;
using test::RunConvertWithInput;
using test::TempDir;

const std::string kTool = std::string(TESSITYPE_BUILD_DIR) + "/tessitype-convert";

// The first bytes each format starts with.
struct Format {
  const char* name;
  std::string lead;
};
const Format kFormats[] = {{"txt", "OOOO"},         {"html", "<HTML>"}, {"rtf", "{\\rtf1"},
                           {"ansi", "\x1b["},       {"png", "\x89PNG"}, {"bmp", "BM"},
                           {"jpg", "\xFF\xD8\xFF"}, {"gif", "GIF8"},    {"svg", "<?xml"}};

mode_t ModeOf(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(lstat(path.c_str(), &st), 0) << path;
  return st.st_mode;
}

std::string MakeInput(const TempDir& dir) {
  const std::string input = dir / "in.png";
  QImage picture(12, 8, QImage::Format_RGB32);
  picture.fill(QColor(86, 86, 86));
  EXPECT_TRUE(picture.save(QString::fromStdString(input)));
  return input;
}

TEST(ConvertCliFiles, PipesDescriptorsAndDeviceNodesAreWrittenInPlace) {
  TempDir dir;
  const std::string input = MakeInput(dir);
  const std::string fifo = dir / "pipe";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string null = dir / "null";
  const bool haveNull = mknod(null.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
  for (const Format& f : kFormats) {
    SCOPED_TRACE(f.name);
    std::string received;
    // A reader is there first, since a write never waits for one. It waits in poll() for
    // the writer, which a FIFO reports only once one has come.
    const int fd = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(fd, 0);
    std::thread reader([&] {
      char buf[65536];
      for (pollfd p{fd, POLLIN, 0}; poll(&p, 1, -1) >= 0;) {
        const ssize_t n = read(fd, buf, sizeof buf);
        if (n > 0) received.append(buf, static_cast<size_t>(n));
        if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) break;
      }
      close(fd);
    });
    auto r = RunConvert({"-f", f.name, "-w", "12", "-o", fifo, input});
    reader.join();
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(received.rfind(f.lead, 0), 0u);
    EXPECT_TRUE(S_ISFIFO(ModeOf(fifo)));

    // As a shell passes ">(cmd)": a /dev/fd name of a pipe the tool inherits.
    const std::string caught = dir / (std::string("caught.") + f.name);
    const std::string script = "'" + kTool + "' -f " + f.name + " -w 12 -o >(cat > '" + caught +
                               "') '" + input + "'; rc=$?; wait $!; exit $rc";
    EXPECT_EQ(std::system(("bash -c \"" + script + "\"").c_str()), 0);
    EXPECT_EQ(ReadWholeFile(caught).rfind(f.lead, 0), 0u);

    if (haveNull) {
      r = RunConvert({"-f", f.name, "-w", "12", "-o", null, input});
      EXPECT_EQ(r.exitCode, 0) << r.err;
      EXPECT_TRUE(S_ISCHR(ModeOf(null)));
    }
  }
  // No reader: refused at once, never waited for.
  const auto r = RunConvert({"-o", fifo, input});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.err, "tessitype-convert: Cannot write \"" + fifo +
                       "\": no program is reading the named pipe\n");
}

TEST(ConvertCliFiles, ReadOnlyOutputsAndOutputsThatAreInputsAreRefusedBeforeWriting) {
  TempDir dir;
  const std::string input = MakeInput(dir);
  const std::string before = ReadWholeFile(input);

  const std::string locked = dir / "locked.htm";
  WriteFileSafely(locked, "kept");
  chmod(locked.c_str(), 0444);
  auto r = RunConvert({"-o", locked, input});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("\"" + locked + "\": the file is read-only"), std::string::npos) << r.err;
  EXPECT_EQ(ReadWholeFile(locked), "kept");

  // The input under its own name, through -d, and under another name.
  ASSERT_EQ(symlink(input.c_str(), (dir / "alias.png").c_str()), 0);
  for (const auto& args : std::vector<std::vector<std::string>>{
           {"-f", "png", "-o", input, input},
           {"-f", "png", "-d", dir.path(), input},
           {"-f", "png", "-d", dir.path(), dir / "other.png", input},
           {"-f", "png", "-o", dir / "alias.png", input}}) {
    if (args.size() == 6) WriteFileSafely(dir / "other.png", before);
    r = RunConvert(args);
    EXPECT_EQ(r.exitCode, 2) << args[3];
    EXPECT_NE(r.err.find("it would be replaced by its own art"), std::string::npos) << r.err;
    EXPECT_EQ(ReadWholeFile(input), before);
  }
  // Nothing of the batch was written either.
  EXPECT_EQ(ReadWholeFile(dir / "other.png"), before);

  // Standard input is the file it is read from, refused before it is read.
  ASSERT_EQ(mkdir((dir / "out").c_str(), 0755), 0);
  WriteFileSafely(dir / "out/stdin.txt", before);
  const struct {
    std::vector<std::string> args;
    std::string source;
  } fromInput[] = {{{"-f", "png", "-o", input, "-"}, input},
                   {{"-f", "png", "-o", "/dev/stdin", "-"}, input},
                   {{"-f", "png", "-o", dir / "alias.png", "-"}, input},
                   {{"-d", dir / "out", "-"}, dir / "out/stdin.txt"}};
  for (const auto& c : fromInput) {
    r = RunConvertWithInput(c.args, c.source);
    EXPECT_EQ(r.exitCode, 2) << c.args[c.args.size() - 2];
    EXPECT_NE(r.err.find("is the input (standard input); it would be replaced by its own art"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(ReadWholeFile(c.source), before);
  }
}

// Runs the tool with its standard output on a terminal of its own, `columns` wide (0: a
// terminal that tells no size) and `rows` high, with $COLUMNS set to `columnsVariable`
// (nullptr: unset) and $TERM and $COLORTERM set as `term` and `colorTerm` say (nullptr: unset).
// The terminal passes the bytes as written (no CR added before LF), so `said` shows the
// tool's own line ends.
int RunOnTerminal(const std::vector<std::string>& args, std::string* said, int columns = 0,
                  const char* columnsVariable = nullptr, const char* term = "xterm-256color",
                  const char* colorTerm = "truecolor", int rows = 24) {
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return -1;
  // Held open here too, so the terminal outlives the child until its output is read.
  const int slave = open(ptsname(master), O_RDWR | O_NOCTTY);
  winsize size{};
  size.ws_col = static_cast<unsigned short>(columns);
  size.ws_row = static_cast<unsigned short>(rows);
  ioctl(slave, TIOCSWINSZ, &size);
  termios modes{};
  tcgetattr(slave, &modes);
  modes.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  tcsetattr(slave, TCSANOW, &modes);
  const pid_t pid = fork();
  if (pid == 0) {
    const std::pair<const char*, const char*> variables[] = {
        {"COLUMNS", columnsVariable}, {"TERM", term}, {"COLORTERM", colorTerm}};
    for (const auto& [name, value] : variables) value ? setenv(name, value, 1) : unsetenv(name);
    dup2(slave, STDOUT_FILENO);
    dup2(slave, STDERR_FILENO);
    std::vector<char*> argv{const_cast<char*>(kTool.c_str())};
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(kTool.c_str(), argv.data());
    _exit(127);
  }
  std::thread drain([&] {
    char buf[4096];
    for (ssize_t n; (n = read(master, buf, sizeof buf)) > 0;) said->append(buf, size_t(n));
  });
  int status = 0;
  waitpid(pid, &status, 0);
  close(slave);  // the last holder: the drain reads what is left, then ends
  drain.join();
  close(master);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(ConvertCliFiles, PicturesAreNotWrittenToATerminal) {
  TempDir dir;
  const std::string input = MakeInput(dir);
  std::string said;
  // Nor are ANSI art files: their code page 437 bytes are for art viewers.
  for (const std::string format : {"png", "ans"}) {
    EXPECT_EQ(RunOnTerminal({"-f", format, input}, &said), 2) << format;
    EXPECT_NE(said.find("name a file with -o"), std::string::npos) << said;
    said.clear();
  }
  EXPECT_EQ(RunOnTerminal({"-f", "txt", "-w", "12", input}, &said), 0);
  EXPECT_NE(said.find("OO"), std::string::npos) << said;
}

// The widest line of a terminal's text in characters, control sequences left out.
size_t WidestLine(const std::string& text) {
  size_t widest = 0, width = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\x1b') {
      while (i < text.size() && text[i] != 'm') ++i;
    } else if (text[i] == '\n' || text[i] == '\r') {
      width = 0;
    } else if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
      widest = std::max(widest, ++width);
    }
  }
  return widest;
}

TEST(ConvertCliFiles, ArtForATerminalFitsIt) {
  TempDir dir;
  QImage picture(640, 480, QImage::Format_RGB32);
  picture.fill(QColor(40, 90, 160));
  ASSERT_TRUE(picture.save(QString::fromStdString(dir / "wide.png")));
  const struct {
    int columns;
    const char* variable;
    std::vector<std::string> args;
    size_t widest;
  } cases[] = {
      // A terminal tall enough for the width (38 rows of 50 cells): its width alone counts.
      {100, nullptr, {"-f", "ansi"}, 100},             // 50 cells of two characters
      {100, "60", {"-f", "txt"}, 100},                 // the terminal's own size first
      {0, "60", {"-f", "txt"}, 60},                    // then $COLUMNS
      {0, nullptr, {"-f", "ansi"}, 80},                // else 80
      {100, nullptr, {"-f", "ansi", "-w", "12"}, 24},  // a width asked for stays
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = c.args;
    args.push_back(dir / "wide.png");
    std::string said;
    ASSERT_EQ(RunOnTerminal(args, &said, c.columns, c.variable, "xterm-256color", "truecolor", 60),
              0)
        << said;
    EXPECT_EQ(WidestLine(said), c.widest) << c.columns << " " << (c.variable ? c.variable : "");
  }
  // Not on a terminal: the size rule, 300 cells for this picture.
  const auto r = RunConvert({"-f", "txt", dir / "wide.png"});
  EXPECT_EQ(r.out.find("\r\n"), 600u);
}

TEST(ConvertCliFiles, ATerminalGetsColouredArtThatFitsItsWidthAndHeight) {
  TempDir dir;
  QImage tall(300, 600, QImage::Format_RGB32);  // twice as tall as wide: two rows a cell
  tall.fill(QColor(40, 90, 160));
  const std::string input = dir / "tall.png";
  ASSERT_TRUE(tall.save(QString::fromStdString(input)));
  const struct {
    int columns, rows;
    std::vector<std::string> args;
    size_t widest, lines;
  } cases[] = {
      {100, 40, {}, 38, 38},                              // 19 cells: 38 rows within 39
      {100, 40, {"--style", "blocks"}, 39, 39},           // a cell one wide, two pixel rows
      {30, 40, {}, 30, 30},                               // the width is the closer limit
      {100, 40, {"--height", "10"}, 10, 10},              // the rows asked for
      {100, 40, {"-w", "12"}, 24, 24},                    // a width asked for stays
      {100, 40, {"-w", "30", "--height", "10"}, 10, 10},  // both: the width that fits both
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = c.args;
    args.push_back(input);
    std::string said;
    ASSERT_EQ(RunOnTerminal(args, &said, c.columns, nullptr, "xterm-256color", "truecolor", c.rows),
              0)
        << said;
    const std::string shown = std::to_string(c.columns) + "x" + std::to_string(c.rows) + " " +
                              (c.args.empty() ? "" : c.args[0]);
    EXPECT_EQ(WidestLine(said), c.widest) << shown;
    EXPECT_EQ(static_cast<size_t>(std::count(said.begin(), said.end(), '\n')), c.lines) << shown;
    // ANSI in the terminal's colours, LF alone, no footer; the text style on the terminal's
    // own background.
    EXPECT_NE(said.find("\x1b[38;2;"), std::string::npos) << shown;
    EXPECT_EQ(said.find('\r'), std::string::npos) << shown;
    EXPECT_EQ(said.find("Created with"), std::string::npos) << shown;
    if (c.args.empty()) {
      EXPECT_EQ(said.find("\x1b[48;"), std::string::npos) << said;
    }
  }
  // --bg paints the background again; --footer brings the footer back, with LF line ends.
  const struct {
    std::vector<std::string> args;
    std::string part;
  } asked[] = {
      {{"--bg", "000000"}, "\x1b[48;2;0;0;0m\x1b[38;2;"},
      {{"--footer"}, "\x1b[0m\n\nCreated with Tessitype 1.71\n"},
      {{"-f", "txt", "--footer"}, "\n\nCreated with Tessitype 1.71\n"},
  };
  for (const auto& a : asked) {
    std::vector<std::string> args = a.args;
    args.push_back(input);
    std::string said;
    ASSERT_EQ(RunOnTerminal(args, &said, 100, nullptr, "xterm-256color", "truecolor", 40), 0);
    EXPECT_NE(said.find(a.part), std::string::npos) << a.args[0] << ": " << said;
    EXPECT_EQ(said.find('\r'), std::string::npos) << a.args[0];
  }

  // Files and pipes keep their formats: the same bytes whether the tool runs on a terminal or
  // not, text with CR LF and the footer.
  ASSERT_EQ(mkdir((dir / "t").c_str(), 0700), 0);
  ASSERT_EQ(mkdir((dir / "p").c_str(), 0700), 0);
  for (const char* name : {"/art.txt", "/art.ans", "/art.htm"}) {
    std::string said;
    ASSERT_EQ(RunOnTerminal({"-o", dir / "t" + name, input}, &said, 100, nullptr, "xterm-256color",
                            "truecolor", 40),
              0)
        << said;
    ASSERT_EQ(RunConvert({"-o", dir / "p" + name, input}).exitCode, 0);
    EXPECT_TRUE(ReadWholeFile(dir / "t" + name) == ReadWholeFile(dir / "p" + name)) << name;
  }
  const std::string piped = RunConvert({input}).out;
  EXPECT_EQ(piped.find("\r\n"), 600u);  // 300 cells: the size rule, as before
  EXPECT_NE(piped.find("\r\n\r\nCreated with Tessitype 1.71\r\n"), std::string::npos);
  EXPECT_TRUE(ReadWholeFile(dir / "p/art.txt") == piped);
  // --height limits files too.
  EXPECT_EQ(RunConvert({"--height", "10", input}).out.find("\r\n"), 10u);
}

TEST(ConvertCliFiles, AnsiColoursFollowTheModeOrTheTerminal) {
  TempDir dir;
  // Pure red on a white page: the same in every palette. Red is grey 85, an "O".
  QImage red(2, 1, QImage::Format_RGB32);
  red.fill(QColor(255, 0, 0));
  ASSERT_TRUE(red.save(QString::fromStdString(dir / "red.png")));
  const std::string input = dir / "red.png";
  const struct {
    const char* mode;
    std::string line;
  } modes[] = {
      {"truecolor", "\x1b[48;2;255;255;255m\x1b[38;2;255;0;0mOOOO\x1b[0m\n"},
      {"256", "\x1b[48;5;231m\x1b[38;5;196mOOOO\x1b[0m\n"},
      {"16", "\x1b[107m\x1b[91mOOOO\x1b[0m\n"},
      {"none", "OOOO\n"},
  };
  for (const auto& m : modes) {
    const auto r = RunConvert({"-f", "ansi", "-w", "2", "--colors", m.mode, input});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, m.line) << m.mode;
  }
  // Not a terminal: auto is 24-bit, whatever the environment says.
  EXPECT_EQ(RunConvert({"-f", "ansi", "-w", "2", input}).out, modes[0].line);

  // On a terminal, auto follows COLORTERM, then TERM.
  const struct {
    const char* term;
    const char* colorTerm;
    const char* lead;
  } terminals[] = {
      {"xterm", "truecolor", "\x1b[38;2;"}, {"xterm-256color", nullptr, "\x1b[38;5;"},
      {"xterm", nullptr, "\x1b[91m"},       {"dumb", nullptr, "OOOO"},
      {nullptr, nullptr, "OOOO"},
  };
  for (const auto& t : terminals) {
    std::string said;
    ASSERT_EQ(
        RunOnTerminal({"-f", "ansi", "-w", "2", input}, &said, 80, nullptr, t.term, t.colorTerm), 0)
        << said;
    EXPECT_EQ(said.rfind(t.lead, 0), 0u) << (t.term ? t.term : "no TERM") << ": " << said;
  }
}

TEST(ConvertCliFiles, InvertReadsTheSymbolSetFromItsEnd) {
  TempDir dir;
  QImage grey(3, 1, QImage::Format_RGB32);
  grey.setPixel(0, 0, qRgb(0, 0, 0));
  grey.setPixel(1, 0, qRgb(128, 128, 128));
  grey.setPixel(2, 0, qRgb(255, 255, 255));
  ASSERT_TRUE(grey.save(QString::fromStdString(dir / "grey.png")));
  const auto rows = [&](std::vector<std::string> args) {
    args.insert(args.end(), {"-f", "ansi", "-w", "3", "--colors", "none", dir / "grey.png"});
    return RunConvert(args).out;
  };
  EXPECT_EQ(rows({"--set", "abc"}), "aaaacc\n");
  EXPECT_EQ(rows({"--set", "abc", "--invert"}), "ccccaa\n");
  EXPECT_EQ(rows({"--symbol", "@"}), "@@@@  \n");
  EXPECT_EQ(rows({"--symbol", "@", "--invert"}), "    @@\n");
  // A sentence has no brightness order.
  EXPECT_EQ(rows({"--sentence", "xy", "--invert"}), rows({"--sentence", "xy"}));
}

// Sets an environment variable for as long as it lives (the converter inherits it).
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const char* value) : name_(name) {
    CodePage::System();  // this process keeps the code page it started with
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value, 1);
  }
  ~ScopedVariable() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(ConvertCliFiles, TextsOutsideTheCodePageAreRefusedAndTerminalsGetUtf8) {
  TempDir dir;
  QImage grey(3, 1, QImage::Format_RGB32);
  grey.fill(QColor(60, 60, 60));
  ASSERT_TRUE(grey.save(QString::fromStdString(dir / "grey.png")));
  const std::string input = dir / "grey.png";
  const struct {
    const char* locale;
    std::vector<std::string> args;
    std::string message;  // "" when it is taken
  } cases[] = {
      {"C.UTF-8",
       {"--custom", "\u2588\u2593\u2592\u2591 "},
       "--custom: \"\u2588\" (U+2588) is not in code page 1252"},
      {"C.UTF-8", {"--sentence", "\u041f\u0440\u0438"}, "(U+041F) is not in code page 1252"},
      {"C.UTF-8", {"--title", "caf\u00e9 \u20ac"}, ""},  // both in 1252
      {"ru_RU.UTF-8", {"--sentence", "\u041f\u0440\u0438"}, ""},
      {"ru_RU.UTF-8", {"--set", "\u00e9"}, "(U+00E9) is not in code page 1251"},
  };
  for (const auto& c : cases) {
    ScopedVariable locale("LC_ALL", c.locale);
    std::vector<std::string> args = c.args;
    args.push_back(input);
    const auto r = RunConvert(args);
    if (c.message.empty()) {
      EXPECT_EQ(r.exitCode, 0) << r.err;
    } else {
      EXPECT_EQ(r.exitCode, 2) << c.message;
      EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
  }
  {
    ScopedVariable locale("LC_ALL", "C.UTF-8");
    EXPECT_NE(RunConvert({"--help"}).out.find("code page 1252 (chosen by the locale)"),
              std::string::npos);
  }

  // A Russian sentence: code page bytes in a file or a pipe, UTF-8 on a UTF-8 terminal.
  ScopedVariable locale("LC_ALL", "ru_RU.UTF-8");
  const std::vector<std::string> args = {"-f", "txt", "-w", "3", "--sentence", "\u041f\u0440\u0438",
                                         input};
  const auto piped = RunConvert(args);
  EXPECT_EQ(piped.out.rfind("\xCF \xF0 \xE8 \r\n", 0), 0u) << piped.out;
  std::string said;
  ASSERT_EQ(RunOnTerminal(args, &said, 80), 0) << said;
  EXPECT_EQ(said.rfind("\u041f \u0440 \u0438 \n", 0), 0u) << said;
}

TEST(ConvertCliFiles, PagesDeclareTheLocalesCodePage) {
  TempDir dir;
  QImage grey(3, 1, QImage::Format_RGB32);
  grey.fill(QColor(60, 60, 60));
  ASSERT_TRUE(grey.save(QString::fromStdString(dir / "grey.png")));
  const struct {
    const char* locale;
    const char* meta;
  } cases[] = {{"C.UTF-8", "<META charset=\"windows-1252\">"},
               {"ru_RU.UTF-8", "<META charset=\"windows-1251\">"}};
  for (const auto& c : cases) {
    ScopedVariable locale("LC_ALL", c.locale);
    const auto r = RunConvert({"-f", "html", dir / "grey.png"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out.rfind(std::string("<HTML>\r\n<HEAD>\r\n") + c.meta + "\r\n", 0), 0u)
        << c.locale;
  }
}

TEST(ConvertCliFiles, PicturesWhoseArtWouldPassTheLimitsAreRefused) {
  TempDir dir;
  QImage tall(1, 1000000, QImage::Format_RGB32);
  tall.fill(Qt::blue);
  ASSERT_TRUE(tall.save(QString::fromStdString(dir / "tall.png")));
  auto r = RunConvert({"-f", "txt", dir / "tall.png"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("more than the limit of 16384 rows"), std::string::npos) << r.err;
  EXPECT_TRUE(r.out.empty());

  // Fits at its own width, not at the width asked for.
  QImage narrow(2, 15000, QImage::Format_RGB32);
  narrow.fill(Qt::blue);
  ASSERT_TRUE(narrow.save(QString::fromStdString(dir / "narrow.png")));
  r = RunConvert({"-f", "txt", "-w", "4096", dir / "narrow.png"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("The art would have 30720000 rows at 4096 cells wide, more than the limit "
                       "of 16384 rows"),
            std::string::npos)
      << r.err;
  // Without a width, the widest art within the limit.
  r = RunConvert({"-f", "ansi", dir / "narrow.png"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 15000);  // one line per row
}

TEST(ConvertCliFiles, StandardInputIsReadAsAPictureOfAnyFormat) {
  TempDir dir;
  RgbImage picture(14, 9);
  for (int y = 0; y < 9; ++y)
    for (int x = 0; x < 14; ++x) picture.at(x, y) = Rgb{uint8_t(x * 18), uint8_t(y * 28), 120};
  // JPEG and PNG through their own decoders, the others through ImageMagick. Named "stdin",
  // so that the page read from the file has the title a page from standard input gets.
  for (const char* name : {"stdin.png", "stdin.jpg", "stdin.gif", "stdin.bmp"}) {
    SavePicture(picture, dir / name);
    const auto fromFile = RunConvert({"-f", "html", dir / name});
    ASSERT_EQ(fromFile.exitCode, 0) << name << fromFile.err;
    const auto fromInput = RunConvertWithInput({"-f", "html", "-"}, dir / name);
    EXPECT_EQ(fromInput.exitCode, 0) << name << fromInput.err;
    EXPECT_EQ(fromInput.err, "") << name;
    EXPECT_EQ(fromInput.out, fromFile.out) << name;
  }
  const std::string png = dir / "stdin.png";

  // A large JPEG is read at the scale the art needs either way.
  RgbImage large(2400, 1600);
  for (int y = 0; y < 1600; ++y)
    for (int x = 0; x < 2400; ++x) large.at(x, y) = Rgb{uint8_t(x / 10), uint8_t(y / 7), 99};
  SavePicture(large, dir / "stdin.jpg");
  const auto largeFromFile = RunConvert({"-f", "html", dir / "stdin.jpg"});
  ASSERT_EQ(largeFromFile.exitCode, 0) << largeFromFile.err;
  EXPECT_EQ(RunConvertWithInput({"-f", "html", "-"}, dir / "stdin.jpg").out, largeFromFile.out);

  // With -d it is written as stdin.<ext>.
  const std::string out = dir / "out";
  ASSERT_EQ(mkdir(out.c_str(), 0755), 0);
  auto r = RunConvertWithInput({"-d", out, "-f", "txt", "-"}, png);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(ReadWholeFile(out + "/stdin.txt"), RunConvert({png}).out);

  // Nothing, or no picture, on standard input; standard input twice.
  WriteFileSafely(dir / "empty", "");
  WriteFileSafely(dir / "text", "no picture here");
  const struct {
    std::string input;
    std::vector<std::string> args;
    int exitCode;
    std::string message;
  } refusals[] = {
      {dir / "empty", {"-"}, 1, "Cannot open the picture \"standard input\": there are no bytes"},
      {dir / "text", {"-"}, 1, "\"standard input\": it is not a picture"},
      {png, {"-d", out, "-", "-"}, 2, "standard input (\"-\") can be read only once"},
  };
  for (const auto& c : refusals) {
    r = RunConvertWithInput(c.args, c.input);
    EXPECT_EQ(r.exitCode, c.exitCode) << c.message;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
  }
}

}  // namespace
}  // namespace tessitype
