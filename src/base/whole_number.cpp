#include "base/whole_number.h"

#include <cstdint>
#include <limits>

#include "base/error.h"

namespace tessitype {
namespace {

int DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 99;  // a digit in no base read here
}

bool TakePrefix(std::string_view& text, std::string_view prefix) {
  if (text.substr(0, prefix.size()) != prefix) return false;
  text.remove_prefix(prefix.size());
  return true;
}

}  // namespace

std::optional<int> ReadWholeNumber(std::string_view text, HexForms hex) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  const bool bits = hex == HexForms::kBits;
  const bool isHex = hex != HexForms::kNone &&
                     (TakePrefix(text, "$") || TakePrefix(text, "0x") || TakePrefix(text, "0X") ||
                      (bits && (TakePrefix(text, "x") || TakePrefix(text, "X"))));
  if (text.empty()) return std::nullopt;

  const uint64_t base = isHex ? 16 : 10;
  const uint64_t intMagnitude = uint64_t{std::numeric_limits<int>::max()} + 1;
  const uint64_t limit = isHex && bits ? uint64_t{UINT32_MAX} : intMagnitude;
  uint64_t magnitude = 0;
  for (char c : text) {
    const uint64_t digit = static_cast<uint64_t>(DigitValue(c));
    if (digit >= base) return std::nullopt;
    // The limit below stops this long before 64 bits could overflow.
    magnitude = magnitude * base + digit;
    if (magnitude > limit) return std::nullopt;
  }

  if (isHex && bits) {
    uint32_t pattern = static_cast<uint32_t>(magnitude);
    if (negative) pattern = 0u - pattern;
    return static_cast<int32_t>(pattern);
  }
  if (!negative && magnitude == intMagnitude) return std::nullopt;
  return static_cast<int>(negative ? -static_cast<int64_t>(magnitude)
                                   : static_cast<int64_t>(magnitude));
}

int ParseWholeNumber(const std::string& text) {
  if (auto value = ReadWholeNumber(text, HexForms::kValue)) return *value;
  throw Error("'" + text + "' is not a valid integer value");
}

}  // namespace tessitype
