#pragma once
// Saving lines as an RTF file (see export/rtf_writer.h for the document).

#include <string>
#include <vector>

#include "base/export.h"
#include "base/font_spec.h"
#include "export/rtf_writer.h"

TESSITYPE_EXPORT_BEGIN
namespace tessitype {

// BuildRtf written to `path` atomically; returns the font size it set, in half points
// (RtfFontHalfPoints). Throws Error naming the file and the reason when it cannot be written;
// an earlier file of that name is then left as it was.
int SaveRtf(const std::string& path, const std::vector<std::string>& lines, const FontSpec& font,
            int codePage, int advanceMilliEm = kMonospaceAdvanceMilliEm,
            const RtfCellColors* colors = nullptr);

}  // namespace tessitype
TESSITYPE_EXPORT_END
