#include "base/safe_file.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>
#include <vector>

#include "base/error.h"

namespace tessitype {
namespace {

[[noreturn]] void Fail(const std::string& lead, const std::string& path, const std::string& reason,
                       std::optional<unsigned long long> limit = std::nullopt) {
  throw Error::AboutFile(lead, path, reason, limit);
}

[[noreturn]] void FailWrite(const std::string& path, int err) {
  RefuseWrite(path, std::strerror(err));
}

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string KindReason(mode_t mode) {
  if (S_ISDIR(mode)) return "it is a folder";
  if (S_ISFIFO(mode)) return "it is not a regular file (a named pipe)";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "it is not a regular file (a device)";
  if (S_ISSOCK(mode)) return "it is not a regular file (a socket)";
  return "it is not a regular file";
}

bool IsReadOnly(const std::string& path, const struct stat& st) {
  // The owner's write bit works as the read-only attribute does elsewhere, so root obeys it.
  return (st.st_mode & S_IWUSR) == 0 || access(path.c_str(), W_OK) != 0;
}

// "/dev/stdout", "/dev/fd/3", "/proc/self/fd/3": a descriptor the process already holds,
// which may be a socket or a pipe that cannot be opened again by name.
int DescriptorNamedBy(const std::string& path) {
  if (path == "/dev/stdout") return STDOUT_FILENO;
  if (path == "/dev/stderr") return STDERR_FILENO;
  for (const char* lead : {"/dev/fd/", "/proc/self/fd/"}) {
    const size_t n = std::strlen(lead);
    if (path.compare(0, n, lead) != 0 || path.size() == n || path.size() > n + 9) continue;
    int fd = 0;
    for (size_t i = n; i < path.size(); ++i) {
      if (path[i] < '0' || path[i] > '9') return -1;
      fd = fd * 10 + (path[i] - '0');
    }
    return fd;
  }
  return -1;
}

class FdSink : public ByteSink {
 public:
  FdSink(int fd, std::string name) : fd_(fd), name_(std::move(name)) { buffer_.reserve(kSize); }

  void write(const void* data, size_t size) override {
    const char* p = static_cast<const char*>(data);
    if (buffer_.size() + size <= kSize) {
      buffer_.insert(buffer_.end(), p, p + size);
      return;
    }
    flush();
    if (size >= kSize) {
      put(std::string_view(p, size));
    } else {
      buffer_.insert(buffer_.end(), p, p + size);
    }
  }

  void flush() {
    if (buffer_.empty()) return;
    put(std::string_view(buffer_.data(), buffer_.size()));
    buffer_.clear();
  }

 private:
  static constexpr size_t kSize = 1 << 18;

  void put(std::string_view bytes) {
    if (int err = WriteAll(fd_, bytes)) FailWrite(name_, err);
  }

  int fd_;
  std::string name_;
  std::vector<char> buffer_;
};

// Follows the chain of links from `path` as the kernel would, refusing a link that another
// user planted in a sticky, world-writable folder (the protected-symlinks rule). Returns the
// path at the end of the chain, which may not exist; a link the kernel makes up (/proc's
// "pipe:[...]") ends the walk at the link itself.
std::string FollowLinks(const std::string& path) {
  std::string current = path;
  for (int hop = 0; hop < 40; ++hop) {
    struct stat link {};
    if (lstat(current.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) return current;
    const std::string folder = FolderOf(current);
    struct stat dir {};
    if (stat(folder.c_str(), &dir) == 0 && (dir.st_mode & S_ISVTX) && (dir.st_mode & S_IWOTH) &&
        link.st_uid != geteuid() && link.st_uid != dir.st_uid)
      RefuseWrite(
          path,
          "it is a link in a shared folder that belongs to another user, and is not followed");
    std::vector<char> target(static_cast<size_t>(PATH_MAX) + 1);
    const ssize_t n = readlink(current.c_str(), target.data(), target.size() - 1);
    if (n < 0) FailWrite(path, errno);
    std::string next(target.data(), static_cast<size_t>(n));
    if (next.empty()) return current;
    if (next[0] != '/') {
      if (current.rfind("/proc/", 0) == 0) return current;
      next = folder + "/" + next;
    }
    current = next;
  }
  FailWrite(path, ELOOP);
}

void WriteInPlace(int fd, const std::string& path, const std::function<void(ByteSink&)>& produce) {
  FdSink sink(fd, path);
  produce(sink);
  sink.flush();
}

// A hidden name beside the target, short so that any name that fits the file system fits.
int CreateTemporary(const std::string& folder, std::string& tmp) {
  static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  for (int attempt = 0; attempt < 100; ++attempt) {
    unsigned char random[6];
    if (getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random)) {
      const unsigned long long v = reinterpret_cast<uintptr_t>(&tmp) ^
                                   static_cast<unsigned long long>(getpid()) * 2654435761u ^
                                   static_cast<unsigned long long>(attempt) * 40503u;
      std::memcpy(random, &v, sizeof random);
    }
    std::string name = folder + "/.tt-";
    for (unsigned char r : random) name += kLetters[r % (sizeof kLetters - 1)];
    // The umask applies to the mode given here, as for any new file.
    int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd >= 0) {
      tmp = name;
      return fd;
    }
    if (errno != EEXIST) return -1;
  }
  errno = EEXIST;
  return -1;
}

// The folders whose sync a DeferredFolderSync holds back, and how many of those live.
std::mutex deferredMutex;
int deferring = 0;
std::set<std::string> deferredFolders;

void SyncNow(const std::string& folder) {
  const int dirFd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    fsync(dirFd);
    close(dirFd);
  }
}

