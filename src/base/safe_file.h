#pragma once
// Every file the program reads or writes goes through here, so that no write harms what it
// lands on and no read waits on a pipe or swallows a device.
//
// Writes: every link on the way to the file (in any part of its path) is followed only when it
// belongs to this user or to root. A missing file is written through a temporary file in its
// folder, unnamed where the file system allows (so that a kill leaves nothing) and otherwise a
// hidden named one that SIGINT, SIGTERM and SIGHUP remove; the umask applies to it. A regular
// file is replaced the same way (synced first, so that a crash leaves the old file or the new
// one) when the replacement keeps its owner, group, mode, attributes and links and the folder
// lets us rename; otherwise it is written in place, after its new bytes are complete and their
// room on the disk is reserved. A read-only file is refused; a device, pipe, socket or
// /dev/stdout is written in place and never replaced (a named pipe without a reader is
// refused, never waited for); a link stays a link. Reads: regular files only, size checked
// first.

#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "base/error.h"
#include "base/export.h"

TESSITYPE_EXPORT_BEGIN
namespace tessitype {

// While one lives, WriteFileSafely leaves the sync of each folder it renames a replacing file
// into (which makes the rename durable) to the end of the last one: a batch of files into one
// folder syncs it once. The files' own contents are synced as always.
class DeferredFolderSync {
 public:
  DeferredFolderSync();
  ~DeferredFolderSync();
  DeferredFolderSync(const DeferredFolderSync&) = delete;
  DeferredFolderSync& operator=(const DeferredFolderSync&) = delete;
};

// Receives a file's bytes in order, buffered. write() throws Error naming the file when the
// bytes cannot be written (a full disk, a closed pipe).
class ByteSink {
 public:
  virtual ~ByteSink() = default;
  virtual void write(const void* data, size_t size) = 0;
  void write(std::string_view bytes) { write(bytes.data(), bytes.size()); }
};

// A sink that keeps what it is given, for a document wanted in memory.
class StringSink : public ByteSink {
 public:
  using ByteSink::write;
  void write(const void* data, size_t size) override {
    bytes.append(static_cast<const char*>(data), size);
  }
  std::string bytes;
};

// Writes what `produce` hands its sink to `path`, as the header describes. Throws
// Error("Cannot write \"path\": reason"): the file is read-only, a folder, reached through a
// link that belongs to another user, a named pipe no program is reading, or cannot be written.
// When `produce` throws, its exception passes on; a regular file is then left as it was and no
// temporary file remains (a device or pipe may have received part of the bytes).
void WriteFileSafely(const std::string& path, const std::function<void(ByteSink&)>& produce);
void WriteFileSafely(const std::string& path, std::string_view bytes);

// Writes through a sink to an open descriptor (standard output); `name` is used in messages
// ("Cannot write to standard output: reason" when name is "standard output").
void WriteToDescriptor(int fd, const std::string& name,
                       const std::function<void(ByteSink&)>& produce);

// Throws Error("Cannot write \"name\": reason"), or "Cannot write to standard output: reason"
// when `name` is "standard output": the wording of every write failure.
[[noreturn]] void RefuseWrite(const std::string& name, const ErrorCause& reason);

// Flushes the C library's standard output and closes descriptor 1, where some file systems
// report a failed write only. Throws Error("Cannot write to standard output: reason"). A
// descriptor that was never open is no failure.
void CloseStandardOutput();

// For tests of file systems without unnamed temporary files: while on, every write goes
// through a named temporary file.
void UseNamedTemporaryFilesOnly(bool on);

// Writes all of `bytes` to an open file descriptor, going on after interrupted or partial
// writes. Returns 0, or the errno of the write that failed.
int WriteAll(int fd, std::string_view bytes);

// Why `path` cannot be written in place of what it names, or "" when it can: "the file is
// read-only" (no write permission for this user, or the owner's write bit off, so that root is
// refused too), "it is a folder", a link on the way that belongs to another user, a folder on
// the way that is missing. A missing file can be written.
std::string WriteRefusal(const std::string& path);

// A regular file open for reading. The constructor looks at what `path` names before
// opening it (a pipe or a device is never opened) and refuses anything but a regular file:
// Error::AboutFile(kind, path, reason), the reason being the system's ("No such file or
// directory"), "it is a folder" or "it is not a regular file (a named pipe)" and the like.
// Later failures are of the same kind.
class RegularFile {
 public:
  explicit RegularFile(const std::string& path, ErrorKind kind = ErrorKind::kReadFile);
  ~RegularFile();
  RegularFile(const RegularFile&) = delete;
  RegularFile& operator=(const RegularFile&) = delete;

  const std::string& path() const { return path_; }
  long long size() const { return size_; }  // in bytes, as the file system reports it

  // Up to `count` bytes from the start of the file (fewer when it is shorter).
  std::string head(size_t count);
  // Up to `count` bytes from `offset` into `buffer`: how many, 0 at the end, -1 on an error
  // (errno tells). Throws nothing, for readers called from C libraries.
  long readSome(long long offset, void* buffer, size_t count) noexcept;
  // The whole file. Throws Error when it has more than `maxBytes` bytes (checked before
  // reading, and again while reading in case it grows) or cannot be read.
  std::string readAll(long long maxBytes);

 private:
  std::string path_;
  ErrorKind kind_;
  int fd_ = -1;
  long long size_ = 0;
};

// Largest file ReadWholeFile reads unless told otherwise: 1 GiB.
constexpr long long kMaxReadBytes = 1LL << 30;

// RegularFile(path).readAll(maxBytes).
std::string ReadWholeFile(const std::string& path, long long maxBytes = kMaxReadBytes);

// The device and inode of the file `path` names (links followed), or nullopt when it names
// none: two names with the same identity are the same file.
std::optional<std::pair<dev_t, ino_t>> FileIdentity(const std::string& path);

}  // namespace tessitype
TESSITYPE_EXPORT_END
