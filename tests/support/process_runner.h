#pragma once
// Runs one of the project's programs as a user would (no shell) and keeps what it said.

#include <string>
#include <vector>

namespace tessitype::test {

struct RunResult {
  int exitCode = -1;  // 128 + the signal when a signal ended it
  std::string out;    // standard output, bytes (empty when it went to a file)
  std::string err;    // standard error
};

// Runs `exe` with `args`. Standard output goes to `stdoutPath` when one is given, else it is
// caught in `out`; standard input comes from `stdinPath` when one is given, else it is the
// caller's. Throws std::runtime_error when the program cannot be started.
RunResult RunProgram(const std::string& exe, const std::vector<std::string>& args,
                     const std::string& stdoutPath = "", const std::string& stdinPath = "");

}  // namespace tessitype::test