// Makes a rename in `folder` durable, now or when the last DeferredFolderSync ends.
void SyncFolder(const std::string& folder) {
  {
    const std::lock_guard<std::mutex> lock(deferredMutex);
    if (deferring > 0) {
      deferredFolders.insert(folder);
      return;
    }
  }
  SyncNow(folder);
}

void ReplaceRegularFile(const std::string& path, const std::string& target, const struct stat* old,
                        const std::function<void(ByteSink&)>& produce) {
  const std::string folder = FolderOf(target);
  std::string tmp;
  const int fd = CreateTemporary(folder, tmp);
  if (fd < 0) FailWrite(path, errno);
  auto abandon = [&] {
    close(fd);
    unlink(tmp.c_str());
  };
  try {
    if (old) {
      // Owner and group where permitted (root, or a group the user belongs to); the mode after
      // them, since a change of owner clears the set-id bits.
      if (fchown(fd, old->st_uid, old->st_gid) != 0)
        (void)!fchown(fd, static_cast<uid_t>(-1), old->st_gid);
      if (fchmod(fd, old->st_mode & 07777) != 0) FailWrite(path, errno);
    }
    FdSink sink(fd, path);
    produce(sink);
    sink.flush();
    // A file that replaces another reaches the disk before the rename, so that a crash leaves
    // the old file or the new one, never blocks not yet written. A new file replaces nothing
    // and is left to the system's write-back, as any program's: syncing each one would cost a
    // batch more than its conversions.
    if (old && fsync(fd) != 0) FailWrite(path, errno);
  } catch (...) {
    abandon();
    throw;
  }
  if (close(fd) != 0) {
    const int err = errno;
    unlink(tmp.c_str());
    FailWrite(path, err);
  }
  if (rename(tmp.c_str(), target.c_str()) != 0) {
    const int err = errno;
    unlink(tmp.c_str());
    FailWrite(path, err);
  }
  if (old) SyncFolder(folder);
}

}  // namespace

void RefuseWrite(const std::string& name, const std::string& reason) {
  if (name == "standard output") throw Error("Cannot write to standard output: " + reason);
  throw Error::AboutFile("Cannot write", name, reason);
}

int WriteAll(int fd, std::string_view bytes) {
  const char* p = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  return 0;
}

std::string WriteRefusal(const std::string& path) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) return "";
  if (S_ISDIR(st.st_mode)) return "it is a folder";
  if (S_ISREG(st.st_mode) && IsReadOnly(path, st)) return "the file is read-only";
  return "";
}

