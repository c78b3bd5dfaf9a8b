#pragma once
// Helpers of the Image page that tests and other tools share.

#include <string>
#include <vector>

#include "app/dialogs.h"

namespace tessitype {

// The picture open dialog's type list: the common graphic files, all files, then one entry
// per format.
std::vector<FileFilter> PictureOpenFilter();

// A whole number as the free rotation box accepts it: optional leading blanks and sign, then
// decimal digits (or hexadecimal after "$" or "0x"), nothing after. Throws Error
// "'<text>' is not a valid integer value" for anything else or a value outside int.
int ParseWholeNumber(const std::string& text);

}  // namespace tessitype
