#include "export/picture_save.h"

#include <dirent.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "base/atomic_file.h"
#include "base/error.h"
#include "convert/picture_file.h"
#include "export/save_types.h"
#include "support/temp_dir.h"

namespace tessitype {
namespace {

std::string Magic(const std::string& bytes) {
  if (bytes.rfind("BM", 0) == 0) return "BMP";
  if (bytes.rfind("\xFF\xD8\xFF", 0) == 0) return "JPEG";
  if (bytes.rfind("GIF8", 0) == 0) return "GIF";
  if (bytes.rfind("\x89PNG", 0) == 0) return "PNG";
  return "?";
}

class PictureSave : public ::testing::Test {
 protected:
  void SetUp() override { art_ = RgbImage(8, 5, Rgb{10, 200, 30}); }
  int FileCount() {
    int n = 0;
    DIR* d = opendir(dir_.c_str());
    while (dirent* e = readdir(d)) n += e->d_name[0] != '.';
    closedir(d);
    return n;
  }
  test::TempDir temp_;
  std::string dir_ = temp_.path().string();
  RgbImage art_;
};

TEST_F(PictureSave, FormatFromAKnownExtensionElseFromTheChosenType) {
  struct Case {
    const char* name;
    int type;
    const char* format;
  };
  const Case cases[] = {
      {"a.bmp", kSaveTypeBmp, "BMP"},
      {"b.JPG", kSaveTypeJpeg, "JPEG"},
      {"c.gif", kSaveTypeGif, "GIF"},
      {"d.png", kSaveTypePng, "PNG"},
      {"e.gif", kSaveTypeBmp, "GIF"},  // the name's own format wins
      {"f.png", kSaveTypeJpeg, "PNG"},
      {"g", kSaveTypePng, "PNG"},      // no extension: the chosen type's format
      {"h.xyz", kSaveTypeBmp, "BMP"},  // unknown extension: likewise
      {"i.", kSaveTypeGif, "GIF"},
  };
  for (const auto& c : cases) {
    const std::string path = dir_ + "/" + c.name;
    SaveArtPicture(art_, path, c.type);
    EXPECT_EQ(Magic(ReadWholeFile(path)), c.format) << c.name;
    RgbImage back = LoadPicture(path);
    EXPECT_EQ(back.width(), 8);
    EXPECT_EQ(back.height(), 5);
  }
  EXPECT_EQ(LoadPicture(dir_ + "/g"), art_);  // lossless formats keep every pixel
}

TEST_F(PictureSave, FailuresNameTheFileAndLeaveNothingBehind) {
  const std::string path = dir_ + "/art.png";
  WriteFileAtomically(path, "earlier");
  for (int type : {0, kSaveTypeHtml, kSaveTypeRtf, 8})
    EXPECT_THROW(SaveArtPicture(art_, path, type), Error) << type;
  try {
    SaveArtPicture(RgbImage(), path, kSaveTypePng);
    FAIL() << "an empty picture was saved";
  } catch (const Error& e) {
    EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
  }
  // Past the picture library's limits: refused, where the library itself would abort.
  try {
    SaveArtPicture(RgbImage(16384, 2), path, kSaveTypePng);
    FAIL() << "an oversized picture was saved";
  } catch (const Error& e) {
    EXPECT_NE(std::string(e.what()).find("16384 x 2 pixels is larger"), std::string::npos)
        << e.what();
  }
  EXPECT_EQ(ReadWholeFile(path), "earlier");
  EXPECT_THROW(SaveArtPicture(art_, dir_ + "/missing/art.png", kSaveTypePng), Error);
  EXPECT_EQ(FileCount(), 1);
}

}  // namespace
}  // namespace tessitype
