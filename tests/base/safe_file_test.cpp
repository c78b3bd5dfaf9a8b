#include "base/safe_file.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>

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
  // A reader is there first, since a write never waits for one. It waits in poll() for
  // the writer, which a FIFO reports only once one has come.
  const int fd = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(fd, 0);
  std::thread reader([&] {
    char buf[4096];
    for (pollfd p{fd, POLLIN, 0}; poll(&p, 1, -1) >= 0;) {
      const ssize_t n = read(fd, buf, sizeof buf);
      if (n > 0) received.append(buf, static_cast<size_t>(n));
      if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) break;
    }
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

// The writer of a case: this process, or a child that has become another user.
constexpr uid_t kOtherUser = 65534;  // nobody
constexpr gid_t kOtherGroup = 65533;

// Runs `body` in a child process as `uid` with `gid` as its only group (this process's own
// identity when `uid` is this process's), and returns the message of the Error it threw, or
// "" when it threw none.
std::string InChild(uid_t uid, gid_t gid, const std::function<void()>& body) {
  int ends[2];
  if (pipe(ends) != 0) return "no pipe";
  const pid_t pid = fork();
  if (pid == 0) {
    close(ends[0]);
    std::string said;
    if (uid != geteuid() && (setgroups(1, &gid) != 0 || setgid(gid) != 0 || setuid(uid) != 0)) {
      said = "cannot become another user";
    } else {
      try {
        body();
      } catch (const std::exception& e) {
        said = e.what();
      }
    }
    (void)!write(ends[1], said.data(), said.size());
    _exit(0);
  }
  close(ends[1]);
  std::string said;
  char buf[512];
  for (ssize_t n; (n = read(ends[0], buf, sizeof buf)) > 0;) said.append(buf, size_t(n));
  close(ends[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status)) said += "(the child ended by a signal)";
  return said;
}

struct Owner {
  uid_t uid;
  gid_t gid;
  mode_t mode;
  ino_t inode;
  nlink_t links;
};

Owner OwnerOf(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(stat(path.c_str(), &st), 0) << path;
  return {st.st_uid, st.st_gid, st.st_mode & 07777, st.st_ino, st.st_nlink};
}

void Own(const std::string& path, uid_t uid, gid_t gid, mode_t mode) {
  ASSERT_EQ(lchown(path.c_str(), uid, gid), 0) << path;
  ASSERT_EQ(chmod(path.c_str(), mode), 0) << path;
}

// A case of the table below: what is there before, who writes, what comes of it.
struct HarmCase {
  const char* name;
  bool needsRoot;  // to give files and links to another user
  uid_t writer;    // this process's user, or kOtherUser
  gid_t writerGroup;
  // Makes what the case needs in `dir` and returns the path written.
  std::function<std::string(const std::string& dir)> prepare;
  const char* refusal;  // part of the message; nullptr when the write succeeds
  // What the path and its neighbours hold afterwards.
  std::function<void(const std::string& dir)> check;
};

TEST_F(SafeFile, NoWriteHarmsWhatItLandsOnOrWhatALinkPointsAt) {
  const uid_t me = geteuid();
  const gid_t myGroup = getegid();
  // A file "victim" that a planted link would reach, owned by this user.
  auto victim = [](const std::string& dir) {
    WriteFileSafely(dir + "/victim", "precious");
    return dir + "/victim";
  };
  auto victimKept = [](const std::string& dir) {
    EXPECT_EQ(ReadWholeFile(dir + "/victim"), "precious");
  };
  // A folder open to all with the sticky bit, as /tmp is.
  auto shared = [](const std::string& dir) {
    const std::string path = dir + "/shared";
    EXPECT_EQ(mkdir(path.c_str(), 0777), 0);
    EXPECT_EQ(chmod(path.c_str(), 01777), 0);
    return path;
  };
  // Written in place: the same file, owner, group, mode and links, holding the new bytes.
  auto inPlace = [](const std::string& name, Owner before) {
    return [=](const std::string& dir) {
      const std::string path = dir + "/" + name;
      EXPECT_EQ(ReadWholeFile(path), "new");
      const Owner after = OwnerOf(path);
      EXPECT_EQ(after.inode, before.inode);
      EXPECT_EQ(after.uid, before.uid);
      EXPECT_EQ(after.gid, before.gid);
      EXPECT_EQ(after.mode, before.mode);
      EXPECT_EQ(after.links, before.links);
    };
  };
  Owner before{};
  auto remember = [&before](const std::string& path) {
    before = OwnerOf(path);
    return path;
  };

  const HarmCase cases[] = {
      {"a named pipe without a reader", false, me, myGroup,
       [](const std::string& dir) {
         EXPECT_EQ(mkfifo((dir + "/pipe").c_str(), 0600), 0);
         return dir + "/pipe";
       },
       "\": no program is reading the named pipe",
       [](const std::string& dir) { EXPECT_TRUE(S_ISFIFO(ModeOf(dir + "/pipe"))); }},
      {"another user's link in a shared folder", true, me, myGroup,
       [&](const std::string& dir) {
         const std::string link = shared(dir) + "/out.txt";
         EXPECT_EQ(symlink(victim(dir).c_str(), link.c_str()), 0);
         Own(link, kOtherUser, kOtherUser, 0777);
         return link;
       },
       "\": it is a link that belongs to another user, and is not followed", victimKept},
      {"another user's link to a folder, on the way", true, me, myGroup,
       [&](const std::string& dir) {
         const std::string link = shared(dir) + "/art";
         EXPECT_EQ(symlink(dir.c_str(), link.c_str()), 0);
         Own(link, kOtherUser, kOtherUser, 0777);
         victim(dir);
         return link + "/victim";
       },
       "/shared/art\" on its way is a link that belongs to another user", victimKept},
      {"another user's link to a settings file, in a folder of its own", true, me, myGroup,
       [&](const std::string& dir) {
         const std::string folder = dir + "/settings";
         EXPECT_EQ(mkdir(folder.c_str(), 0755), 0);
         EXPECT_EQ(symlink(victim(dir).c_str(), (folder + "/tessitype.ini").c_str()), 0);
         Own(folder + "/tessitype.ini", kOtherUser, kOtherUser, 0777);
         return folder + "/tessitype.ini";
       },
       "another user", victimKept},
      {"root's link, written by another user", true, kOtherUser, kOtherUser,
       [&](const std::string& dir) {
         WriteFileSafely(dir + "/theirs.txt", "old");
         Own(dir + "/theirs.txt", kOtherUser, kOtherUser, 0644);
         remember(dir + "/theirs.txt");
         EXPECT_EQ(symlink("theirs.txt", (dir + "/link.txt").c_str()), 0);
         return dir + "/link.txt";
       },
       nullptr,
       [&](const std::string& dir) {
         EXPECT_TRUE(S_ISLNK(ModeOf(dir + "/link.txt")));
         EXPECT_EQ(ReadWholeFile(dir + "/theirs.txt"), "new");
         EXPECT_EQ(OwnerOf(dir + "/theirs.txt").uid, kOtherUser);
       }},
      {"a file with a second hard link", false, me, myGroup,
       [&](const std::string& dir) {
         WriteFileSafely(dir + "/a.txt", "old");
         EXPECT_EQ(link((dir + "/a.txt").c_str(), (dir + "/b.txt").c_str()), 0);
         return remember(dir + "/a.txt");
       },
       nullptr,
       [&](const std::string& dir) {
         inPlace("a.txt", before)(dir);
         EXPECT_EQ(ReadWholeFile(dir + "/b.txt"), "new");
       }},
      {"another user's file, written by root", true, me, myGroup,
       [&](const std::string& dir) {
         WriteFileSafely(dir + "/theirs.txt", "old");
         Own(dir + "/theirs.txt", kOtherUser, kOtherGroup, 02640);
         return remember(dir + "/theirs.txt");
       },
       nullptr,
       [&](const std::string& dir) {
         // Replaced, as root may give the new file the old one's owner, group and mode.
         const Owner after = OwnerOf(dir + "/theirs.txt");
         EXPECT_NE(after.inode, before.inode);
         EXPECT_EQ(after.uid, kOtherUser);
         EXPECT_EQ(after.gid, kOtherGroup);
         EXPECT_EQ(after.mode, 02640u);
         EXPECT_EQ(ReadWholeFile(dir + "/theirs.txt"), "new");
       }},
      {"root's group-writable file, written by a member of the group", true, kOtherUser,
       kOtherGroup,
       [&](const std::string& dir) {
         const std::string folder = dir + "/team";
         EXPECT_EQ(mkdir(folder.c_str(), 0755), 0);
         Own(folder, kOtherUser, kOtherGroup, 0775);
         WriteFileSafely(folder + "/plan.txt", "old");
         Own(folder + "/plan.txt", 0, kOtherGroup, 0664);
         return remember(folder + "/plan.txt");
       },
       nullptr, [&](const std::string& dir) { inPlace("team/plan.txt", before)(dir); }},
      {"one's own file in a folder one cannot write", true, kOtherUser, kOtherUser,
       [&](const std::string& dir) {
         const std::string folder = dir + "/program";
         EXPECT_EQ(mkdir(folder.c_str(), 0755), 0);
         WriteFileSafely(folder + "/tessitype.ini", "old");
         Own(folder + "/tessitype.ini", kOtherUser, kOtherUser, 0644);
         return remember(folder + "/tessitype.ini");
       },
       nullptr, [&](const std::string& dir) { inPlace("program/tessitype.ini", before)(dir); }},
      {"another user's writable file in a shared folder", true, kOtherUser, kOtherUser,
       [&](const std::string& dir) {
         const std::string path = shared(dir) + "/notes.txt";
         WriteFileSafely(path, "old");
         Own(path, kOtherUser + 1, kOtherUser + 1, 0666);
         return remember(path);
       },
       nullptr, [&](const std::string& dir) { inPlace("shared/notes.txt", before)(dir); }},
  };
  std::vector<std::string> skipped;
  for (const HarmCase& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.needsRoot && me != 0) {
      skipped.push_back(c.name);
      continue;
    }
    test::TempDir caseDir;
    ASSERT_EQ(chmod(caseDir.path().c_str(), 0755), 0);  // for the cases written as another user
    const std::string dir = caseDir.path().string();
    const std::string path = c.prepare(dir);
    const std::string said =
        InChild(c.writer, c.writerGroup, [&] { WriteFileSafely(path, "new"); });
    if (c.refusal) {
      EXPECT_THAT(said, HasSubstr(c.refusal));
      EXPECT_EQ(said.rfind("Cannot write \"" + path + "\": ", 0), 0u) << said;
    } else {
      EXPECT_EQ(said, "");
    }
    c.check(dir);
    for (const auto& entry : fs::recursive_directory_iterator(dir))
      EXPECT_EQ(entry.path().filename().string().rfind(".tt-", 0), std::string::npos)
          << entry.path();
  }
  if (!skipped.empty())
    GTEST_SKIP() << skipped.size() << " cases need root to give files to another user";
}

