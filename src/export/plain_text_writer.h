#pragma once
// The plain text document of the art: the art lines, then a footer naming the program.

#include <string>
#include <vector>

#include "base/export.h"
#include "export/program_texts.h"

TESSITYPE_EXPORT_BEGIN
namespace tessitype {

// Each art line followed by CR LF, then CR LF CR LF "Created with " caption CR LF address
// CR LF CR LF. Bytes go out as they are.
std::string BuildPlainText(const std::vector<std::string>& artLines,
                           const std::string& caption = kProgramCaption,
                           const std::string& address = kProgramWebAddress);

// BuildPlainText written to `path` atomically. Throws Error naming the file and the reason
// when it cannot be written; an earlier file of that name is then left as it was.
void SavePlainText(const std::string& path, const std::vector<std::string>& artLines,
                   const std::string& caption = kProgramCaption,
                   const std::string& address = kProgramWebAddress);

}  // namespace tessitype
TESSITYPE_EXPORT_END
