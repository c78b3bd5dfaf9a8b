#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "base/error.h"
#include "base/safe_file.h"
#include "convert/picture_format.h"
#include "export/plain_text_writer.h"
#include "export/rtf_file.h"
#include "export/save_types.h"
#include "support/temp_dir.h"

namespace tessitype {
namespace {

TEST(BuildPlainText, ArtLinesThenFooter) {
  EXPECT_EQ(
      BuildPlainText({"##..", "\xC0<&"}, "Tessitype 1.71", "https://example.org/"),
      "##..\r\n\xC0<&\r\n\r\n\r\nCreated with Tessitype 1.71\r\nhttps://example.org/\r\n\r\n");
  // Seven lines for two art lines, each ended by CR LF.
  std::string text = BuildPlainText({"ab", "cd"});
  size_t lines = 0;
  for (size_t at = 0; (at = text.find("\r\n", at)) != std::string::npos; at += 2) ++lines;
  EXPECT_EQ(lines, 7u);
  EXPECT_EQ(BuildPlainText({}, "C", "A"), "\r\n\r\nCreated with C\r\nA\r\n\r\n");
}

TEST(ChangeExtension, ReplacesTheLastExtensionOrAppends) {
  const std::vector<std::vector<std::string>> cases = {
      // name, extension, result
      {"my.photo.htm", ".txt", "my.photo.txt"},
      {"art", ".txt", "art.txt"},
      {"", ".txt", ".txt"},
      {"photo.jpg", ".htm", "photo.htm"},
      {".htm", ".png", ".png"},
      {"name.", ".rtf", "name.rtf"},
      {"/home/me/my.dir/art", ".htm", "/home/me/my.dir/art.htm"},
      {"/home/me/my.dir/art.gif", ".htm", "/home/me/my.dir/art.htm"},
  };
  for (const auto& c : cases) EXPECT_EQ(ChangeExtension(c[0], c[1]), c[2]) << c[0];
}

TEST(TitleFromFileName, NameWithoutFolderCutBeforeTheFirstDot) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"pic.tar.htm", "pic"},
      {"my.art.htm", "my"},
      {"art", ""},
      {"/a.b/c/pic.htm", "pic"},
      {"/a.b/c/art", ""},
      {".htm", ""},
      {"photo.htm", "photo"},
      {"", ""},
  };
  for (const auto& [name, title] : cases) EXPECT_EQ(TitleFromFileName(name), title) << name;
}

TEST(SaveTypes, TableAndFilter) {
  ASSERT_EQ(SaveTypeAt(0), nullptr);
  ASSERT_EQ(SaveTypeAt(kSaveTypeCount + 1), nullptr);
  std::string filter;
  for (int i = 1; i <= kSaveTypeCount; ++i) {
    const SaveType* type = SaveTypeAt(i);
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->index, i);
    if (i > 1) filter += "|";
    filter += std::string(type->shown) + "|*" + type->extension;
    EXPECT_EQ(type->format.has_value(), i >= kSaveTypeBmp && i <= kSaveTypePng);
  }
  EXPECT_EQ(filter, kSaveFilter);
  EXPECT_EQ(SaveTypeForName("x/Pic.JPG"), SaveTypeAt(kSaveTypeJpeg));
  EXPECT_EQ(SaveTypeForName("x/Pic.htm"), SaveTypeAt(kSaveTypeHtml));  // the full page first
  EXPECT_EQ(SaveTypeForName("a.ans"), SaveTypeAt(kSaveTypeAnsiArt));
  EXPECT_EQ(SaveTypeForName("a.ANSI"), SaveTypeAt(kSaveTypeTerminalAnsi));
  EXPECT_EQ(SaveTypeForName("a.svg"), SaveTypeAt(kSaveTypeSvg));
  EXPECT_EQ(SaveTypeForName("pic.html"), nullptr);
  EXPECT_EQ(SaveTypeForName("pic"), nullptr);
}

// Every picture name of the one table names its format for the window's save, in any letter
// case and whatever picture type was chosen; the command line reads the same table.
TEST(SaveTypes, PictureNamesComeFromTheOneTable) {
  ASSERT_EQ(std::size(kPictureFileNames), 9u);
  for (const PictureFileName& n : kPictureFileNames) {
    std::string upper = n.extension;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (const std::string& name : {"art." + std::string(n.extension), "a.b/Art." + upper}) {
      EXPECT_EQ(PictureFormatForName(name), n.format) << name;
      ASSERT_NE(SaveTypeForName(name), nullptr) << name;
      EXPECT_EQ(SaveTypeForName(name)->format, n.format) << name;
      for (int type = kSaveTypeBmp; type <= kSaveTypePng; ++type)
        EXPECT_EQ(ArtPictureFormat(name, type), n.format) << name << " " << type;
    }
  }
}

// The window's rule: a picture name's format wins over the chosen picture type; any other
// name takes the chosen type's format; document types make no picture.
TEST(SaveTypes, ArtPictureFormatFollowsPictureNamesElseTheType) {
  struct Case {
    const char* name;
    int type;
    std::optional<PictureFormat> format;
  };
  const Case cases[] = {
      {"a.bmp", kSaveTypeBmp, PictureFormat::kBmp},
      {"x.gif", kSaveTypePng, PictureFormat::kGif},
      {"h.DIB", kSaveTypePng, PictureFormat::kBmp},
      {"x.htm", kSaveTypePng, PictureFormat::kPng},
      {"x.txt", kSaveTypeJpeg, PictureFormat::kJpeg},
      {"x.null", kSaveTypeGif, PictureFormat::kGif},
      {"x", kSaveTypePng, PictureFormat::kPng},
      {"y.tga", kSaveTypeBmp, PictureFormat::kBmp},
      {"z.", kSaveTypeGif, PictureFormat::kGif},
      {"dir.png/w", kSaveTypeJpeg,
       PictureFormat::kJpeg},  // the folder's extension is not the name's
      {"a.png", kSaveTypeHtml, std::nullopt},
      {"a.png", kSaveTypeText, std::nullopt},
      {"a.png", kSaveTypeRtf, std::nullopt},
      {"a.png", 0, std::nullopt},
      {"a.png", 8, std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ArtPictureFormat(c.name, c.type), c.format) << c.name << " " << c.type;
}

class SaveFiles : public ::testing::Test {
 protected:
  test::TempDir temp_;
  std::string dir_ = temp_.path().string();
};

TEST_F(SaveFiles, WriteWholeDocumentsAndReportFailuresByName) {
  const std::string text = dir_ + "/art.txt";
  SavePlainText(text, {"ab"});
  EXPECT_EQ(ReadWholeFile(text), BuildPlainText({"ab"}));
  const std::string rtf = dir_ + "/art";
  SaveRtf(rtf, {"ab"}, FontSpec{}, 1252);
  EXPECT_EQ(ReadWholeFile(rtf).rfind("{\\rtf1", 0), 0u);

  const std::string missing = dir_ + "/no/such/folder/art.txt";
  try {
    SavePlainText(missing, {"ab"});
    FAIL() << "no error";
  } catch (const Error& e) {
    EXPECT_NE(std::string(e.what()).find(missing), std::string::npos) << e.what();
  }
  if (geteuid() != 0) {  // root writes anywhere
    chmod(dir_.c_str(), 0555);
    EXPECT_THROW(SaveRtf(text, {"new"}, FontSpec{}, 1252), Error);
    chmod(dir_.c_str(), 0755);
    EXPECT_EQ(ReadWholeFile(text), BuildPlainText({"ab"}));
  }
}

}  // namespace
}  // namespace tessitype
