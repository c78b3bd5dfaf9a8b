#pragma once
// Runs tessitype-convert from the build folder, as a user would, and keeps what it said.

#include <string>
#include <vector>

#include "support/process_runner.h"

namespace tessitype::test {

RunResult RunConvert(const std::vector<std::string>& args);

}  // namespace tessitype::test
