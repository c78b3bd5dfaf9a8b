#include "settings/settings.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "base/error.h"
#include "base/safe_file.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace tessitype {
namespace {

constexpr const char* kFirstRunFile =
    "[Options]\r\n"
    "Language=English\r\n"
    "canvasWidth=100\r\n"
    "canvasHeight=100\r\n"
    "cellWidth=10\r\n"
    "cellHeight=16\r\n"
    "firstStart=0\r\n"
    "TextChar=@\r\n"
    "TextCharBG= \r\n"
    "textType=0\r\n"
    "artStyle=text\r\n"
    "previewZoom=100\r\n"
    "artZoom=100\r\n"
    "ansiColors=truecolor\r\n";

class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override { path_ = (dir_ / "tessitype.ini").string(); }
  Settings ReadFrom(const std::string& bytes) {
    WriteFileSafely(path_, bytes);
    return ReadSettings(path_);
  }
  test::TempDir temp_;
  fs::path dir_ = temp_.path();
  std::string path_;
};

bool operator==(const Settings& a, const Settings& b) {
  return a.languageName == b.languageName && a.canvasWidth == b.canvasWidth &&
         a.canvasHeight == b.canvasHeight && a.cellWidth == b.cellWidth &&
         a.cellHeight == b.cellHeight && a.firstStart == b.firstStart && a.TextChar == b.TextChar &&
         a.TextCharBG == b.TextCharBG && a.textType == b.textType && a.artStyle == b.artStyle &&
         a.previewZoom == b.previewZoom && a.artZoom == b.artZoom && a.ansiColors == b.ansiColors;
}

TEST(SettingsPath, ReplacesOrAppendsTheExtension) {
  EXPECT_EQ(SettingsPathForExecutable("/opt/t/tessitype"), "/opt/t/tessitype.ini");
  EXPECT_EQ(SettingsPathForExecutable("/opt/t/prog.exe"), "/opt/t/prog.ini");
  EXPECT_EQ(SettingsPathForExecutable("/opt/v1.2/tessitype"), "/opt/v1.2/tessitype.ini");
  EXPECT_EQ(SettingsPathForExecutable("build/a.b.c"), "build/a.b.ini");
}

TEST_F(SettingsTest, FirstRunReadsDefaultsAndWritesTheDocumentedFile) {
  Settings s = ReadSettings(path_);  // no file yet
  EXPECT_TRUE(s == Settings());
  EXPECT_EQ(s.languageName, "English");
  EXPECT_TRUE(s.firstStart);
  EXPECT_EQ(s.TextCharBG, " ");

  s.firstStart = false;
  WriteSettings(path_, s);
  EXPECT_EQ(ReadWholeFile(path_), kFirstRunFile);

  // The blank background character does not survive the reader's trimming.
  Settings next = ReadSettings(path_);
  EXPECT_EQ(next.TextCharBG, "");
  EXPECT_FALSE(next.firstStart);
}

TEST_F(SettingsTest, OddValuesReadAsTheFormatSays) {
  Settings s = ReadFrom(
      "[OPTIONS]\nLANGUAGE=German\nCANVASWIDTH=0x20\ncanvasHeight=abc\ncellWidth=\n"
      "cellHeight=-3\nFIRSTSTART=0\nTextChar= \ntextType=7\nARTSTYLE=sketch\n");
  EXPECT_EQ(s.languageName, "German");
  EXPECT_EQ(s.canvasWidth, 32);
  EXPECT_EQ(s.canvasHeight, 100);
  EXPECT_EQ(s.cellWidth, 10);
  EXPECT_EQ(s.cellHeight, -3);  // nothing is clamped on reading
  EXPECT_FALSE(s.firstStart);
  EXPECT_EQ(s.TextChar, "");
  EXPECT_EQ(s.TextCharBG, " ");  // missing key: the default
  EXPECT_EQ(s.textType, 7);
  EXPECT_EQ(s.artStyle, "sketch");  // a word of no style is the window's to judge

  const std::pair<const char*, bool> firstStarts[] = {{"0", false},  {"1", true},   {"5", true},
                                                      {"-1", true},  {"yes", true}, {"", true},
                                                      {"0x0", false}};
  for (const auto& [value, expected] : firstStarts)
    EXPECT_EQ(ReadFrom(std::string("[Options]\nfirstStart=") + value).firstStart, expected)
        << value;
}

