#include "editor/canvas_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "base/code_page.h"
#include "base/error.h"
#include "base/safe_file.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace tessitype {
namespace {

using ::testing::ElementsAreArray;
using ::testing::HasSubstr;

class CanvasFile : public ::testing::Test {
 protected:
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  test::TempDir temp_;
  fs::path dir_ = temp_.path();
};

TEST(SplitCanvasFileLines, SplitsAtEveryKindOfLineEnd) {
  struct Case {
    std::string bytes;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"", {}},
      {"ab\r\ncd\r\n", {"ab", "cd"}},
      {"ab\ncd\n", {"ab", "cd"}},
      {"ab\rcd\r", {"ab", "cd"}},
      {"ab\r\ncd", {"ab", "cd"}},  // a last line without an ending
      {"ab\r\n\r\n", {"ab", ""}},  // one empty line, not two
      {"\r\r\n\n\r", {"", "", "", ""}},
      {"\n", {""}},
      {"a\tb c\n", {"a\tb c"}},                           // tabs and blanks are cells
      {std::string("ab\ncd\0ef\ngh", 11), {"ab", "cd"}},  // the text ends at a NUL
      {std::string("\0ab", 3), {}},
  };
  for (const Case& c : cases)
    EXPECT_THAT(SplitCanvasFileLines(c.bytes), ElementsAreArray(c.lines)) << c.bytes;
}

TEST_F(CanvasFile, SavesEveryCellWithEmptyCellsAsBlanks) {
  Canvas start;
  SaveCanvasFile(start, Path("start.txt"));
  std::string blankLine = std::string(100, ' ') + "\r\n";
  std::string expected;
  for (int i = 0; i < 100; ++i) expected += blankLine;
  EXPECT_EQ(ReadWholeFile(Path("start.txt")), expected);
  EXPECT_EQ(expected.size(), 10200u);
  EXPECT_EQ(start.cell(42, 42), " ");  // the empty cells now hold blanks

  Canvas small(3, 2);
  small.writeCell(1, 0, true, "a");
  SaveCanvasFile(small, Path("small.txt"));
  EXPECT_EQ(ReadWholeFile(Path("small.txt")), " a \r\n   \r\n");

  // Into two columns: the third character is not shown, and saving writes two columns.
  Canvas narrow(2, 2);
  LoadCanvasFile(narrow, Path("small.txt"));
  EXPECT_EQ(narrow.cell(0, 0) + narrow.cell(1, 0), " a");
  SaveCanvasFile(narrow, Path("narrow.txt"));
  EXPECT_EQ(ReadWholeFile(Path("narrow.txt")), " a\r\n  \r\n");
}

TEST_F(CanvasFile, SaveThenLoadRestoresTheCanvas) {
  Canvas canvas(4, 3);
  canvas.writeCell(0, 0, true, "\xC9");
  canvas.writeCell(3, 2, true, "~");
  canvas.writeCell(2, 1, false, "#");
  SaveCanvasFile(canvas, Path("round.txt"));

  Canvas loaded(4, 3);
  loaded.writeCell(1, 1, true, "x");
  LoadCanvasFile(loaded, Path("round.txt"));
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_EQ(loaded.cell(c, r), canvas.cell(c, r)) << c << "," << r;
  EXPECT_EQ(loaded.cell(1, 1), " ");
}

TEST_F(CanvasFile, LoadsAnyLineEndsTabsAndShortFilesIntoTheSameSize) {
  Canvas canvas(3, 3);
  for (const char* bytes : {"ab\r\nc\td\r\n", "ab\nc\td\n", "ab\rc\td\r", "ab\nc\td"}) {
    canvas.writeCell(2, 2, true, "#");
    WriteFileSafely(Path("in.txt"), bytes);
    LoadCanvasFile(canvas, Path("in.txt"));
    EXPECT_EQ(canvas.cell(0, 0) + canvas.cell(1, 0) + canvas.cell(2, 0), "ab");
    EXPECT_EQ(canvas.cell(0, 1) + canvas.cell(1, 1) + canvas.cell(2, 1), "c\td");
    EXPECT_EQ(canvas.cell(2, 2), "");
    EXPECT_EQ(canvas.columns(), 3);
    EXPECT_EQ(canvas.rows(), 3);
  }

  WriteFileSafely(Path("empty.txt"), "");
  LoadCanvasFile(canvas, Path("empty.txt"));
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) EXPECT_EQ(canvas.cell(c, r), "");
}

