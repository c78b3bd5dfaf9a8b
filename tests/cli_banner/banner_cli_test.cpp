// End-to-end runs of the built tessitype-banner program.

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <QGuiApplication>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "banner/text_banner.h"
#include "base/code_page.h"
#include "base/safe_file.h"
#include "render/banner_raster.h"
#include "support/process_runner.h"
#include "support/rtf_reader.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace tessitype {
namespace {

using test::RunResult;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

class BannerTool : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static int argc = 1;
    static char name[] = "banner_cli_tests";
    static char* argv[] = {name, nullptr};
    if (!QGuiApplication::instance()) new QGuiApplication(argc, argv);
  }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }

  // Runs the program with `args` (no shell), standard output and error caught.
  test::RunResult Run(const std::vector<std::string>& args,
                      const std::string& stdoutPath = "") const {
    return test::RunProgram(TESSITYPE_BANNER_EXE, args, stdoutPath);
  }

  test::TempDir temp_;
  fs::path dir_ = temp_.path();
};

// The banner the library makes in this process, with a fresh random sequence.
std::vector<std::string> LibraryBanner(const std::string& text, BannerOptions options,
                                       const FontSpec& font = FontSpec()) {
  BannerRandom random;
  auto lines = BuildTextBanner(RasterizeBannerText(text, font), options, random);
  for (auto& line : lines) line = ReplaceControlCodes(line);
  return lines;
}

std::string Joined(const std::vector<std::string>& lines, const std::string& end) {
  std::string out;
  for (const auto& line : lines) out += CodePage::System().toUtf8(line) + end;
  return out;
}

