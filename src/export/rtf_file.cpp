#include "export/rtf_file.h"

#include "base/safe_file.h"
#include "export/rtf_writer.h"

namespace tessitype {

int SaveRtf(const std::string& path, const std::vector<std::string>& lines, const FontSpec& font,
            int codePage, int advanceMilliEm, const RtfCellColors* colors) {
  WriteFileSafely(path, BuildRtf(lines, font, codePage, advanceMilliEm, colors));
  return RtfFontHalfPoints(lines, font, advanceMilliEm, colors);
}

}  // namespace tessitype
