#include "base/whole_number.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>

#include "base/error.h"

namespace tessitype {
namespace {

TEST(WholeNumber, EachFormReadsItsOwnTexts) {
  const std::optional<int> no;
  struct Case {
    std::string text;
    std::optional<int> decimal, value, bits;  // HexForms::kNone, kValue, kBits
  } cases[] = {
      {"0", 0, 0, 0},
      {"42", 42, 42, 42},
      {"+7", 7, 7, 7},
      {"-30", -30, -30, -30},
      {" \t 45", 45, 45, 45},
      {"\t-5", -5, -5, -5},
      {"000000000000000000012", 12, 12, 12},
      {"2147483647", INT_MAX, INT_MAX, INT_MAX},
      {"-2147483648", INT_MIN, INT_MIN, INT_MIN},
      {"2147483648", no, no, no},
      {"-2147483649", no, no, no},
      {"99999999999999999999999999", no, no, no},
      {"$1E", no, 30, 30},
      {"0x1e", no, 30, 30},
      {"0X1a", no, 26, 26},
      {"$1e3", no, 483, 483},
      {"x10", no, no, 16},
      {"X10", no, no, 16},
      {"-0x10", no, -16, -16},
      {"  +$10", no, 16, 16},
      {"$0000000000000001F", no, 31, 31},
      {"$7FFFFFFF", no, INT_MAX, INT_MAX},
      {"-$80000000", no, INT_MIN, INT_MIN},
      {"$80000000", no, no, INT_MIN},
      {"$FFFFFFFF", no, no, -1},
      {"-$FFFFFFFF", no, no, 1},
      {"0x100000000", no, no, no},
      {"", no, no, no},
      {"  ", no, no, no},
      {"-", no, no, no},
      {"+", no, no, no},
      {"$", no, no, no},
      {"0x", no, no, no},
      {"-x", no, no, no},
      {"abc", no, no, no},
      {"12abc", no, no, no},
      {"30 ", no, no, no},
      {"1 2", no, no, no},
      {"3.5", no, no, no},
      {"1e3", no, no, no},
      {"--1", no, no, no},
      {"+-1", no, no, no},
      {"- 1", no, no, no},
      {"$-1", no, no, no},
      {"0xG", no, no, no},
      {"$0x1", no, no, no},
      {"\n5", no, no, no},  // only spaces and tabs may lead
      {std::string("5\0", 2), no, no, no},
      {"\xD9\xA1", no, no, no},  // ARABIC-INDIC DIGIT ONE
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ReadWholeNumber(c.text), c.decimal) << c.text;
    EXPECT_EQ(ReadWholeNumber(c.text, HexForms::kValue), c.value) << c.text;
    EXPECT_EQ(ReadWholeNumber(c.text, HexForms::kBits), c.bits) << c.text;
  }
}

TEST(WholeNumber, TheRotationBoxNamesTheTextItRefuses) {
  EXPECT_EQ(ParseWholeNumber(" -$1E"), -30);
  for (const char* bad : {"", "30 ", "$FFFFFFFF"}) {
    try {
      ParseWholeNumber(bad);
      ADD_FAILURE() << bad;
    } catch (const Error& e) {
      EXPECT_EQ(std::string(e.what()), "'" + std::string(bad) + "' is not a valid integer value");
    }
  }
}

}  // namespace
}  // namespace tessitype
