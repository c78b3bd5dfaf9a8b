#pragma once
// Runs tessitype-convert from the build folder, as a user would, and keeps what it said.

#include <string>
#include <vector>

#include "support/process_runner.h"

namespace tessitype::test {

RunResult RunConvert(const std::vector<std::string>& args);
// The same with standard input read from `stdinPath`.
RunResult RunConvertWithInput(const std::vector<std::string>& args, const std::string& stdinPath);

}  // namespace tessitype::test
