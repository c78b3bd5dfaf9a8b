#include "support/rtf_reader.h"

#include <stdexcept>
#include <string_view>

namespace tessitype::test {
namespace {

bool IsLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

int HexValue(char c) {
  if (IsDigit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Groups whose content is no text of the document.
const std::string_view kSkippedGroups[] = {"\\fonttbl", "\\colortbl", "\\stylesheet", "\\info",
                                           "\\*"};

// Walks `rtf` as a reader does, handing text bytes and control words (with their parameter,
// if any) outside the skipped groups to the callbacks.
template <typename OnText, typename OnWord>
void Walk(const std::string& rtf, OnText onText, OnWord onWord) {
  int depth = 0;
  int skippedDepth = 0;  // the depth of the group being skipped; 0: none
  for (size_t i = 0; i < rtf.size();) {
    const char c = rtf[i++];
    if (c == '\r' || c == '\n') continue;
    const bool skipping = skippedDepth != 0;
    if (c == '{') {
      ++depth;
      for (std::string_view group : kSkippedGroups)
        if (!skipping && rtf.compare(i, group.size(), group) == 0) skippedDepth = depth;
    } else if (c == '}') {
      if (depth == skippedDepth) skippedDepth = 0;
      --depth;
    } else if (c != '\\') {
      if (!skipping) onText(c);
    } else if (i < rtf.size() && IsLetter(rtf[i])) {
      const size_t start = i;
      while (i < rtf.size() && IsLetter(rtf[i])) ++i;
      const std::string_view word(rtf.data() + start, i - start);
      const size_t number = i;
      if (i < rtf.size() && rtf[i] == '-') ++i;
      while (i < rtf.size() && IsDigit(rtf[i])) ++i;
      std::optional<long> parameter;
      if (i > number) parameter = std::stol(rtf.substr(number, i - number));
      if (i < rtf.size() && rtf[i] == ' ') ++i;
      if (!skipping) onWord(word, parameter);
    } else if (i < rtf.size() && rtf[i] == '\'') {
      const int high = i + 2 < rtf.size() ? HexValue(rtf[i + 1]) : -1;
      const int low = i + 2 < rtf.size() ? HexValue(rtf[i + 2]) : -1;
      if (high < 0 || low < 0)
        throw std::runtime_error("broken \\' escape at " + std::to_string(i));
      if (!skipping) onText(static_cast<char>(high * 16 + low));
      i += 3;
    } else if (i < rtf.size()) {
      // A control symbol: the escaped specials are text, the others are not.
      const char symbol = rtf[i++];
      if (!skipping && (symbol == '\\' || symbol == '{' || symbol == '}')) onText(symbol);
    }
  }
}

}  // namespace

std::vector<std::string> RtfParagraphs(const std::string& rtf) {
  std::vector<std::string> paragraphs(1);
  Walk(
      rtf, [&](char c) { paragraphs.back() += c; },
      [&](std::string_view word, std::optional<long>) {
        if (word == "par") paragraphs.emplace_back();
      });
  return paragraphs;
}

std::optional<long> RtfControlWord(const std::string& rtf, std::string_view word) {
  std::optional<long> found;
  Walk(
      rtf, [](char) {},
      [&](std::string_view w, std::optional<long> parameter) {
        if (!found && w == word) found = parameter.value_or(1);
      });
  return found;
}

}  // namespace tessitype::test
