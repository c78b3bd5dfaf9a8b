#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "base/safe_file.h"
#include "base/error.h"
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
  ASSERT_EQ(SaveTypeAt(8), nullptr);
  std::string filter;
  for (int i = 1; i <= kSaveTypeCount; ++i) {
    const SaveType* type = SaveTypeAt(i);
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->index, i);
    if (i > 1) filter += "|";
    filter += std::string(type->shown) + "|*" + type->extension;
    EXPECT_EQ(type->format.has_value(), i >= kSaveTypeBmp);
  }
  EXPECT_EQ(filter, kSaveFilter);
  EXPECT_EQ(SaveTypeForName("x/Pic.JPG"), SaveTypeAt(kSaveTypeJpeg));
  EXPECT_EQ(SaveTypeForName("pic.jpeg"), nullptr);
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
