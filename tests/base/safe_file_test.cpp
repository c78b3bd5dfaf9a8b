#include "base/safe_file.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <thread>
#include <vector>

#include "base/error.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using ::testing::HasSubstr;

namespace tessitype {
namespace {

mode_t ModeOf(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(lstat(path.c_str(), &st), 0) << path;
  return st.st_mode;
}

std::string ErrorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const Error& e) {
    return e.what();
  }
  return "";
}

class SafeFile : public ::testing::Test {
 protected:
  void SetUp() override { oldMask_ = umask(022); }
  void TearDown() override { umask(oldMask_); }
  std::string at(const std::string& name) const { return (dir_ / name).string(); }
  size_t entries() const {
    return static_cast<size_t>(
        std::distance(fs::directory_iterator(dir_), fs::directory_iterator()));
  }

  test::TempDir temp_;
  fs::path dir_ = temp_.path();
  mode_t oldMask_ = 0;
};

TEST_F(SafeFile, RegularFilesAreReplacedKeepingTheirModeAndNoTemporaryFileStays) {
  struct Case {
    const char* name;
    int mode;  // -1: no earlier file
    mode_t expected;
  };
  for (const Case& c : {Case{"new.txt", -1, 0644}, Case{"shared.txt", 0644, 0644},
                        Case{"private.txt", 0600, 0600}, Case{"group.txt", 0660, 0660}}) {
    SCOPED_TRACE(c.name);
    const std::string path = at(c.name);
    if (c.mode >= 0) {
      WriteFileSafely(path, "old");
      ASSERT_EQ(chmod(path.c_str(), static_cast<mode_t>(c.mode)), 0);
    }
    WriteFileSafely(path, std::string("one\r\n\0two", 9));
    EXPECT_EQ(ReadWholeFile(path), std::string("one\r\n\0two", 9));
    EXPECT_EQ(ModeOf(path) & 07777, c.expected);
    EXPECT_TRUE(S_ISREG(ModeOf(path)));
  }
  EXPECT_EQ(entries(), 4u);
}

TEST_F(SafeFile, ReadOnlyFilesAndFoldersAreRefusedAndStayAsTheyWere) {
  const std::string path = at("locked.txt");
  WriteFileSafely(path, "kept");
  ASSERT_EQ(chmod(path.c_str(), 0444), 0);
  // Refused even for root: the owner's write bit is what counts.
  try {
    WriteFileSafely(path, "new");
    ADD_FAILURE() << "wrote a read-only file";
  } catch (const Error& e) {
    EXPECT_EQ(std::string(e.what()), "Cannot write \"" + path + "\": the file is read-only");
    EXPECT_EQ(e.path(), path);
    EXPECT_EQ(e.reason(), "the file is read-only");
    EXPECT_EQ(e.limit(), std::nullopt);
  }
  EXPECT_EQ(WriteRefusal(path), "the file is read-only");
  EXPECT_EQ(ReadWholeFile(path), "kept");

  EXPECT_THAT(ErrorOf([&] { WriteFileSafely(dir_.string(), "x"); }), HasSubstr("it is a folder"));
  const std::string missing = at("no/such.txt");
  EXPECT_THAT(ErrorOf([&] { WriteFileSafely(missing, "x"); }),
              HasSubstr("\"" + missing + "\": No such file or directory"));
  EXPECT_EQ(entries(), 1u);
}

TEST_F(SafeFile, AFailingProducerLeavesTheOldFileAndNoTemporaryFile) {
  const std::string path = at("art.png");
  WriteFileSafely(path, "old");
  EXPECT_THROW(WriteFileSafely(path,
                               [](ByteSink& sink) {
                                 sink.write(std::string(1 << 20, 'x'));
                                 throw Error("encoder failed");
                               }),
               Error);
  EXPECT_EQ(ReadWholeFile(path), "old");
  EXPECT_EQ(entries(), 1u);
}

TEST_F(SafeFile, LinksStayLinksAndTheirTargetsAreWritten) {
  const std::string target = at("target.txt");
  WriteFileSafely(target, "a");
  ASSERT_EQ(chmod(target.c_str(), 0640), 0);
  const std::string link = at("link.txt");
  ASSERT_EQ(symlink("target.txt", link.c_str()), 0);  // relative, as users make them
  WriteFileSafely(link, "b");
  EXPECT_TRUE(S_ISLNK(ModeOf(link)));
  EXPECT_EQ(ReadWholeFile(target), "b");
  EXPECT_EQ(ModeOf(target) & 07777, 0640u);

  const std::string dangling = at("dangling.txt");
  ASSERT_EQ(symlink(at("created.txt").c_str(), dangling.c_str()), 0);
  WriteFileSafely(dangling, "c");
  EXPECT_TRUE(S_ISLNK(ModeOf(dangling)));
  EXPECT_EQ(ReadWholeFile(at("created.txt")), "c");
}

TEST_F(SafeFile, PipesAreWrittenInPlaceAndStayPipes) {
  const std::string fifo = at("pipe");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::string received;
  std::thread reader([&] {
    const int fd = open(fifo.c_str(), O_RDONLY);
    char buf[4096];
    for (ssize_t n; (n = read(fd, buf, sizeof buf)) > 0;)
      received.append(buf, static_cast<size_t>(n));
    close(fd);
  });
  const std::string bytes(300000, 'p');  // more than the pipe holds at once
  WriteFileSafely(fifo, bytes);
  reader.join();
  EXPECT_EQ(received, bytes);
  EXPECT_TRUE(S_ISFIFO(ModeOf(fifo)));

  // A descriptor the process holds, named the way shells pass them (">(cmd)").
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  WriteFileSafely("/proc/self/fd/" + std::to_string(ends[1]), "through the name");
  close(ends[1]);
  char buf[64] = {};
  EXPECT_EQ(read(ends[0], buf, sizeof buf), 16);
  close(ends[0]);
  EXPECT_STREQ(buf, "through the name");
}

