#pragma once
// Whole numbers typed by people: on the command line, in the free rotation box and in the
// settings and language files. Every reader takes optional leading blanks (spaces, tabs), an
// optional sign, then digits, and nothing after them; they differ only in the hexadecimal
// forms they know. The digits are ASCII whatever the locale.

#include <optional>
#include <string>
#include <string_view>

#include "base/export.h"

TESSITYPE_EXPORT_BEGIN
namespace tessitype {

enum class HexForms {
  kNone,  // decimal digits only
  // Also hexadecimal digits after "$", "0x" or "0X"; the value must fit in an int, as a
  // decimal one must.
  kValue,
  // Also after "x" or "X"; up to 32 bits read as an int's bit pattern, so "$FFFFFFFF" is -1.
  kBits,
};

// The number, or nullopt for any other text, an empty one and a value outside int.
std::optional<int> ReadWholeNumber(std::string_view text, HexForms hex = HexForms::kNone);

// A whole number as the free rotation box accepts it: ReadWholeNumber with HexForms::kValue.
// Throws Error "'<text>' is not a valid integer value" for anything else.
int ParseWholeNumber(const std::string& text);

}  // namespace tessitype
TESSITYPE_EXPORT_END