TEST_F(SettingsTest, RoundTripsAndKeepsOtherLines) {
  WriteFileSafely(path_, "; kept\n[Other]\nLanguage=Russian\n\n[options]\nTEXTTYPE=2\nmine=1\n");
  Settings s;
  s.languageName = "Russian";
  s.canvasWidth = 2147483647;
  s.canvasHeight = -2147483647 - 1;
  s.cellWidth = 0;
  s.cellHeight = 40;
  s.firstStart = false;
  s.TextChar = "\xC0";  // a code page byte, stored as it is
  s.TextCharBG = "#";
  s.textType = 9;
  s.artStyle = "blocks";
  s.previewZoom = 0;
  s.artZoom = 33;
  s.ansiColors = "16";
  WriteSettings(path_, s);
  EXPECT_TRUE(ReadSettings(path_) == s);
  EXPECT_EQ(ReadWholeFile(path_),
            "; kept\r\n[Other]\r\nLanguage=Russian\r\n\r\n[options]\r\nTEXTTYPE=9\r\nmine=1\r\n"
            "Language=Russian\r\ncanvasWidth=2147483647\r\ncanvasHeight=-2147483648\r\n"
            "cellWidth=0\r\ncellHeight=40\r\nfirstStart=0\r\nTextChar=\xC0\r\n"
            "TextCharBG=#\r\nartStyle=blocks\r\npreviewZoom=0\r\nartZoom=33\r\nansiColors=16\r\n");

  // A second close rewrites the same keys in place.
  std::string once = ReadWholeFile(path_);
  WriteSettings(path_, s);
  EXPECT_EQ(ReadWholeFile(path_), once);
}

TEST_F(SettingsTest, ALanguageNameCannotInjectKeys) {
  Settings s;
  s.languageName = "English\r\nfirstStart=1";
  s.firstStart = false;
  WriteSettings(path_, s);
  Settings back = ReadSettings(path_);
  EXPECT_EQ(back.languageName, "English");
  EXPECT_FALSE(back.firstStart);
}

TEST_F(SettingsTest, AFailedWriteNamesTheFileAndKeepsTheOldOne) {
  std::string inMissingFolder = (dir_ / "gone" / "tessitype.ini").string();
  try {
    WriteSettings(inMissingFolder, Settings());
    FAIL() << "no error";
  } catch (const Error& e) {
    EXPECT_EQ(std::string(e.what()), "Unable to write to " + inMissingFolder);
  }
  WriteFileSafely(path_, "[Options]\nLanguage=French\n");
  fs::permissions(path_, fs::perms::owner_read);
  EXPECT_THROW(WriteSettings(path_, Settings()), Error);
  EXPECT_EQ(ReadSettings(path_).languageName, "French");
}

// 20 MB of empty lines: a damaged file. It costs no time to read, gives the defaults, and the
// settings are not saved over it.
TEST_F(SettingsTest, ASettingsFileLargerThan1MiBIsLeftAsItIs) {
  const std::string bytes = "[Options]\r\nLanguage=French\r\n" + std::string(20u << 20, '\n');
  WriteFileSafely(path_, bytes);
  EXPECT_TRUE(ReadSettings(path_) == Settings());
  Settings s;
  s.languageName = "Russian";
  try {
    WriteSettings(path_, s);
    FAIL() << "no error";
  } catch (const Error& e) {
    EXPECT_EQ(e.path(), path_);
    EXPECT_EQ(e.limit(), 1u << 20);
  }
  EXPECT_EQ(fs::file_size(path_), bytes.size());
  EXPECT_TRUE(ReadWholeFile(path_, 1LL << 30) == bytes);
}

}  // namespace
}  // namespace tessitype
