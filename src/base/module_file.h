#pragma once
// Where the programs find the modules they load only when needed.

#include <string>

#include "base/export.h"

TESSITYPE_EXPORT_BEGIN
namespace tessitype {

// The folder of the running program's executable, ending in "/" ("./" when the system does not
// say).
std::string ExecutableFolder();

// The module `name` for code in `folder` (ending in "/"): beside it in the build folder or a
// portable copy, else where an installed program keeps its modules, relative to its bin/.
std::string ModuleFile(const std::string& folder, const std::string& name);

}  // namespace tessitype
TESSITYPE_EXPORT_END
