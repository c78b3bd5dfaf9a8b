#include "base/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/error.h"

namespace tessitype {
namespace {

[[noreturn]] void Fail(const char* verb, const std::string& path, int err) {
  throw Error(std::string("Cannot ") + verb + " \"" + path + "\": " + std::strerror(err));
}

mode_t NewFileMode() {
  mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

}  // namespace

int WriteAll(int fd, std::string_view bytes) {
  const char* p = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  return 0;
}

void WriteFileAtomically(const std::string& path, std::string_view bytes) {
  // Write through a symbolic link rather than replacing the link itself.
  std::string target = path;
  char resolved[PATH_MAX];
  struct stat st {};
  if (lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode) && realpath(path.c_str(), resolved))
    target = resolved;

  struct stat existing {};
  bool exists = stat(target.c_str(), &existing) == 0;
  if (exists && S_ISDIR(existing.st_mode)) Fail("write", path, EISDIR);

  std::vector<char> tmpl(target.begin(), target.end());
  const char suffix[] = ".tmp-XXXXXX";
  tmpl.insert(tmpl.end(), suffix, suffix + sizeof suffix);  // with the terminating NUL
  int fd = mkstemp(tmpl.data());
  if (fd < 0) Fail("write", path, errno);
  std::string tmp(tmpl.data());

  auto abandon = [&](int err) {
    close(fd);
    unlink(tmp.c_str());
    Fail("write", path, err);
  };
  if (fchmod(fd, exists ? (existing.st_mode & 07777) : NewFileMode()) != 0) abandon(errno);
  // Reserving the blocks first spares the file system a flush when the rename replaces a file.
  if (!bytes.empty()) posix_fallocate(fd, 0, static_cast<off_t>(bytes.size()));
  if (int err = WriteAll(fd, bytes)) abandon(err);
  if (close(fd) != 0) {
    int err = errno;
    unlink(tmp.c_str());
    Fail("write", path, err);
  }
  if (rename(tmp.c_str(), target.c_str()) != 0) {
    int err = errno;
    unlink(tmp.c_str());
    Fail("write", path, err);
  }
}

std::string ReadWholeFile(const std::string& path) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) Fail("read", path, errno);
  struct stat st {};
  if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    close(fd);
    Fail("read", path, EISDIR);
  }
  std::string out;
  if (st.st_size > 0) out.reserve(static_cast<size_t>(st.st_size));
  char buf[65536];
  for (;;) {
    ssize_t n = read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      int err = errno;
      close(fd);
      Fail("read", path, err);
    }
    if (n == 0) break;
    out.append(buf, static_cast<size_t>(n));
  }
  close(fd);
  return out;
}

}  // namespace tessitype
