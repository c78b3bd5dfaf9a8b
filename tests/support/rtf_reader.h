#pragma once
// Reads an RTF document's text back as a word processor would show it, so that tests check
// what a reader gets rather than how the writer spells it.

#include <string>
#include <vector>

namespace tessitype::test {

// The paragraphs of `rtf`, as bytes in its code page. Knows groups, control words with their
// parameter and one-space delimiter, \'hh, the escaped \ { and }, and \par; skips the
// header's font and colour tables, style sheet, information and "\*" groups. Line ends in
// the source are not text. Throws std::runtime_error on a broken \'hh.
std::vector<std::string> RtfParagraphs(const std::string& rtf);

}  // namespace tessitype::test
