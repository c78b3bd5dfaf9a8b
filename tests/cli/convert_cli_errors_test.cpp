// tessitype-convert's refusals: bad command lines exit 2 with the usage, failed pictures and
// files exit 1 naming the file, and no output file is ever left half-written.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <sstream>

#include <string>
#include <utility>
#include <vector>

#include "base/safe_file.h"
#include "cli_runner.h"
#include "pictures/picture_encode.h"
#include "support/temp_dir.h"

namespace tessitype {
namespace {

using test::RunConvert;
using test::TempDir;

TEST(ConvertCliErrors, BadCommandLinesSayWhyInOneLineAndExit2) {
  TempDir dir;
  const std::string pic = dir / "p.png";
  SavePicture(RgbImage(4, 4, kBlack), pic);
  const std::vector<std::vector<std::string>> cases = {
      {},  // no input
      {"--bogus", pic},
      {"-w", "0", pic},
      {"-w", "abc", pic},
      {"-w", pic},  // the value is taken, no input is left
      {"--brightness", "513", pic},
      {"--contrast", "-101", pic},
      {"--saturation", "1.5", pic},
      {"--flip", "x", pic},
      {"--rotate", "12.5", pic},
      {"--bg", "GG0000", pic},
      {"--bg", "FFF", pic},
      {"-f", "tiff", pic},
      {"--font-size", "0", pic},
      {"--symbol", "ab", pic},
      {"--set", "ab", "--custom", "cd", pic},
      {"-j", "0", pic},
      {pic, pic},  // several inputs need -d
      {"-o", dir / "a.txt", "-d", dir.path(), pic},
      {"-d", dir.path(), pic, dir / "other/p.jpg"},  // both would write p.txt
      {"--help=yes"},
      {pic, "-o"},
      {"--style", "bogus", pic},
      {"--dither=1", pic},
      // Nothing for --dither to spread: no symbol set ramp and no reduced colours.
      {"--dither", "--style", "blocks", pic},
      {"--dither", "--style", "blocks", "-f", "ansi", "--colors", "truecolor", pic},
      {"--dither", "--sentence", "AB", "-f", "html", pic},
      {"--colors", "4", pic},
  };
  for (const auto& args : cases) {
    auto r = RunConvert(args);
    std::string shown;
    for (const auto& a : args) shown += a + " ";
    EXPECT_EQ(r.exitCode, 2) << shown;
    EXPECT_EQ(r.err.rfind("tessitype-convert: ", 0), 0u) << shown;
    // One line of reason, one of where to look; no usage text.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 2) << shown << r.err;
    EXPECT_NE(r.err.find("\nTry 'tessitype-convert --help' for more information.\n"),
              std::string::npos)
        << shown;
    EXPECT_EQ(r.out, "") << shown;
  }
  EXPECT_EQ(dir.files(), std::vector<std::string>{"p.png"});
}

TEST(ConvertCliErrors, MessagesNameTheOptionAsItWasWritten) {
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"-w", "0", "p.png"}, "-w needs a whole number from 1 to 4096, not \"0\""},
      {{"--width= 5x", "p.png"}, "--width needs a whole number from 1 to 4096, not \" 5x\""},
      {{"-hj", "0x10", "p.png"}, "-j needs a whole number from 1 to 256, not \"0x10\""},
      {{"p.png", "-o"}, "-o needs a value"},
      {{"p.png", "--output"}, "--output needs a value"},
      {{"--output=", "p.png"}, "--output needs a file name"},
      {{"--help=yes"}, "--help takes no value"},
      {{"--bogus=1", "p.png"}, "unknown option --bogus"},
      {{"--s", "ab", "p.png"}, "unknown option --s"},  // --set, --symbol, --sentence...
      {{"-x", "p.png"}, "unknown option -x"},
      {{"--dither", "--style", "blocks", "-f", "png", "-o", "a.png", "p.png"},
       "--dither applies to the symbol set modes of the text and fill styles, to ansi output in "
       "256, 16 or 8 colours and to ans files; this art has none of them"},
  };
  for (const auto& [args, message] : cases) {
    const std::string err = RunConvert(args).err;
    EXPECT_EQ(err, "tessitype-convert: " + message +
                       "\nTry 'tessitype-convert --help' for more information.\n");
  }
}

TEST(ConvertCliErrors, HelpAndVersion) {
  auto r = RunConvert({"--help"});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out.rfind("Usage: tessitype-convert", 0), 0u);
  EXPECT_NE(r.out.find("Exit status: 0 when every INPUT was converted, 1 when"), std::string::npos);
  // A help fits a terminal of 80 columns: every line within 80 characters.
  std::istringstream lines(r.out);
  for (std::string line; std::getline(lines, line);)
    EXPECT_LE(std::count_if(line.begin(), line.end(),
                            [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }),
              80)
        << line;
  r = RunConvert({"--version"});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out, "tessitype-convert (Tessitype 1.71)\n");
}

