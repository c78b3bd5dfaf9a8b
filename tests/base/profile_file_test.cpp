#include "base/profile_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "base/error.h"
#include "base/safe_file.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace tessitype {
namespace {

class ProfileFileTest : public ::testing::Test {
 protected:
  std::string Write(const std::string& bytes, const std::string& name = "a.ini") {
    std::string path = (dir_ / name).string();
    WriteFileSafely(path, bytes);
    return path;
  }
  test::TempDir temp_;
  fs::path dir_ = temp_.path();
};

struct ReadCase {
  const char* file;
  const char* section;
  const char* key;
  std::optional<std::string> value;
};

TEST_F(ProfileFileTest, FindsValuesAsTheWindowsReaderDoes) {
  const ReadCase cases[] = {
      {"[Options]\r\nLanguage=Russian\r\n", "Options", "Language", "Russian"},
      {"[OPTIONS]\nLANGUAGE=Russian\n", "Options", "Language", "Russian"},
      {"[options]\rlanguage=Russian\r", "OPTIONS", "LANGUAGE", "Russian"},
      {"[S]\nk=  a b \t", "S", "k", "a b"},
      {"[S]\n  k \t=v", "S", "k", "v"},
      {"[ S ]\nk=v", "S", "k", "v"},
      {"[S]\nk=a=b", "S", "k", "a=b"},
      {"[S]\nk=\" x \"", "S", "k", " x "},
      {"[S]\nk=  ' y '  ", "S", "k", " y "},
      {"[S]\nk=\"\"", "S", "k", ""},
      {"[S]\nk=\"\"a\"\"", "S", "k", "\"a\""},  // one pair only
      {"[S]\nk=\"z'", "S", "k", "\"z'"},        // not a pair
      {"[S]\nk=\"", "S", "k", "\""},
      {"[S]\nk=", "S", "k", ""},
      {"[S]\nk=1\nk=2", "S", "k", "1"},
      {"\xEF\xBB\xBF[S]\r\nk=v", "S", "k", "v"},
      {"[A]\nk=1\n[S]\nj=2", "S", "k", std::nullopt},
      {"k=1\n[S]", "S", "k", std::nullopt},
      {"[S]\n;k=1", "S", "k", std::nullopt},
      {"[S]\nk", "S", "k", std::nullopt},
      {"", "S", "k", std::nullopt},
  };
  for (const ReadCase& c : cases) {
    ProfileFile f(Write(c.file));
    EXPECT_EQ(f.find(c.section, c.key), c.value) << c.file;
    EXPECT_EQ(f.readString(c.section, c.key, "dflt"), c.value.value_or("dflt")) << c.file;
  }
}

TEST_F(ProfileFileTest, MissingOrOddFilesReadAsEmpty) {
  EXPECT_EQ(ProfileFile((dir_ / "none.ini").string()).readString("S", "k", "d"), "d");
  EXPECT_EQ(ProfileFile(dir_.string()).readInteger("S", "k", 7), 7);
  std::string fifo = (dir_ / "fifo.ini").string();
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_EQ(ProfileFile(fifo).readString("S", "k", "d"), "d");  // returns, does not block
}

// A file past the limit is damaged: it reads as empty and is never written over, however
// its lines look.
TEST_F(ProfileFileTest, AFileLargerThanTheLimitReadsAsEmptyAndIsNeverWrittenOver) {
  const std::string head = "[S]\r\nk=v\r\n";
  const struct {
    const char* name;
    size_t size;
    bool read;
  } cases[] = {{"at the limit", ProfileFile::kMaxFileBytes, true},
               {"one byte more", ProfileFile::kMaxFileBytes + 1, false},
               {"20 MB of empty lines", 20u << 20, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string bytes = head + std::string(c.size - head.size(), '\n');
    const std::string path = Write(bytes);
    ProfileFile f(path);
    EXPECT_EQ(f.find("S", "k"), c.read ? std::optional<std::string>("v") : std::nullopt);
    EXPECT_EQ(f.refusal().empty(), c.read);
    f.writeString("S", "k", "new");
    if (c.read) {
      f.save();
      EXPECT_EQ(ReadWholeFile(path).substr(0, 12), "[S]\r\nk=new\r\n");
      continue;
    }
    try {
      f.save();
      ADD_FAILURE() << "no error";
    } catch (const Error& e) {
      EXPECT_EQ(e.limit(), static_cast<unsigned long long>(ProfileFile::kMaxFileBytes));
      EXPECT_THAT(e.what(), ::testing::StartsWith("Unable to write to \"" + path + "\": "));
      EXPECT_THAT(e.what(), ::testing::HasSubstr("taken for damaged"));
    }
    EXPECT_TRUE(ReadWholeFile(path, 1LL << 30) == bytes);
  }
}

// Lookups go through an index: each key is found as a scan from the top would find it.
TEST_F(ProfileFileTest, KeysAreFoundAsTheFirstOfTheirNameAfterManyLines) {
  std::string bytes = "[S]\n" + std::string(100000, '\n');
  for (int i = 0; i < 1000; ++i) bytes += "k" + std::to_string(i) + "=" + std::to_string(i) + "\n";
  bytes += "[s]\nK5=again\nextra=1\n[T]\nk5=t\n";
  ProfileFile f(Write(bytes));
  EXPECT_EQ(f.find("S", "k5"), "5");
  EXPECT_EQ(f.find("s", "EXTRA"), "1");
  EXPECT_EQ(f.find("T", "k5"), "t");
  EXPECT_EQ(f.find("T", "k6"), std::nullopt);
  // A new key joins the section's first part; the index follows the lines that moved.
  f.writeString("S", "new", "n");
  f.writeString("T", "k5", "u");
  EXPECT_EQ(f.find("S", "new"), "n");
  EXPECT_EQ(f.find("s", "extra"), "1");
  EXPECT_THAT(f.contents(), ::testing::HasSubstr("k999=999\r\nnew=n\r\n[s]\r\n"));
  EXPECT_THAT(f.contents(), ::testing::EndsWith("[T]\r\nk5=u\r\n"));
}

TEST_F(ProfileFileTest, ValuesEndAtANulByteAndAreCutTo2047Bytes) {
  EXPECT_EQ(ProfileFile(Write(std::string("[S]\nk=a\0b\n", 10))).find("S", "k"), "a");

  std::string longValue(3000, 'a');
  ProfileFile f(Write("[S]\nk=" + longValue + "\nn=" + std::string(2046, '0') + "12\n"));
  EXPECT_EQ(f.find("S", "k")->size(), 3000u);
  EXPECT_EQ(f.readString("S", "k", ""), std::string(2047, 'a'));
  EXPECT_EQ(f.readInteger("S", "n", -3), 1);  // "000...01", the "2" cut off
}

TEST(ParseProfileInteger, ReadsDecimalAndHexadecimal) {
  const std::pair<const char*, int> cases[] = {
      {"0", 0},
      {"42", 42},
      {"  -5", -5},
      {"\t+7", 7},
      {"0x20", 32},
      {"0X1a", 26},
      {"$1F", 31},
      {"x10", 16},
      {"X10", 16},
      {"-0x10", -16},
      {"$FFFFFFFF", -1},
      {"0x7FFFFFFF", 2147483647},
      {"2147483647", 2147483647},
      {"-2147483648", -2147483647 - 1},
      {"000000000000000000012", 12},
  };
  for (const auto& [text, value] : cases) EXPECT_EQ(ParseProfileInteger(text, -99), value) << text;

  for (const char* bad : {"", " ", "abc", "12abc", "1 2", "-", "+", "0x", "$", "0xG", "1.5",
                          "2147483648", "-2147483649", "0x100000000", "--1", "- 1", "١"})
    EXPECT_EQ(ParseProfileInteger(bad, -99), -99) << bad;
}

TEST_F(ProfileFileTest, ReadsIntegersAndBooleansFromValues) {
  ProfileFile f(Write("[S]\nhex= 0x20 \nabc=abc\nempty=\nq=\"12\"\nt=5\nneg=-1\nz=0\n"));
  EXPECT_EQ(f.readInteger("S", "hex", 100), 32);
  EXPECT_EQ(f.readInteger("S", "abc", 100), 100);
  EXPECT_EQ(f.readInteger("S", "empty", 100), 100);
  EXPECT_EQ(f.readInteger("S", "q", 100), 12);
  EXPECT_TRUE(f.readBool("S", "t", false));
  EXPECT_TRUE(f.readBool("S", "neg", false));
  EXPECT_FALSE(f.readBool("S", "z", true));
  EXPECT_TRUE(f.readBool("S", "abc", true));
  EXPECT_FALSE(f.readBool("S", "abc", false));
  EXPECT_TRUE(f.readBool("S", "missing", true));
}

TEST_F(ProfileFileTest, WritingCreatesTheFileWithCrLf) {
  std::string path = (dir_ / "new.ini").string();
  ProfileFile f(path);
  f.writeString("Options", "Language", "English");
  f.writeInteger("Options", "canvasWidth", -100);
  f.writeBool("Options", "firstStart", false);
  f.writeString("Options", "TextCharBG", " ");
  f.save();
  EXPECT_EQ(ReadWholeFile(path),
            "[Options]\r\nLanguage=English\r\ncanvasWidth=-100\r\nfirstStart=0\r\n"
            "TextCharBG= \r\n");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

TEST_F(ProfileFileTest, WritingKeepsWhatItDoesNotKnow) {
  std::string path = Write(
      "\xEF\xBB\xBF; note\n[Other]\nx=1\n\n[options]\nCANVASWIDTH = 0x20\nfoo\n; end\n\n[Z]\r"
      "y=2");
  ProfileFile f(path);
  f.writeInteger("Options", "canvasWidth", 7);
  f.writeString("Options", "added", "n");
  f.writeString("Z", "y", "3");
  f.writeString("New", "k", "v");
  f.save();
  EXPECT_EQ(ReadWholeFile(path),
            "\xEF\xBB\xBF; note\r\n[Other]\r\nx=1\r\n\r\n[options]\r\nCANVASWIDTH =7\r\nfoo\r\n"
            "; end\r\nadded=n\r\n\r\n[Z]\r\ny=3\r\n\r\n[New]\r\nk=v\r\n");
  ProfileFile again(path);
  EXPECT_EQ(again.readInteger("OPTIONS", "canvaswidth", 0), 7);
  EXPECT_EQ(again.readString("new", "K", ""), "v");
}

TEST_F(ProfileFileTest, ValuesCannotAddLinesAndNamesMustReadBack) {
  ProfileFile f((dir_ / "x.ini").string());
  f.writeString("S", "a", "one\r\n[Evil]\nfirstStart=1");
  f.writeString("S", "b", std::string("two\0three", 9));
  f.writeString("S", "c", "three\rfour");
  EXPECT_EQ(f.contents(), "[S]\r\na=one\r\nb=two\r\nc=three\r\n");
  for (const char* key : {"", "a=b", " a", "a\n", ";a", "[a"})
    EXPECT_THROW(f.writeString("S", key, "v"), Error) << key;
  EXPECT_THROW(f.writeString("S]", "k", "v"), Error);
}

TEST_F(ProfileFileTest, FailedWritesRaiseUnableToWriteAndChangeNothing) {
  std::string missing = (dir_ / "no" / "such.ini").string();
  ProfileFile a(missing);
  a.writeString("S", "k", "v");
  try {
    a.save();
    FAIL() << "no error";
  } catch (const Error& e) {
    EXPECT_EQ(std::string(e.what()), "Unable to write to " + missing);
  }

  // A read-only file stays as it was, even for a user that could write it.
  std::string path = Write("[S]\nk=old\n", "ro.ini");
  chmod(path.c_str(), 0444);
  ProfileFile b(path);
  b.writeString("S", "k", "new");
  EXPECT_THROW(b.save(), Error);
  EXPECT_EQ(ReadWholeFile(path), "[S]\nk=old\n");

  // A relative path is named in full.
  fs::path cwd = fs::current_path();
  fs::current_path(dir_);
  ProfileFile c("ro.ini");
  try {
    c.save();
    ADD_FAILURE() << "no error";
  } catch (const Error& e) {
    EXPECT_EQ(std::string(e.what()), "Unable to write to " + path);
  }
  fs::current_path(cwd);

  // A folder in the file's place is never replaced.
  fs::create_directory(dir_ / "dir.ini");
  ProfileFile d((dir_ / "dir.ini").string());
  d.writeString("S", "k", "v");
  EXPECT_THROW(d.save(), Error);
  EXPECT_TRUE(fs::is_directory(dir_ / "dir.ini"));
}

// A portable copy in a folder its user cannot write (the settings file itself writable): the
// settings are written in place, since no temporary file fits beside them.
TEST_F(ProfileFileTest, SettingsInAFolderTheUserCannotWriteAreWrittenInPlace) {
  const std::string folder = (dir_ / "program").string();
  ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
  const std::string path = Write("[Options]\r\nLanguage=English\r\n", "program/tessitype.ini");
  ASSERT_EQ(chmod(dir_.c_str(), 0755), 0);
  // Root writes any folder: the settings are saved by a child that has become another user,
  // who owns the file but not the folder.
  const bool root = geteuid() == 0;
  const uid_t user = root ? 65534 : geteuid();
  ASSERT_EQ(chown(path.c_str(), user, root ? 65534 : getegid()), 0);
  if (!root) {
    ASSERT_EQ(chmod(folder.c_str(), 0555), 0);
  }
  struct stat before {};
  ASSERT_EQ(stat(path.c_str(), &before), 0);

  const pid_t pid = fork();
  if (pid == 0) {
    if (root && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(3);
    try {
      ProfileFile settings(path);
      settings.writeString("Options", "Language", "Russian");
      settings.save();
    } catch (...) {
      _exit(1);
    }
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  chmod(folder.c_str(), 0755);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(ReadWholeFile(path), "[Options]\r\nLanguage=Russian\r\n");
  struct stat after {};
  ASSERT_EQ(stat(path.c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_uid, user);
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

}  // namespace
}  // namespace tessitype