void WriteFileSafely(const std::string& path, const std::function<void(ByteSink&)>& produce) {
  if (path.empty()) FailWrite(path, ENOENT);
  const int heldFd = DescriptorNamedBy(path);
  if (heldFd >= 0 && fcntl(heldFd, F_GETFD) != -1) {
    WriteInPlace(heldFd, path, produce);
    return;
  }

  const std::string end = FollowLinks(path);
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) {
    if (errno != ENOENT) FailWrite(path, errno);
    ReplaceRegularFile(path, end, nullptr, produce);  // missing, or a dangling link's target
    return;
  }
  if (S_ISDIR(st.st_mode)) RefuseWrite(path, KindReason(st.st_mode));
  if (!S_ISREG(st.st_mode)) {
    // Devices, pipes and sockets are written to, never replaced. A pipe waits for its reader.
    const int fd = open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) FailWrite(path, errno);
    try {
      WriteInPlace(fd, path, produce);
    } catch (...) {
      close(fd);
      throw;
    }
    if (close(fd) != 0 && errno != EINTR) FailWrite(path, errno);
    return;
  }
  if (IsReadOnly(path, st)) RefuseWrite(path, "the file is read-only");
  ReplaceRegularFile(path, end, &st, produce);
}

void WriteFileSafely(const std::string& path, std::string_view bytes) {
  WriteFileSafely(path, [bytes](ByteSink& sink) { sink.write(bytes); });
}

void WriteToDescriptor(int fd, const std::string& name,
                       const std::function<void(ByteSink&)>& produce) {
  WriteInPlace(fd, name, produce);
}

RegularFile::RegularFile(const std::string& path, std::string leadText)
    : path_(path), lead_(std::move(leadText)) {
  const std::string& lead = lead_;
  struct stat st {};
  // Looked at before opening: opening a device can already act on it.
  if (stat(path.c_str(), &st) != 0) Fail(lead, path, std::strerror(errno));
  if (!S_ISREG(st.st_mode)) Fail(lead, path, KindReason(st.st_mode));
  fd_ = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd_ < 0) Fail(lead, path, std::strerror(errno));
  if (fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
    const std::string reason = KindReason(st.st_mode);
    close(fd_);
    fd_ = -1;
    Fail(lead, path, reason);
  }
  size_ = static_cast<long long>(st.st_size);
}

RegularFile::~RegularFile() {
  if (fd_ >= 0) close(fd_);
}

std::string RegularFile::head(size_t count) {
  std::string out(count, '\0');
  size_t got = 0;
  while (got < count) {
    const ssize_t n = pread(fd_, out.data() + got, count - got, static_cast<off_t>(got));
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail(lead_, path_, std::strerror(errno));
    }
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  out.resize(got);
  return out;
}

long RegularFile::readSome(long long offset, void* buffer, size_t count) noexcept {
  for (;;) {
    const ssize_t n = pread(fd_, buffer, count, static_cast<off_t>(offset));
    if (n >= 0 || errno != EINTR) return static_cast<long>(n);
  }
}

std::string RegularFile::readAll(long long maxBytes) {
  auto tooLarge = [&](long long size) {
    Fail(lead_, path_,
         "the file has " + std::to_string(size) + " bytes, more than the limit of " +
             std::to_string(maxBytes),
         static_cast<unsigned long long>(maxBytes));
  };
  if (size_ > maxBytes) tooLarge(size_);
  std::string out;
  out.reserve(static_cast<size_t>(size_));
  char buf[65536];
  for (off_t offset = 0;;) {
    const ssize_t n = pread(fd_, buf, sizeof buf, offset);
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail(lead_, path_, std::strerror(errno));
    }
    if (n == 0) break;
    offset += n;
    if (offset > maxBytes) tooLarge(offset);
    out.append(buf, static_cast<size_t>(n));
  }
  return out;
}

std::string ReadWholeFile(const std::string& path, long long maxBytes) {
  return RegularFile(path).readAll(maxBytes);
}

std::optional<std::pair<dev_t, ino_t>> FileIdentity(const std::string& path) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) return std::nullopt;
  return std::make_pair(st.st_dev, st.st_ino);
}

DeferredFolderSync::DeferredFolderSync() {
  const std::lock_guard<std::mutex> lock(deferredMutex);
  ++deferring;
}

DeferredFolderSync::~DeferredFolderSync() {
  std::set<std::string> folders;
  {
    const std::lock_guard<std::mutex> lock(deferredMutex);
    if (--deferring > 0) return;
    folders.swap(deferredFolders);
  }
  for (const std::string& folder : folders) SyncNow(folder);
}

}  // namespace tessitype
