#pragma once
// Runs tessitype-convert from the build folder, as a user would, and keeps what it said.

#include <string>
#include <vector>

#include "support/process_runner.h"

namespace tessitype::test {

RunResult RunConvert(const std::vector<std::string>& args);

// A fresh temporary folder, removed by the destructor.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }
  std::vector<std::string> files() const;  // names, sorted

 private:
  std::string path_;
};

}  // namespace tessitype::test