TEST(ConvertCliErrors, AFailedWriteToStandardOutputIsReportedAndExits1) {
  // A node of the full device made here: the machine's own /dev is never written to.
  TempDir dir;
  const std::string full = dir / "full";
  if (mknod(full.c_str(), S_IFCHR | 0666, makedev(1, 7)) != 0)
    GTEST_SKIP() << "making a device node needs root";
  const int probe = open(full.c_str(), O_WRONLY);
  if (probe < 0) GTEST_SKIP() << "device nodes cannot be opened here (nodev)";
  close(probe);
  const std::string input = dir / "in.png";
  SavePicture(RgbImage(12, 8, Rgb{90, 90, 90}), input);
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"--help"}, {"--version"}, {input}, {"-f", "html", input}, {"-f", "png", input}}) {
    SCOPED_TRACE(args.front());
    const auto r =
        test::RunProgram(std::string(TESSITYPE_BUILD_DIR) + "/tessitype-convert", args, full);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err,
              "tessitype-convert: Cannot write to standard output: No space left on device\n");
  }
}

TEST(ConvertCliErrors, UnreadablePicturesNameTheFileAndLeaveOutputsAlone) {
  TempDir dir;
  WriteFileSafely(dir / "broken.jpg", "\xFF\xD8\xFF\xE0 not really a picture");
  WriteFileSafely(dir / "empty.png", "");
  WriteFileSafely(dir / "old.htm", "earlier page");
  const std::vector<std::string> bad = {dir / "missing.png", dir / "broken.jpg", dir / "empty.png",
                                        dir.path()};
  for (const auto& input : bad) {
    for (const char* format : {"html", "png"}) {
      auto r = RunConvert({"-f", format, "-o", dir / "old.htm", input});
      EXPECT_EQ(r.exitCode, 1) << input;
      EXPECT_EQ(r.err.rfind("tessitype-convert: ", 0), 0u) << r.err;
      EXPECT_NE(r.err.find("\"" + input + "\""), std::string::npos) << r.err;
      EXPECT_EQ(r.err.find("Usage"), std::string::npos);
    }
  }
  EXPECT_EQ(ReadWholeFile(dir / "old.htm"), "earlier page");
  EXPECT_EQ(dir.files(), (std::vector<std::string>{"broken.jpg", "empty.png", "old.htm"}));
}

// Under a memory limit the message says which step ran out and how big it was, never only
// std::bad_alloc.
TEST(ConvertCliErrors, RunningOutOfMemorySaysWhatAndHowBig) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "the sanitizers reserve more address space than the limit allows";
#endif
  TempDir dir;
  const std::string pic = dir / "big.png";
  SavePicture(RgbImage(1500, 1500, Rgb{200, 30, 30}), pic);
  const struct {
    std::vector<std::string> args;
    const char* said;
  } cases[] = {
      {{"-w", "4096", "-o", dir / "art.txt"},
       "there is not enough memory to make art of its 1500 x 1500 pixels, 4096 cells wide"},
      {{"-w", "1000", "-o", dir / "art.png"},
       "there is not enough memory to draw its art picture of"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {"--as=" + std::to_string(150 << 20),
                                     std::string(TESSITYPE_BUILD_DIR) + "/tessitype-convert"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    args.push_back(pic);
    const test::RunResult r = test::RunProgram("/usr/bin/prlimit", args);
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
  }
  EXPECT_EQ(dir.files(), (std::vector<std::string>{"big.png"}));
}

TEST(ConvertCliErrors, UnwritableOutputsFailWholeAndTheBatchGoesOn) {
  TempDir dir;
  const std::string good = dir / "good.png", other = dir / "other.png";
  SavePicture(RgbImage(12, 12, Rgb{200, 30, 30}), good);
  SavePicture(RgbImage(12, 12, Rgb{30, 30, 200}), other);

  const std::string missing = dir / "no/such/folder/out.htm";
  auto r = RunConvert({"-o", missing, good});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("\"" + missing + "\""), std::string::npos) << r.err;

  // An output that is a folder: nothing written, nothing left beside it.
  ASSERT_EQ(mkdir((dir / "taken.png").c_str(), 0755), 0);
  r = RunConvert({"-o", dir / "taken.png", good});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("taken.png"), std::string::npos) << r.err;

  // A batch with one bad input: the others are still converted.
  ASSERT_EQ(mkdir((dir / "out").c_str(), 0755), 0);
  r = RunConvert({"-d", dir / "out", "-f", "txt", "-j", "2", good, dir / "lost.png", other});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("lost.png"), std::string::npos) << r.err;
  EXPECT_EQ(ReadWholeFile(dir / "out/good.txt").substr(0, 4), "OOOO");   // grey level 86
  EXPECT_EQ(ReadWholeFile(dir / "out/other.txt").substr(0, 4), "OOOO");  // grey level 86
  EXPECT_EQ(dir.files(), (std::vector<std::string>{"good.png", "other.png", "out", "taken.png"}));
}

}  // namespace
}  // namespace tessitype
