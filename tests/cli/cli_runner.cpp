#include "cli_runner.h"

namespace tessitype::test {

RunResult RunConvert(const std::vector<std::string>& args) {
  return RunProgram(std::string(TESSITYPE_BUILD_DIR) + "/tessitype-convert", args);
}

}  // namespace tessitype::test