TEST_F(CanvasFile, FailuresNameTheFileAndKeepTheCanvas) {
  Canvas canvas(2, 2);
  canvas.writeCell(0, 0, true, "#");
  const std::string missing = Path("missing.txt");
  try {
    LoadCanvasFile(canvas, missing);
    FAIL() << "no error";
  } catch (const Error& e) {
    EXPECT_THAT(e.what(), HasSubstr("\"" + missing + "\""));
  }
  EXPECT_EQ(canvas.cell(0, 0), "#");

  EXPECT_THROW(LoadCanvasFile(canvas, dir_.string()), Error);  // a folder
  EXPECT_EQ(canvas.cell(0, 0), "#");

  // A pipe nobody writes to would block the window for ever if it were opened.
  const std::string fifo = Path("pipe.txt");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  try {
    LoadCanvasFile(canvas, fifo);
    FAIL() << "no error";
  } catch (const Error& e) {
    EXPECT_THAT(e.what(), HasSubstr("\"" + fifo + "\": it is not a regular file (a named pipe)"));
  }
  EXPECT_EQ(canvas.cell(0, 0), "#");

  // A file past the load limit is refused before it is read: its cells would take a dozen
  // times its bytes. A sparse file holds the size without the disk space.
  const std::string huge = Path("huge.txt");
  WriteFileSafely(huge, "x");
  ASSERT_EQ(truncate(huge.c_str(), kMaxCanvasLoadBytes + 1), 0);
  try {
    LoadCanvasFile(canvas, huge);
    FAIL() << "no error";
  } catch (const Error& e) {
    EXPECT_THAT(e.what(), HasSubstr("\"" + huge + "\""));
    EXPECT_THAT(e.what(), HasSubstr(std::to_string(kMaxCanvasLoadBytes)));
  }
  EXPECT_EQ(canvas.cell(0, 0), "#");

  // A read-only file is not replaced by a save.
  const std::string locked = Path("locked.txt");
  WriteFileSafely(locked, "kept\r\n");
  chmod(locked.c_str(), 0444);
  EXPECT_THROW(SaveCanvasFile(canvas, locked), Error);
  EXPECT_EQ(ReadWholeFile(locked), "kept\r\n");

  const std::string noFolder = Path("no/such/folder.txt");
  try {
    SaveCanvasFile(canvas, noFolder);
    FAIL() << "no error";
  } catch (const Error& e) {
    EXPECT_THAT(e.what(), HasSubstr("\"" + noFolder + "\""));
  }
}

TEST_F(CanvasFile, RefusesACanvasTooLargeToSaveBeforeTouchingIt) {
  Canvas huge(100000, 100000);
  try {
    SaveCanvasFile(huge, Path("huge.txt"));
    FAIL() << "no error";
  } catch (const Error& e) {
    EXPECT_THAT(e.what(), HasSubstr("huge.txt"));
    EXPECT_THAT(e.what(), HasSubstr("too large"));
  }
  EXPECT_EQ(huge.cell(0, 0), "");
  EXPECT_FALSE(fs::exists(Path("huge.txt")));
}

// A file holds characters only: colours are dropped, and a character kept as Unicode is its
// code page byte, or "?" where the code page has none.
TEST(CanvasText, WritesCharactersOnlyAndUnicodeCellsAsTheirByteOrQuestionMark) {
  Canvas canvas(4, 1);
  canvas.setCell(0, 0, CanvasCell{'a', 0x123456, 0x654321});
  canvas.setCell(1, 0, CanvasCell{kUnicodeChar | 0x2580, 0xFF0000, 0x00FF00});  // a half block
  canvas.setCell(2, 0, CanvasCell{kUnicodeChar | 'b', 1, 2});
  const std::string byte = CodePage::System().fromUtf8("\xE2\x96\x80");
  EXPECT_EQ(CanvasText(canvas), "a" + (byte.size() == 1 ? byte : "?") + "b \r\n");
  EXPECT_EQ(canvas.cell(3, 0), "");  // CanvasText leaves the empty cell as it is
  const std::string saved = CanvasFileBytes(canvas);
  EXPECT_EQ(saved, CanvasText(canvas));
  EXPECT_EQ(canvas.cell(3, 0), " ");
}

}  // namespace
}  // namespace tessitype