TEST_F(SafeFile, ASaveKilledHalfWayLeavesNothingBehind) {
  // Whether this folder's file system takes unnamed files: where it does not, a kill that
  // cannot be caught leaves the named one.
  const int probe = open(dir_.c_str(), O_TMPFILE | O_RDWR, 0600);
  const bool unnamed = probe >= 0;
  if (unnamed) close(probe);
  struct Case {
    int signal;
    bool namedOnly;
    bool earlier;  // a file of the name was there before
  };
  const Case cases[] = {{SIGKILL, false, false}, {SIGKILL, false, true}, {SIGTERM, false, true},
                        {SIGTERM, true, false},  {SIGINT, true, true},   {SIGHUP, true, true}};
  int ran = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(strsignal(c.signal)) + (c.namedOnly ? ", named" : "") +
                 (c.earlier ? ", over a file" : ""));
    if (!c.namedOnly && !unnamed) continue;
    ++ran;
    test::TempDir caseDir;
    const std::string path = (caseDir.path() / "art.png").string();
    if (c.earlier) WriteFileSafely(path, "old");
    int started[2], blocked[2];
    ASSERT_EQ(pipe(started), 0);
    ASSERT_EQ(pipe(blocked), 0);
    const pid_t pid = fork();
    if (pid == 0) {
      UseNamedTemporaryFilesOnly(c.namedOnly);
      try {
        WriteFileSafely(path, [&](ByteSink& sink) {
          sink.write(std::string(1 << 20, 'x'));  // past the sink's buffer, on the disk
          (void)!write(started[1], "s", 1);
          char never;
          (void)!read(blocked[0], &never, 1);  // a slow encoder
        });
      } catch (...) {
      }
      _exit(0);
    }
    char s = 0;
    ASSERT_EQ(read(started[0], &s, 1), 1);
    // Mid-save the folder shows the named temporary file, and no unnamed one.
    EXPECT_EQ(caseDir.files().size(), (c.earlier ? 1u : 0u) + (c.namedOnly ? 1u : 0u));
    ASSERT_EQ(kill(pid, c.signal), 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal) << status;
    for (int fd : {started[0], started[1], blocked[0], blocked[1]}) close(fd);
    EXPECT_EQ(caseDir.files(),
              c.earlier ? std::vector<std::string>{"art.png"} : std::vector<std::string>{});
    if (c.earlier) {
      EXPECT_EQ(ReadWholeFile(path), "old");
    }
  }
  if (ran < static_cast<int>(std::size(cases)))
    GTEST_SKIP() << "this file system takes no unnamed temporary files (O_TMPFILE)";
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
  EXPECT_THAT(ErrorOf([&] { RegularFile f(at("missing"), ErrorKind::kOpenPicture); }),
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
