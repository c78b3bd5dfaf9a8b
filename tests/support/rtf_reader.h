#pragma once
// Reads an RTF document's text back as a word processor would show it, so that tests check
// what a reader gets rather than how the writer spells it.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessitype::test {

// The paragraphs of `rtf`, as bytes in its code page. Knows groups, control words with their
// parameter and one-space delimiter, \'hh, the escaped \ { and }, and \par; skips the
// header's font and colour tables, style sheet, information and "\*" groups. Line ends in
// the source are not text. Throws std::runtime_error on a broken \'hh.
std::vector<std::string> RtfParagraphs(const std::string& rtf);

// The parameter of the first control word `word` (without its backslash) outside the groups
// RtfParagraphs skips: 1 for a word without one, as a flag means "on"; nullopt when absent.
std::optional<long> RtfControlWord(const std::string& rtf, std::string_view word);

}  // namespace tessitype::test
