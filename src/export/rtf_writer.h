#pragma once
// Our own small RTF writer: lines of bytes become one paragraph each, in one font, no colours.

#include <string>
#include <vector>

#include "base/font_spec.h"

namespace tessitype {

// The RTF document for `lines` (bytes in code page `codePage`, e.g. 1252) in `font`.
// "\", "{" and "}" are escaped, bytes from 128 up written as \'hh, the code page declared with
// \ansicpg and the matching font charset.
std::string BuildRtf(const std::vector<std::string>& lines, const FontSpec& font, int codePage);

}  // namespace tessitype
