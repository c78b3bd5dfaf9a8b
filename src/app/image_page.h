#pragma once
// Helpers of the Image page that tests and other tools share.

#include <string>
#include <vector>

#include "app/dialogs.h"

namespace tessitype {

// The picture open dialog's type list: the common graphic files, all files, then one entry
// per format.
std::vector<FileFilter> PictureOpenFilter();

}  // namespace tessitype