TEST_F(BannerTool, DefaultsAreAtSignsOnBlanksInEightPointCourierNew) {
  RunResult r = Run({"Hi", "there"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.err, "");
  const auto expected = LibraryBanner("Hi there", BannerOptions());
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(r.out, Joined(expected, "\n"));
  // The words are joined by single blanks, however they were given.
  EXPECT_EQ(Run({"Hi there"}).out, r.out);
}

TEST_F(BannerTool, ModesByNameAndNumberMatchTheLibrary) {
  const std::string names[] = {"one-char", "row-step", "col-step", "random"};
  for (int mode = 0; mode < 4; ++mode) {
    RunResult byName = Run({"--mode", names[mode], "Abc"});
    RunResult byNumber = Run({"--mode=" + std::to_string(mode), "Abc"});
    ASSERT_EQ(byName.exitCode, 0) << byName.err;
    EXPECT_EQ(byName.out, Joined(LibraryBanner("Abc", {"@", " ", mode}), "\n")) << names[mode];
    // Every run is a new program run: the random sequence starts again at state 1.
    EXPECT_EQ(byNumber.out, byName.out) << names[mode];
  }
}

TEST_F(BannerTool, CharactersFontAndSizeReachTheBanner) {
  RunResult r = Run({"--char", "#", "--bg=.", "--font", "DejaVu Sans", "--size", "14", "Yo"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  FontSpec font;
  font.family = "DejaVu Sans";
  font.pointSize = 14;
  EXPECT_EQ(r.out, Joined(LibraryBanner("Yo", {"#", ".", 0}, font), "\n"));
  EXPECT_THAT(r.out, HasSubstr("# "));
  EXPECT_THAT(r.out, HasSubstr(".."));
  EXPECT_THAT(r.out, Not(HasSubstr("@")));
}

TEST_F(BannerTool, ControlCodesOfWideColumnStepsDoNotBreakLines) {
  // Columns 191 to 222 reach the codes 0 to 31, line ends among them.
  const std::string text(40, 'M');
  RunResult r = Run({"--mode", "col-step", "--", text});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const auto expected = LibraryBanner(text, {"@", " ", kBannerColStep});
  EXPECT_EQ(r.out, Joined(expected, "\n"));
  size_t newlines = 0;
  for (char c : r.out) {
    newlines += c == '\n';
    EXPECT_FALSE(c != '\n' && static_cast<unsigned char>(c) < 32);
  }
  EXPECT_EQ(newlines, expected.size());
}

TEST_F(BannerTool, WritesPlainTextOrRichTextFiles) {
  const auto expected = LibraryBanner("Tx", BannerOptions());
  RunResult r = Run({"-o", Path("banner.txt"), "Tx"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, "");
  std::string crlf;
  for (const auto& line : expected) crlf += line + "\r\n";
  EXPECT_EQ(ReadWholeFile(Path("banner.txt")), crlf);

  r = Run({"-o" + Path("banner.RTF"), "Tx"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::string rtf = ReadWholeFile(Path("banner.RTF"));
  EXPECT_THAT(rtf, StartsWith("{\\rtf1"));
  EXPECT_THAT(rtf, HasSubstr("Courier New"));
  EXPECT_EQ(test::RtfParagraphs(rtf), expected);
}

TEST_F(BannerTool, UsageErrorsExitWithTwo) {
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"--mode", "4", "x"},
      {"--mode", "fancy", "x"},
      {"--size", "0", "x"},
      {"--size", "8pt", "x"},
      {"--size=1001", "x"},
      {"--colour", "red", "x"},
      {"-x"},
      {"x", "--char"},
      {"-o", "", "x"},
  };
  for (const auto& args : cases) {
    RunResult r = Run(args);
    std::string shown;
    for (const auto& a : args) shown += "[" + a + "]";
    EXPECT_EQ(r.exitCode, 2) << shown;
    EXPECT_THAT(r.err, StartsWith("tessitype-banner: ")) << shown;
    EXPECT_EQ(r.out, "") << shown;
  }
  RunResult help = Run({"--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_THAT(help.out, StartsWith("Usage: tessitype-banner"));
  EXPECT_THAT(help.out, HasSubstr("Exit status: 0 on success, 2 for a usage error"));
  // A help fits a terminal of 80 columns: every line within 80 characters.
  std::istringstream lines(help.out);
  for (std::string line; std::getline(lines, line);)
    EXPECT_LE(std::count_if(line.begin(), line.end(),
                            [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }),
              80)
        << line;
  RunResult version = Run({"--version"});
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_EQ(version.out, "tessitype-banner (Tessitype 1.71)\n");
}

TEST_F(BannerTool, UsageErrorsNameTheOptionAsItWasWritten) {
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"x", "--char"}, "option --char needs a value"},
      {{"x", "-o"}, "option -o needs a value"},
      {{"--colour=red", "x"}, "unknown option \"--colour=red\""},
      {{"--help=x"}, "unknown option \"--help=x\""},
      {{"-x"}, "unknown option \"-x\""},
      {{"--size", "0x10", "x"},
       "--size takes a whole number of points from 1 to 1000, not \"0x10\""},
  };
  for (const auto& [args, message] : cases)
    EXPECT_EQ(Run(args).err, "tessitype-banner: " + message +
                                 "\nTry 'tessitype-banner --help' for more information.\n");
}

TEST_F(BannerTool, CharactersOutsideTheCodePageAreRefused) {
  CodePage::System();  // this process keeps the code page it started with
  const char* const before = std::getenv("LC_ALL");
  const std::string saved = before ? before : "";
  const struct {
    const char* locale;
    std::vector<std::string> args;
    std::string message;  // "" when it is taken
  } cases[] = {
      {"C.UTF-8",
       {"\u041f\u0440\u0438\u0432\u0435\u0442"},
       "TEXT: \"\u041f\" (U+041F) is not in code page 1252, which the locale chooses for the "
       "banner's texts"},
      {"C.UTF-8",
       {"--char", "\u2588", "x"},
       "--char: \"\u2588\" (U+2588) is not in code page 1252"},
      {"C.UTF-8", {"--bg", "\u00b7", "caf\u00e9"}, ""},  // both in 1252
      {"ru_RU.UTF-8", {"\u041f\u0440\u0438\u0432\u0435\u0442"}, ""},
      {"ru_RU.UTF-8",
       {"--bg", "\u00e9", "x"},
       "--bg: \"\u00e9\" (U+00E9) is not in code page 1251"},
  };
  for (const auto& c : cases) {
    setenv("LC_ALL", c.locale, 1);
    const RunResult r = Run(c.args);
    if (c.message.empty()) {
      EXPECT_EQ(r.exitCode, 0) << r.err;
      EXPECT_THAT(r.out, Not(HasSubstr("?")));
    } else {
      EXPECT_EQ(r.exitCode, 2) << c.message;
      EXPECT_THAT(r.err, StartsWith("tessitype-banner: " + c.message));
      EXPECT_THAT(r.err, HasSubstr("\nTry 'tessitype-banner --help' for more information.\n"));
      EXPECT_EQ(r.out, "");
    }
  }
  before ? setenv("LC_ALL", saved.c_str(), 1) : unsetenv("LC_ALL");
}

TEST_F(BannerTool, OutputFilesThatCannotBeWrittenExitWithOne) {
  for (const std::string& path : {Path("no/such/folder.txt"), Path("")}) {
    RunResult r = Run({"-o", path, "x"});
    EXPECT_EQ(r.exitCode, 1) << path;
    EXPECT_THAT(r.err, HasSubstr("\"" + path + "\"")) << path;
  }
  // A full disk, through a node of the full device made here (the machine's own /dev is never
  // written to): on standard output, and as a named output, which stays a device.
  const std::string full = Path("full");
  const bool haveFull = mknod(full.c_str(), S_IFCHR | 0666, makedev(1, 7)) == 0 &&
                        close(open(full.c_str(), O_WRONLY)) == 0;  // not on a nodev file system
  if (haveFull) {
    for (const char* args : {"x", "--help", "--version"}) {
      const RunResult r = Run({args}, full);
      EXPECT_EQ(r.exitCode, 1) << args;
      EXPECT_EQ(r.err,
                "tessitype-banner: Cannot write to standard output: No space left on device\n")
          << args;
    }
    RunResult r = Run({"-o", full, "x"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_THAT(r.err, HasSubstr("\"" + full + "\": No space left on device"));
    EXPECT_TRUE(fs::is_character_file(full));
  }

  // An earlier read-only file of the name stays as it was, even for root.
  WriteFileSafely(Path("keep.rtf"), "earlier");
  fs::permissions(Path("keep.rtf"), fs::perms::owner_read);
  RunResult r = Run({"-o", Path("keep.rtf"), "x"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_THAT(r.err, HasSubstr("\"" + Path("keep.rtf") + "\": the file is read-only"));
  EXPECT_EQ(ReadWholeFile(Path("keep.rtf")), "earlier");
}

}  // namespace
}  // namespace tessitype
