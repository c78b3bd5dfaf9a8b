#pragma once
// Widgets show Unicode; the program's texts are bytes in the 8-bit code page. These functions
// are the boundary.

#include <QString>
#include <algorithm>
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

// A widget's text as bytes, where the widget was given ShowBytes(original): the stretch the
// user changed is taken as TakeBytes does, the unchanged start and end keep their bytes of
// `original`. Bytes that the code page leaves undefined all show as U+FFFD, so only this way
// do they survive a trip through a widget. `cursor`, when known, is where the edit left the
// text cursor: what follows it counts as the unchanged end first, which tells which of several
// like characters the edit took.
inline std::string TakeBytesKeeping(const QString& text, const std::string& original,
                                    qsizetype cursor = -1) {
  const QString shown = ShowBytes(original);
  // One character per byte is what lets positions carry over; anything else is taken afresh.
  if (shown.size() != static_cast<qsizetype>(original.size())) return TakeBytes(text);
  const qsizetype common = std::min(text.size(), shown.size());
  qsizetype head = 0;
  qsizetype tail = 0;
  if (cursor >= 0 && cursor <= text.size() && text.size() - cursor <= shown.size() &&
      shown.endsWith(QStringView(text).mid(cursor)))
    tail = text.size() - cursor;
  while (head < common - tail && text[head] == shown[head]) ++head;
  while (tail < common - head && text[text.size() - 1 - tail] == shown[shown.size() - 1 - tail])
    ++tail;
  return original.substr(0, static_cast<size_t>(head)) +
         TakeBytes(text.mid(head, text.size() - head - tail)) +
         original.substr(original.size() - static_cast<size_t>(tail));
}

}  // namespace tessitype
