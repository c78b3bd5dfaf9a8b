#include "cli_runner.h"

namespace tessitype::test {

RunResult RunConvert(const std::vector<std::string>& args) {
  return RunProgram(std::string(TESSITYPE_BUILD_DIR) + "/tessitype-convert", args);
}

RunResult RunConvertWithInput(const std::vector<std::string>& args, const std::string& stdinPath) {
  return RunProgram(std::string(TESSITYPE_BUILD_DIR) + "/tessitype-convert", args, "", stdinPath);
}

}  // namespace tessitype::test
