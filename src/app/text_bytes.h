#pragma once
// Widgets show Unicode; the program's texts are bytes in the 8-bit code page. These two
// functions are the boundary.

#include <QString>
#include <string>

#include "base/code_page.h"

namespace tessitype {

// Bytes in the system code page, as a widget shows them.
inline QString ShowBytes(const std::string& bytes) {
  return QString::fromStdString(CodePage::System().toUtf8(bytes));
}

// A widget's text as bytes in the system code page; characters it cannot hold become "?".
inline std::string TakeBytes(const QString& text) {
  return CodePage::System().fromUtf8(text.toStdString());
}

}  // namespace tessitype