TEST_F(SafeFile, DeviceNodesAreWrittenInPlaceAndTheirErrorsReported) {
  // Nodes of the null and full devices, made here: the machine's own /dev is never touched.
  const std::string null = at("null"), full = at("full");
  if (mknod(null.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0 ||
      mknod(full.c_str(), S_IFCHR | 0666, makedev(1, 7)) != 0)
    GTEST_SKIP() << "mknod needs root";
  const int probe = open(null.c_str(), O_WRONLY);
  if (probe < 0) GTEST_SKIP() << "device nodes cannot be opened here (nodev)";
  close(probe);

  WriteFileSafely(null, std::string(100000, 'n'));
  EXPECT_TRUE(S_ISCHR(ModeOf(null)));
  EXPECT_EQ(ErrorOf([&] { WriteFileSafely(full, "x"); }),
            "Cannot write \"" + full + "\": No space left on device");
  EXPECT_TRUE(S_ISCHR(ModeOf(full)));
  EXPECT_EQ(entries(), 2u);
}

TEST_F(SafeFile, LinksPlantedByAnotherUserInAStickyFolderAreNotFollowed) {
  if (geteuid() != 0) GTEST_SKIP() << "making a link owned by another user needs root";
  const std::string shared = at("shared");
  ASSERT_EQ(mkdir(shared.c_str(), 0777), 0);
  ASSERT_EQ(chmod(shared.c_str(), 01777), 0);
  const std::string victim = at("victim.txt");
  WriteFileSafely(victim, "precious");
  const std::string planted = shared + "/out.txt";
  ASSERT_EQ(symlink(victim.c_str(), planted.c_str()), 0);
  ASSERT_EQ(lchown(planted.c_str(), 65534, 65534), 0);
  EXPECT_THAT(ErrorOf([&] { WriteFileSafely(planted, "x"); }), HasSubstr("another user"));
  EXPECT_EQ(ReadWholeFile(victim), "precious");

  // One's own link there is followed.
  ASSERT_EQ(lchown(planted.c_str(), 0, 0), 0);
  WriteFileSafely(planted, "mine");
  EXPECT_EQ(ReadWholeFile(victim), "mine");
}

TEST_F(SafeFile, AnyNameTheFileSystemTakesCanBeWritten) {
  const std::string path = at(std::string(255, 'n'));
  WriteFileSafely(path, "long");
  EXPECT_EQ(ReadWholeFile(path), "long");
}

TEST_F(SafeFile, ParallelWritersGetTheUmaskModeAndLeaveTheUmaskAlone) {
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([this, t] {
      for (int i = 0; i < 500; ++i)
        WriteFileSafely(at(std::to_string(t) + "-" + std::to_string(i)), "x");
    });
  for (auto& t : threads) t.join();
  size_t count = 0;
  for (const auto& entry : fs::directory_iterator(dir_)) {
    ++count;
    EXPECT_EQ(ModeOf(entry.path().string()) & 07777, 0644u) << entry.path();
  }
  EXPECT_EQ(count, 4000u);
  const mode_t now = umask(022);
  EXPECT_EQ(now, 022u);
}

TEST_F(SafeFile, ReadsTakeRegularFilesOnlyAndCheckTheSizeFirst) {
  const std::string fifo = at("pipe");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // Would block for ever if the pipe were opened.
  EXPECT_EQ(ErrorOf([&] { ReadWholeFile(fifo); }),
            "Cannot read \"" + fifo + "\": it is not a regular file (a named pipe)");
  EXPECT_THAT(ErrorOf([&] { ReadWholeFile(dir_.string()); }), HasSubstr("it is a folder"));
  EXPECT_THAT(ErrorOf([&] { RegularFile f(at("missing"), "Cannot open the picture"); }),
              HasSubstr("Cannot open the picture \"" + at("missing") + "\": No such file"));

  const std::string big = at("big.bin");
  WriteFileSafely(big, std::string(5000, 'b'));
  RegularFile file(big);
  EXPECT_EQ(file.size(), 5000);
  EXPECT_EQ(file.head(4), "bbbb");
  try {
    file.readAll(4096);
    ADD_FAILURE() << "read past the limit";
  } catch (const Error& e) {
    EXPECT_EQ(e.path(), big);
    EXPECT_EQ(e.reason(), "the file has 5000 bytes, more than the limit of 4096");
    EXPECT_EQ(e.limit(), 4096u);
  }
  EXPECT_EQ(file.readAll(5000).size(), 5000u);
  EXPECT_EQ(FileIdentity(big), FileIdentity(big));
  EXPECT_NE(FileIdentity(big), FileIdentity(fifo));
}

TEST_F(SafeFile, WritesUnderADeferredFolderSyncLandAsAlways) {
  {
    const DeferredFolderSync outer;
    WriteFileSafely(at("a.txt"), "one");
    {
      const DeferredFolderSync inner;  // nested: the outer one still holds the folder back
      WriteFileSafely(at("b.txt"), "two");
    }
    WriteFileSafely(at("a.txt"), "three");
    EXPECT_EQ(ReadWholeFile(at("a.txt")), "three");
    EXPECT_EQ(ReadWholeFile(at("b.txt")), "two");
  }
  WriteFileSafely(at("c.txt"), "four");  // and after: synced at once again
  EXPECT_EQ(ReadWholeFile(at("c.txt")), "four");
}

}  // namespace
}  // namespace tessitype
