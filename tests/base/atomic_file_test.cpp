#include "base/atomic_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "base/error.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace tessitype {
namespace {

class AtomicFile : public ::testing::Test {
 protected:
  test::TempDir temp_;
  fs::path dir_ = temp_.path();
};

TEST_F(AtomicFile, WritesReplacesAndLeavesNoTemporaryFiles) {
  std::string path = (dir_ / "out.txt").string();
  WriteFileAtomically(path, std::string("one\r\n\0two", 9));
  EXPECT_EQ(ReadWholeFile(path), std::string("one\r\n\0two", 9));
  WriteFileAtomically(path, "");
  EXPECT_EQ(ReadWholeFile(path), "");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

TEST_F(AtomicFile, KeepsTheModeOfAnExistingFileAndWritesThroughLinks) {
  std::string path = (dir_ / "keep.txt").string();
  WriteFileAtomically(path, "a");
  chmod(path.c_str(), 0640);
  std::string link = (dir_ / "link.txt").string();
  ASSERT_EQ(symlink(path.c_str(), link.c_str()), 0);
  WriteFileAtomically(link, "b");
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(ReadWholeFile(path), "b");
  struct stat st {};
  stat(path.c_str(), &st);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST_F(AtomicFile, FailuresNameTheFileAndKeepTheOldContent) {
  std::string missingDir = (dir_ / "no" / "such.txt").string();
  try {
    WriteFileAtomically(missingDir, "x");
    FAIL() << "no error";
  } catch (const Error& e) {
    EXPECT_THAT(e.what(), ::testing::HasSubstr(missingDir));
    EXPECT_THAT(e.what(), ::testing::HasSubstr("No such file or directory"));
  }
  EXPECT_THROW(WriteFileAtomically(dir_.string(), "x"), Error);  // a folder
  EXPECT_THROW(ReadWholeFile(dir_.string()), Error);
  EXPECT_THROW(ReadWholeFile(missingDir), Error);

  if (geteuid() != 0) {  // root writes anywhere
    std::string path = (dir_ / "old.txt").string();
    WriteFileAtomically(path, "old");
    chmod(dir_.c_str(), 0500);
    EXPECT_THROW(WriteFileAtomically(path, "new"), Error);
    chmod(dir_.c_str(), 0700);
    EXPECT_EQ(ReadWholeFile(path), "old");
  }
}

}  // namespace
}  // namespace tessitype
