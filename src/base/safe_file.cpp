#include "base/safe_file.h"

#include <fcntl.h>
#include <linux/falloc.h>
#include <linux/magic.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "base/error.h"

namespace tessitype {
namespace {

[[noreturn]] void Fail(ErrorKind kind, const std::string& path, const ErrorCause& reason,
                       std::optional<unsigned long long> limit = std::nullopt) {
  throw Error::AboutFile(kind, path, reason, limit);
}

[[noreturn]] void FailWrite(const std::string& path, int err) {
  RefuseWrite(path, ErrorCause::OfErrno(err));
}

ErrorCause Known(ErrorReason reason) {
  return ErrorCause(reason, {});
}

ErrorCause KindReason(mode_t mode) {
  if (S_ISDIR(mode)) return Known(ErrorReason::kFolder);
  if (S_ISFIFO(mode)) return Known(ErrorReason::kNamedPipe);
  if (S_ISCHR(mode) || S_ISBLK(mode)) return Known(ErrorReason::kDevice);
  if (S_ISSOCK(mode)) return Known(ErrorReason::kSocket);
  return Known(ErrorReason::kNotRegularFile);
}

class Fd {
 public:
  Fd() = default;
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() { reset(); }
  Fd(Fd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Fd& operator=(Fd&& other) noexcept {
    if (this != &other) {
      reset();
      fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
  }
  int get() const { return fd_; }
  explicit operator bool() const { return fd_ >= 0; }
  int release() { return std::exchange(fd_, -1); }
  void reset() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
  }

 private:
  int fd_ = -1;
};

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

void WriteInPlace(int fd, const std::string& path, const std::function<void(ByteSink&)>& produce) {
  FdSink sink(fd, path);
  produce(sink);
  sink.flush();
}

// Where a write lands: the folder, open by path only, and the name in it, which is no link.
struct Landing {
  Fd folder;
  std::string name;
  // A /proc link to an object without a path (a pipe, a socket), which only the kernel can
  // open: `name` is that link.
  bool kernelLink = false;
};

Fd OpenFolder(int at, const char* name) {
  return Fd(openat(at, name, O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
}

bool OnProc(int folder) {
  struct statfs fs {};
  return fstatfs(folder, &fs) == 0 && fs.f_type == PROC_SUPER_MAGIC;
}

// Walks `path` one part at a time as the kernel would, each folder opened without following
// a link, so that a link is followed only after its owner was looked at: this user's and
// root's links are followed, anyone else's refused (one planted in a shared folder, or in a
// folder on the way, would otherwise send the write anywhere its planter likes).
Landing Resolve(const std::string& path) {
  std::vector<std::string> pending;  // the parts still to walk, the next one last
  bool folderNamed = false;          // the last part was written with a slash after it
  auto push = [&](const std::string& text) {
    if (pending.empty() && text.size() > 1 && text.back() == '/') folderNamed = true;
    std::vector<std::string> parts;
    for (size_t at = 0; at < text.size();) {
      const size_t slash = std::min(text.find('/', at), text.size());
      if (slash > at) parts.push_back(text.substr(at, slash - at));
      at = slash + 1;
    }
    pending.insert(pending.end(), parts.rbegin(), parts.rend());
  };
  // The folder walked so far as text, for messages.
  std::string walked;
  auto joined = [&](const std::string& part) {
    return walked.empty() ? part : walked == "/" ? "/" + part : walked + "/" + part;
  };

  Landing at;
  at.folder = OpenFolder(AT_FDCWD, path[0] == '/' ? "/" : ".");
  if (!at.folder) FailWrite(path, errno);
  if (path[0] == '/') walked = "/";
  push(path);
  const uid_t me = geteuid();
  for (int hops = 0;;) {
    if (pending.empty()) RefuseWrite(path, Known(ErrorReason::kFolder));
    const std::string part = std::move(pending.back());
    pending.pop_back();
    const bool last = pending.empty() && !folderNamed;
    if (part == "." || part == "..") {
      if (part == "..") {
        Fd up = OpenFolder(at.folder.get(), "..");
        if (!up) FailWrite(path, errno);
        at.folder = std::move(up);
        const size_t slash = walked.rfind('/');
        if (walked.empty() || walked.compare(slash == std::string::npos ? 0 : slash + 1,
                                             std::string::npos, "..") == 0)
          walked = joined("..");
        else if (walked != "/")
          walked = slash == std::string::npos ? "" : slash == 0 ? "/" : walked.substr(0, slash);
      }
      continue;
    }
    struct stat st {};
    if (fstatat(at.folder.get(), part.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
      if (errno == ENOENT && last) {
        at.name = part;
        return at;
      }
      FailWrite(path, errno);
    }
    if (S_ISLNK(st.st_mode)) {
      const std::string link = joined(part);
      if (st.st_uid != me && st.st_uid != 0)
        RefuseWrite(path, link == path ? Known(ErrorReason::kForeignLink)
                                       : ErrorCause(ErrorReason::kForeignLinkOnTheWay, {link}));
      if (++hops > 40) FailWrite(path, ELOOP);
      std::vector<char> buffer(static_cast<size_t>(PATH_MAX) + 1);
      const ssize_t n = readlinkat(at.folder.get(), part.c_str(), buffer.data(), buffer.size() - 1);
      if (n < 0) FailWrite(path, errno);
      const std::string target(buffer.data(), static_cast<size_t>(n));
      if (target.empty()) FailWrite(path, ENOENT);
      if (target[0] != '/' && target.find(':') != std::string::npos && OnProc(at.folder.get())) {
        // "pipe:[123]", "socket:[45]": a descriptor's object, with no path to walk.
        if (!last) FailWrite(path, ENOTDIR);
        at.name = part;
        at.kernelLink = true;
        return at;
      }
      if (target[0] == '/') {
        at.folder = OpenFolder(AT_FDCWD, "/");
        if (!at.folder) FailWrite(path, errno);
        walked = "/";
      }
      push(target);
      continue;
    }
    if (last) {
      at.name = part;
      return at;
    }
    Fd next = OpenFolder(at.folder.get(), part.c_str());
    if (!next) FailWrite(path, errno);
    at.folder = std::move(next);
    walked = joined(part);
  }
}

// Temporary files that have a name now, for the signal handler to remove: a fixed table,
// since a handler may neither allocate nor lock.
struct PendingName {
  std::atomic<int> state{0};  // 0 free, 1 being filled in, 2 to be removed on a signal
  int folder = -1;
  char name[16] = {};
};
PendingName pendingNames[256];
constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP};
struct sigaction previousActions[3];

void OnEndingSignal(int signal, siginfo_t* info, void* context) {
  const int savedErrno = errno;
  for (PendingName& p : pendingNames)
    if (p.state.load(std::memory_order_acquire) == 2) unlinkat(p.folder, p.name, 0);
  size_t i = 0;
  while (kEndingSignals[i] != signal) ++i;
  const struct sigaction& previous = previousActions[i];
  if (previous.sa_flags & SA_SIGINFO) {
    previous.sa_sigaction(signal, info, context);
  } else if (previous.sa_handler == SIG_DFL) {
    // The default action after all: pending while this handler runs, it ends the process
    // as the signal would have.
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    sigaction(signal, &fallback, nullptr);
    raise(signal);
  } else if (previous.sa_handler != SIG_IGN) {
    previous.sa_handler(signal);
  }
  errno = savedErrno;
}

void InstallEndingSignalHandlers() {
  static std::once_flag once;
  std::call_once(once, [] {
    for (size_t i = 0; i < std::size(kEndingSignals); ++i) {
      struct sigaction current {};
      if (sigaction(kEndingSignals[i], nullptr, &current) != 0) continue;
      // An ignored signal ends nothing, and stays ignored (nohup).
      if (!(current.sa_flags & SA_SIGINFO) && current.sa_handler == SIG_IGN) continue;
      previousActions[i] = current;
      struct sigaction ours {};
      ours.sa_sigaction = OnEndingSignal;
      ours.sa_flags = SA_SIGINFO | SA_RESTART;
      sigemptyset(&ours.sa_mask);
      sigaction(kEndingSignals[i], &ours, nullptr);
    }
  });
}

// Holds a name in the table while it lives. With the table full the name goes unrecorded:
// only a signal during its life leaves it behind.
class PendingNameEntry {
 public:
  PendingNameEntry(int folder, const std::string& name) {
    InstallEndingSignalHandlers();
    for (PendingName& p : pendingNames) {
      int expected = 0;
      if (!p.state.compare_exchange_strong(expected, 1, std::memory_order_acquire)) continue;
      p.folder = folder;
      std::snprintf(p.name, sizeof p.name, "%s", name.c_str());
      p.state.store(2, std::memory_order_release);
      slot_ = &p;
      return;
    }
  }
  ~PendingNameEntry() {
    if (slot_) slot_->state.store(0, std::memory_order_release);
  }
  PendingNameEntry(const PendingNameEntry&) = delete;
  PendingNameEntry& operator=(const PendingNameEntry&) = delete;

 private:
  PendingName* slot_ = nullptr;
};

// A hidden name, short so that any folder that takes a name takes it.
std::string TemporaryName() {
  static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  static std::atomic<unsigned long long> counter{0};
  unsigned char random[6];
  if (getrandom(random, sizeof random, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof random)) {
    const unsigned long long v =
        static_cast<unsigned long long>(getpid()) * 2654435761u ^ (++counter * 40503u);
    std::memcpy(random, &v, sizeof random);
  }
  std::string name = ".tt-";
  for (unsigned char r : random) name += kLetters[r % (sizeof kLetters - 1)];
  return name;
}

std::atomic<bool> namedTemporariesOnly{false};

// A file beside the target that takes its bytes first: unnamed where the file system allows,
// so that nothing outlives the process; otherwise named, and removed on an ending signal.
struct Temporary {
  int folder = -1;
  Fd fd;
  std::string name;  // "" while unnamed
  std::unique_ptr<PendingNameEntry> pending;
  int error = 0;  // why there is no descriptor

  Temporary() = default;
  Temporary(Temporary&& other) noexcept
      : folder(other.folder),
        fd(std::move(other.fd)),
        name(std::exchange(other.name, "")),
        pending(std::move(other.pending)),
        error(other.error) {}
  Temporary& operator=(Temporary&& other) noexcept {
    removeName();
    folder = other.folder;
    fd = std::move(other.fd);
    name = std::exchange(other.name, "");
    pending = std::move(other.pending);
    error = other.error;
    return *this;
  }
  ~Temporary() { removeName(); }
  void removeName() {
    if (!name.empty()) unlinkat(folder, name.c_str(), 0);
    name.clear();
    pending.reset();
  }
};

// Opens a temporary file in `folder` for reading and writing, with `mode` under the umask.
Temporary CreateTemporary(int folder, mode_t mode) {
  Temporary t;
  t.folder = folder;
  if (!namedTemporariesOnly) {
    t.fd = Fd(openat(folder, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, mode));
    if (t.fd) return t;
    t.error = errno;
    // The ways file systems and kernels without unnamed files say so.
    if (t.error != EOPNOTSUPP && t.error != EISDIR && t.error != EINVAL) return t;
  }
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string name = TemporaryName();
    auto pending = std::make_unique<PendingNameEntry>(folder, name);
    t.fd =
        Fd(openat(folder, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode));
    if (t.fd) {
      t.name = name;
      t.pending = std::move(pending);
      t.error = 0;
      return t;
    }
    t.error = errno;
    if (t.error != EEXIST) return t;
  }
  return t;
}

// Bytes kept in memory (swappable) until they are copied over a file written in place.
Temporary Staging(const std::string& path) {
  Temporary t;
  t.fd = Fd(memfd_create("tessitype-staging", MFD_CLOEXEC));
  if (!t.fd) FailWrite(path, errno);
  return t;
}

int LinkUnnamed(int fd, int folder, const std::string& name) {
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  if (linkat(AT_FDCWD, self.c_str(), folder, name.c_str(), AT_SYMLINK_FOLLOW) == 0) return 0;
  if (errno != ENOENT) return errno;
  // Without /proc: by the descriptor itself, which needs CAP_DAC_READ_SEARCH.
  return linkat(fd, "", folder, name.c_str(), AT_EMPTY_PATH) == 0 ? 0 : errno;
}

// Puts the finished temporary file at `target` in its folder, in place of what is there.
// Returns 0 or the errno of the failure; the temporary file is then still there.
int PlaceTemporary(Temporary& t, const std::string& target, bool replacing) {
  if (t.name.empty()) {
    if (!replacing) {
      const int err = LinkUnnamed(t.fd.get(), t.folder, target);
      if (err != EEXIST) return err;  // else made meanwhile, and replaced below
    }
    // Named just for the moment between the link and the rename.
    for (int attempt = 0;; ++attempt) {
      const std::string name = TemporaryName();
      auto pending = std::make_unique<PendingNameEntry>(t.folder, name);
      const int err = LinkUnnamed(t.fd.get(), t.folder, name);
      if (err == 0) {
        t.name = name;
        t.pending = std::move(pending);
        break;
      }
      if (err != EEXIST || attempt == 100) return err;
    }
  }
  if (renameat(t.folder, t.name.c_str(), t.folder, target.c_str()) != 0) return errno;
  t.name.clear();
  t.pending.reset();
  return 0;
}

using Attributes = std::map<std::string, std::string>;

// A file's extended attributes through `list` and `get` (listxattr and getxattr on one file).
// nullopt when they cannot be read.
template <class List, class Get>
std::optional<Attributes> ReadAttributes(List list, Get get) {
  std::vector<char> names;
  for (;;) {
    const ssize_t size = list(nullptr, 0);
    if (size < 0) return errno == ENOTSUP ? std::optional<Attributes>(Attributes()) : std::nullopt;
    names.resize(static_cast<size_t>(size) + 1);
    const ssize_t n = list(names.data(), names.size());
    if (n >= 0) {
      names.resize(static_cast<size_t>(n));
      break;
    }
    if (errno != ERANGE) return std::nullopt;  // else grown meanwhile
  }
  Attributes out;
  for (size_t at = 0; at < names.size();) {
    const std::string name(names.data() + at);
    at += name.size() + 1;
    for (;;) {
      const ssize_t size = get(name.c_str(), nullptr, 0);
      if (size < 0 && errno == ENODATA) break;  // removed meanwhile
      if (size < 0) return std::nullopt;
      std::string value(static_cast<size_t>(size) + 1, '\0');
      const ssize_t n = get(name.c_str(), value.data(), value.size());
      if (n >= 0) {
        value.resize(static_cast<size_t>(n));
        out[name] = value;
        break;
      }
      if (errno != ERANGE) return std::nullopt;
    }
  }
  return out;
}

// Gives the file open as `fd` the extended attributes (access lists, security labels) of
// `name` in `folder`, and no others. False when they cannot all be read or set.
bool CopyAttributes(int folder, const std::string& name, int fd) {
  // Named through /proc, a descriptor that needs no read permission on the file.
  const Fd old(openat(folder, name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
  if (!old) return false;
  const std::string self = "/proc/self/fd/" + std::to_string(old.get());
  std::optional<Attributes> wanted = ReadAttributes(
      [&](char* b, size_t n) { return listxattr(self.c_str(), b, n); },
      [&](const char* a, void* b, size_t n) { return getxattr(self.c_str(), a, b, n); });
  if (!wanted) {
    const Fd readable(
        openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!readable) return false;
    wanted = ReadAttributes(
        [&](char* b, size_t n) { return flistxattr(readable.get(), b, n); },
        [&](const char* a, void* b, size_t n) { return fgetxattr(readable.get(), a, b, n); });
    if (!wanted) return false;
  }
  const std::optional<Attributes> has =
      ReadAttributes([&](char* b, size_t n) { return flistxattr(fd, b, n); },
                     [&](const char* a, void* b, size_t n) { return fgetxattr(fd, a, b, n); });
  if (!has) return false;
  for (const auto& [key, value] : *has)
    if (!wanted->count(key) && fremovexattr(fd, key.c_str()) != 0) return false;
  for (const auto& [key, value] : *wanted) {
    const auto there = has->find(key);
    if (there != has->end() && there->second == value) continue;
    if (fsetxattr(fd, key.c_str(), value.data(), value.size(), 0) != 0) return false;
  }
  return true;
}

// Gives the temporary file open as `fd` the owner, group, attributes and mode of the file
// it is to replace. False when one of them cannot be kept (a user who does not own the file,
// a group the user is not in).
bool TakeOverIdentity(int fd, const struct stat& old, int folder, const std::string& name) {
  struct stat now {};
  if (fstat(fd, &now) != 0) return false;
  if ((now.st_uid != old.st_uid || now.st_gid != old.st_gid) &&
      fchown(fd, old.st_uid, old.st_gid) != 0)
    return false;
  if (!CopyAttributes(folder, name, fd)) return false;
  // After the owner, whose change clears the set-id bits.
  if (fchmod(fd, old.st_mode & 07777) != 0 || fstat(fd, &now) != 0) return false;
  return now.st_uid == old.st_uid && now.st_gid == old.st_gid &&
         (now.st_mode & 07777) == (old.st_mode & 07777);
}

// Whether the folder lets this user put a new file in place of `old`: writable, and when it
// is sticky, the file or the folder is the user's.
bool FolderTakesReplacement(int folder, const struct stat& old) {
  if (faccessat(folder, ".", W_OK | X_OK, 0) != 0) return false;
  struct stat dir {};
  if (fstat(folder, &dir) != 0) return false;
  const uid_t me = geteuid();
  return !(dir.st_mode & S_ISVTX) || me == 0 || old.st_uid == me || dir.st_uid == me;
}

bool IsReadOnly(const Landing& at, const struct stat& st) {
  // The owner's write bit works as the read-only attribute does elsewhere, so root obeys it.
  return (st.st_mode & S_IWUSR) == 0 || faccessat(at.folder.get(), at.name.c_str(), W_OK, 0) != 0;
}

// The folders whose sync a DeferredFolderSync holds back, open, and how many of those live.
std::mutex deferredMutex;
int deferring = 0;
std::map<std::pair<dev_t, ino_t>, int> deferredFolders;

// Makes a rename in `folder` durable, now or when the last DeferredFolderSync ends.
void SyncFolder(int folder) {
  Fd dir(openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!dir) return;
  {
    const std::lock_guard<std::mutex> lock(deferredMutex);
    struct stat st {};
    if (deferring > 0 && fstat(dir.get(), &st) == 0) {
      if (deferredFolders.emplace(std::make_pair(st.st_dev, st.st_ino), dir.get()).second)
        dir.release();
      return;
    }
  }
  fsync(dir.get());
}

Fd OpenForWriting(const Landing& at, const std::string& path) {
  // Never waiting: a named pipe without a reader is reported, not waited for.
  Fd fd(openat(at.folder.get(), at.name.c_str(),
               O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC | (at.kernelLink ? 0 : O_NOFOLLOW)));
  if (fd) return fd;
  const int err = errno;
  struct stat st {};
  if (err == ENXIO && fstatat(at.folder.get(), at.name.c_str(), &st, 0) == 0) {
    if (S_ISFIFO(st.st_mode)) RefuseWrite(path, Known(ErrorReason::kNoPipeReader));
    if (S_ISSOCK(st.st_mode)) RefuseWrite(path, KindReason(st.st_mode));
  }
  FailWrite(path, err);
}

// Writes the bytes of `staged` over the regular file open as `target`: their room reserved
// first, so that a full disk leaves the file as it was; then the bytes, the rest cut off,
// synced.
void OverwriteWith(Fd target, int staged, const std::string& path) {
  struct stat st {};
  if (fstat(staged, &st) != 0) FailWrite(path, errno);
  const off_t size = st.st_size;
  if (size > 0 && fallocate(target.get(), FALLOC_FL_KEEP_SIZE, 0, size) != 0 &&
      (errno == ENOSPC || errno == EDQUOT))
    FailWrite(path, errno);
  std::vector<char> buffer(static_cast<size_t>(std::min<off_t>(size, 1 << 20)));
  for (off_t at = 0; at < size;) {
    const ssize_t n = pread(
        staged, buffer.data(),
        static_cast<size_t>(std::min<off_t>(static_cast<off_t>(buffer.size()), size - at)), at);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) FailWrite(path, n < 0 ? errno : EIO);
    for (ssize_t done = 0; done < n;) {
      const ssize_t w =
          pwrite(target.get(), buffer.data() + done, static_cast<size_t>(n - done), at + done);
      if (w < 0 && errno == EINTR) continue;
      if (w < 0) FailWrite(path, errno);
      done += w;
    }
    at += n;
  }
  if (ftruncate(target.get(), size) != 0 || fsync(target.get()) != 0) FailWrite(path, errno);
  if (close(target.release()) != 0 && errno != EINTR) FailWrite(path, errno);
}

void WriteNewFile(const Landing& at, const std::string& path,
                  const std::function<void(ByteSink&)>& produce) {
  // The umask applies to the mode given here, as for any new file.
  Temporary temp = CreateTemporary(at.folder.get(), 0666);
  if (!temp.fd) FailWrite(path, temp.error);
  WriteInPlace(temp.fd.get(), path, produce);
  // A new file replaces nothing and is left to the system's write-back, as any program's:
  // syncing each one would cost a batch more than its conversions. Some file systems report
  // a failed write when the file is closed.
  if (!temp.name.empty() && close(temp.fd.release()) != 0 && errno != EINTR) FailWrite(path, errno);
  if (const int err = PlaceTemporary(temp, at.name, false)) FailWrite(path, err);
}

void WriteRegularFile(const Landing& at, const struct stat& old, const std::string& path,
                      const std::function<void(ByteSink&)>& produce) {
  const int folder = at.folder.get();
  Temporary temp;
  Fd target;
  // Another name linked to the file would be split from it by a rename.
  if (!at.kernelLink && old.st_nlink == 1 && FolderTakesReplacement(folder, old))
    temp = CreateTemporary(folder, 0600);
  if (!temp.fd) {
    // Written in place; opened first, so that a refusal comes before the work.
    target = OpenForWriting(at, path);
    temp = Staging(path);
  }
  WriteInPlace(temp.fd.get(), path, produce);
  if (!target) {
    if (TakeOverIdentity(temp.fd.get(), old, folder, at.name)) {
      // On the disk before the rename, so that a crash leaves the old file or the new one.
      if (fsync(temp.fd.get()) != 0) FailWrite(path, errno);
      const int err = PlaceTemporary(temp, at.name, true);
      if (err == 0) {
        SyncFolder(folder);
        return;
      }
      // Refused by a sticky folder or a security module, or a file mounted over: written in
      // place after all.
      if (err != EPERM && err != EACCES && err != EBUSY && err != EXDEV) FailWrite(path, err);
    }
    target = OpenForWriting(at, path);
  }
  struct stat now {};
  if (fstat(target.get(), &now) != 0) FailWrite(path, errno);
  if (!S_ISREG(now.st_mode)) RefuseWrite(path, Known(ErrorReason::kReplacedWhileWritten));
  OverwriteWith(std::move(target), temp.fd.get(), path);
}

void WriteSpecialFile(const Landing& at, const std::string& path,
                      const std::function<void(ByteSink&)>& produce) {
  Fd fd = OpenForWriting(at, path);
  struct stat st {};
  if (fstat(fd.get(), &st) != 0) FailWrite(path, errno);
  if (S_ISREG(st.st_mode)) {
    // A regular file after all (behind a /proc link, or put there meanwhile): it gets its
    // bytes whole.
    Temporary staged = Staging(path);
    WriteInPlace(staged.fd.get(), path, produce);
    OverwriteWith(std::move(fd), staged.fd.get(), path);
    return;
  }
  const int flags = fcntl(fd.get(), F_GETFL);
  if (flags < 0 || fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK) != 0) FailWrite(path, errno);
  WriteInPlace(fd.get(), path, produce);
  if (close(fd.release()) != 0 && errno != EINTR) FailWrite(path, errno);
}

}  // namespace

void RefuseWrite(const std::string& name, const ErrorCause& reason) {
  if (name == "standard output") throw Error("Cannot write to standard output: " + reason.text);
  throw Error::AboutFile(ErrorKind::kWriteFile, name, reason);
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
  if (path.empty()) return "";
  const int heldFd = DescriptorNamedBy(path);
  if (heldFd >= 0 && fcntl(heldFd, F_GETFD) != -1) return "";
  try {
    const Landing at = Resolve(path);
    struct stat st {};
    if (fstatat(at.folder.get(), at.name.c_str(), &st, at.kernelLink ? 0 : AT_SYMLINK_NOFOLLOW) !=
        0)
      return "";
    if (S_ISDIR(st.st_mode)) return Known(ErrorReason::kFolder).text;
    if (S_ISREG(st.st_mode) && IsReadOnly(at, st)) return Known(ErrorReason::kReadOnlyFile).text;
    return "";
  } catch (const Error& e) {
    return e.reason();
  }
}

void WriteFileSafely(const std::string& path, const std::function<void(ByteSink&)>& produce) {
  if (path.empty()) FailWrite(path, ENOENT);
  const int heldFd = DescriptorNamedBy(path);
  if (heldFd >= 0 && fcntl(heldFd, F_GETFD) != -1) {
    WriteInPlace(heldFd, path, produce);
    return;
  }
  const Landing at = Resolve(path);
  struct stat st {};
  if (fstatat(at.folder.get(), at.name.c_str(), &st, at.kernelLink ? 0 : AT_SYMLINK_NOFOLLOW) !=
      0) {
    if (errno != ENOENT || at.kernelLink) FailWrite(path, errno);
    WriteNewFile(at, path, produce);  // missing, or a dangling link's target
    return;
  }
  if (S_ISDIR(st.st_mode)) RefuseWrite(path, KindReason(st.st_mode));
  // Devices, pipes and sockets are written to, never replaced.
  if (!S_ISREG(st.st_mode)) return WriteSpecialFile(at, path, produce);
  if (IsReadOnly(at, st)) RefuseWrite(path, Known(ErrorReason::kReadOnlyFile));
  WriteRegularFile(at, st, path, produce);
}

void WriteFileSafely(const std::string& path, std::string_view bytes) {
  WriteFileSafely(path, [bytes](ByteSink& sink) { sink.write(bytes); });
}

void WriteToDescriptor(int fd, const std::string& name,
                       const std::function<void(ByteSink&)>& produce) {
  WriteInPlace(fd, name, produce);
}

void CloseStandardOutput() {
  errno = 0;
  if (std::fflush(stdout) != 0 || std::ferror(stdout))
    RefuseWrite("standard output", std::strerror(errno ? errno : EIO));
  if (close(STDOUT_FILENO) != 0 && errno != EBADF && errno != EINTR)
    RefuseWrite("standard output", std::strerror(errno));
}

void UseNamedTemporaryFilesOnly(bool on) {
  namedTemporariesOnly = on;
}

RegularFile::RegularFile(const std::string& path, ErrorKind kind) : path_(path), kind_(kind) {
  const ErrorKind lead = kind_;
  struct stat st {};
  // Looked at before opening: opening a device can already act on it.
  if (stat(path.c_str(), &st) != 0) Fail(lead, path, ErrorCause::OfErrno(errno));
  if (!S_ISREG(st.st_mode)) Fail(lead, path, KindReason(st.st_mode));
  fd_ = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd_ < 0) Fail(lead, path, ErrorCause::OfErrno(errno));
  if (fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
    const ErrorCause reason = KindReason(st.st_mode);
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
      Fail(kind_, path_, ErrorCause::OfErrno(errno));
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
    Fail(kind_, path_,
         {ErrorReason::kFileTooLarge, {std::to_string(size), std::to_string(maxBytes)}},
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
      Fail(kind_, path_, ErrorCause::OfErrno(errno));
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
  std::map<std::pair<dev_t, ino_t>, int> folders;
  {
    const std::lock_guard<std::mutex> lock(deferredMutex);
    if (--deferring > 0) return;
    folders.swap(deferredFolders);
  }
  for (const auto& [identity, fd] : folders) {
    fsync(fd);
    close(fd);
  }
}

}  // namespace tessitype
