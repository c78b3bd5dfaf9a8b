#pragma once
// Whole-file reads and writes. Writes never leave a half-written file: the bytes go to a
// temporary file beside the target, which is then renamed over it.

#include <string>
#include <string_view>

namespace tessitype {

// Writes `bytes` to `path` atomically. Throws Error("Cannot write \"path\": reason") when
// the file cannot be written; an earlier file of that name is then left as it was.
void WriteFileAtomically(const std::string& path, std::string_view bytes);

// Writes all of `bytes` to an open file descriptor, going on after interrupted or partial
// writes. Returns 0, or the errno of the write that failed.
int WriteAll(int fd, std::string_view bytes);

// Reads the whole file. Throws Error("Cannot read \"path\": reason") on failure.
std::string ReadWholeFile(const std::string& path);

}  // namespace tessitype
