#include "base/error.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

namespace tessitype {
namespace {

TEST(Error, FieldsFillTheirNumbersInOnePass) {
  const struct {
    const char* text;
    std::vector<std::string> fields;
    std::string filled;
  } cases[] = {
      {"%2 of %1", {"a", "b"}, "b of a"},
      {"\"%1\": %2", {"50%2 off", "why"}, "\"50%2 off\": why"},  // a field's own "%2" stays
      {"%1 and %3", {"a"}, "a and %3"},                          // no field, no change
      {"100% sure, %1", {"x"}, "100% sure, x"},
  };
  for (const auto& c : cases) EXPECT_EQ(FillFields(c.text, c.fields), c.filled) << c.text;
}

TEST(Error, AKindMakesTheSameMessageAsItsLeadAndKeepsItsParts) {
  const Error tagged = Error::AboutFile(ErrorKind::kOpenPicture, "a.png",
                                        {ErrorReason::kFileTooLarge, {"9", "8"}}, 8);
  const Error plain = Error::AboutFile("Cannot open the picture", "a.png",
                                       "the file has 9 bytes, more than the limit of 8", 8);
  EXPECT_STREQ(tagged.what(), plain.what());
  EXPECT_EQ(tagged.reason(), plain.reason());
  EXPECT_EQ(tagged.kind(), ErrorKind::kOpenPicture);
  EXPECT_EQ(tagged.reasonKind(), ErrorReason::kFileTooLarge);
  EXPECT_EQ(tagged.fields(), (std::vector<std::string>{"9", "8"}));
  EXPECT_EQ(plain.kind(), ErrorKind::kOther);
  EXPECT_EQ(Error("x").kind(), ErrorKind::kOther);
}

TEST(Error, TheSystemsReasonsKeepItsWordsAndNameTheirKind) {
  const struct {
    int err;
    ErrorReason reason;
  } cases[] = {
      {ENOENT, ErrorReason::kMissing},
      {EACCES, ErrorReason::kPermissionDenied},
      {EPERM, ErrorReason::kNotPermitted},
      {ENOSPC, ErrorReason::kDiskFull},
      {EDQUOT, ErrorReason::kQuotaExceeded},
      {EROFS, ErrorReason::kReadOnlyFileSystem},
      {EIO, ErrorReason::kOther},
  };
  for (const auto& c : cases) {
    const ErrorCause cause = ErrorCause::OfErrno(c.err);
    EXPECT_EQ(cause.text, std::strerror(c.err));
    EXPECT_EQ(cause.reason, c.reason) << cause.text;
    if (c.reason != ErrorReason::kOther) {
      EXPECT_EQ(cause.text, EnglishText(c.reason));
    }
  }
}

}  // namespace
}  // namespace tessitype
