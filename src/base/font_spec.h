#pragma once
// A font as the program keeps it: the art font, the banner view's font. Plain data, so that
// logic and file writers can carry it without a toolkit.

#include <cstdint>
#include <string>

#include "base/export.h"

TESSITYPE_EXPORT_BEGIN
namespace tessitype {

struct FontSpec {
  std::string family = "Courier New";
  int pointSize = 8;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strikeOut = false;
  uint32_t color = 0;  // TColor: red + 256 × green + 65536 × blue
};

}  // namespace tessitype
TESSITYPE_EXPORT_END
