#include "base/error.h"

#include <cerrno>
#include <cstring>

namespace tessitype {

const char* EnglishText(ErrorKind kind) {
  switch (kind) {
    case ErrorKind::kOther:
      return "";
    case ErrorKind::kOpenPicture:
      return "Cannot open the picture \"%1\": %2";
    case ErrorKind::kReadFile:
      return "Cannot read \"%1\": %2";
    case ErrorKind::kWriteFile:
      return "Cannot write \"%1\": %2";
    case ErrorKind::kWriteSettingsFile:
      return "Unable to write to \"%1\": %2";
    case ErrorKind::kSettingsNotWritten:
      return "Unable to write to %1";
    case ErrorKind::kArtTooWide:
      return "The art would be %1 cells wide, more than the limit of %2";
    case ErrorKind::kArtTooTall:
      return "The art would have %1 rows at %2 cells wide, more than the limit of %3 rows";
    case ErrorKind::kTurnedPictureTooLarge:
      return "The turned picture would be %1 x %2 pixels, more than the limit of 100 megapixels";
    case ErrorKind::kTurnedArtTooWide:
      return "After the rotation the art would be %1 cells wide, more than the limit of %2";
    case ErrorKind::kTurnedArtTooTall:
      return "After the rotation the art would have %1 rows, more than the limit of %2 rows";
    case ErrorKind::kCanvasTooLarge:
      return "The canvas of %1 by %2 cells is too large to save (%3 bytes; at most %4)";
    case ErrorKind::kMosaicTooManySamples:
      return "The mosaic would read %1 x %2 samples, more than the limit of %3; %4";
    case ErrorKind::kShapesTooManySamples:
      return "The shapes art would read %1 x %2 samples, more than the limit of %3; %4";
  }
  return "";
}

const char* EnglishText(ErrorReason reason) {
  switch (reason) {
    case ErrorReason::kOther:
      return "";
    case ErrorReason::kFileEmpty:
      return "the file is empty";
    case ErrorReason::kNoBytes:
      return "there are no bytes";
    case ErrorReason::kNotAPicture:
      return "it is not a picture in a format that can be opened";
    case ErrorReason::kFileTooLarge:
      return "the file has %1 bytes, more than the limit of %2";
    case ErrorReason::kTooManyPixels:
      return "the picture has %1 x %2 pixels, more than the limit of 100 megapixels";
    case ErrorReason::kTooManyArtRows:
      return "the picture has %1 x %2 pixels; its art would have more than the limit of %3 rows "
             "at any width";
    case ErrorReason::kOverSideLimit:
      return "the picture has %1 x %2 pixels; pictures of this format are read up to %3 pixels "
             "a side";
    case ErrorReason::kDamaged:
      return "the file is damaged or incomplete (%1)";
    case ErrorReason::kDamagedPart:
      return "the file is damaged (%1)";
    case ErrorReason::kFolder:
      return "it is a folder";
    case ErrorReason::kNamedPipe:
      return "it is not a regular file (a named pipe)";
    case ErrorReason::kDevice:
      return "it is not a regular file (a device)";
    case ErrorReason::kSocket:
      return "it is not a regular file (a socket)";
    case ErrorReason::kNotRegularFile:
      return "it is not a regular file";
    case ErrorReason::kReadOnlyFile:
      return "the file is read-only";
    case ErrorReason::kNoPipeReader:
      return "no program is reading the named pipe";
    case ErrorReason::kReplacedWhileWritten:
      return "it was replaced while it was written";
    case ErrorReason::kForeignLink:
      return "it is a link that belongs to another user, and is not followed";
    case ErrorReason::kForeignLinkOnTheWay:
      return "\"%1\" on its way is a link that belongs to another user, and is not followed";
    case ErrorReason::kCanvasTooLarge:
      return EnglishText(ErrorKind::kCanvasTooLarge);
    case ErrorReason::kSettingsTooLarge:
      return "the file has %1 bytes, more than the limit of %2; it is taken for damaged, was not "
             "read, and is left as it is";
    case ErrorReason::kNothingToSave:
      return "there is no picture to save";
    case ErrorReason::kVideoFile:
      return "it is a video file (%1), which only an outside program (%2) could read, and "
             "pictures never start one";
    case ErrorReason::kCameraRawFile:
      return "it is a camera raw file (%1), which only an outside program (%2) could read, and "
             "pictures never start one";
    case ErrorReason::kNoMemoryToDecode:
      return "there is not enough memory to decode its %1 x %2 pixels";
    case ErrorReason::kNoMemoryToTurn:
      return "there is not enough memory to turn its %1 x %2 pixels upright";
    case ErrorReason::kNoMemoryToReduce:
      return "there is not enough memory to reduce its %1 x %2 pixels";
    case ErrorReason::kNoMemoryToTurnOrReduce:
      return "there is not enough memory to turn or reduce its %1 x %2 pixels";
    case ErrorReason::kChooseNarrowerArt:
      return "choose a narrower art";
    case ErrorReason::kMissing:
      return "No such file or directory";
    case ErrorReason::kPermissionDenied:
      return "Permission denied";
    case ErrorReason::kNotPermitted:
      return "Operation not permitted";
    case ErrorReason::kDiskFull:
      return "No space left on device";
    case ErrorReason::kQuotaExceeded:
      return "Disk quota exceeded";
    case ErrorReason::kReadOnlyFileSystem:
      return "Read-only file system";
  }
  return "";
}

bool IsAboutFile(ErrorKind kind) {
  switch (kind) {
    case ErrorKind::kOpenPicture:
    case ErrorKind::kReadFile:
    case ErrorKind::kWriteFile:
    case ErrorKind::kWriteSettingsFile:
      return true;
    default:
      return false;
  }
}

std::string FillFields(std::string_view text, const std::vector<std::string>& fields) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 1 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '9') {
      const size_t n = static_cast<size_t>(text[i + 1] - '1');
      if (n < fields.size()) {
        out += fields[n];
        ++i;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

ErrorCause::ErrorCause(ErrorReason why, std::vector<std::string> values)
    : text(FillFields(EnglishText(why), values)), reason(why), fields(std::move(values)) {}

ErrorCause ErrorCause::OfErrno(int err) {
  ErrorCause cause(std::strerror(err));
  switch (err) {
    case ENOENT:
      cause.reason = ErrorReason::kMissing;
      break;
    case EACCES:
      cause.reason = ErrorReason::kPermissionDenied;
      break;
    case EPERM:
      cause.reason = ErrorReason::kNotPermitted;
      break;
    case ENOSPC:
      cause.reason = ErrorReason::kDiskFull;
      break;
    case EDQUOT:
      cause.reason = ErrorReason::kQuotaExceeded;
      break;
    case EROFS:
      cause.reason = ErrorReason::kReadOnlyFileSystem;
      break;
    default:
      break;
  }
  return cause;
}

Error::Error(ErrorKind kind, std::vector<std::string> fields)
    : std::runtime_error(FillFields(EnglishText(kind), fields)) {
  parts_ = std::make_shared<const Parts>(Parts{std::string(), std::string(), std::nullopt, kind,
                                               ErrorReason::kOther, std::move(fields)});
}

Error Error::AboutFile(const std::string& lead, const std::string& path, const ErrorCause& reason,
                       std::optional<unsigned long long> limit) {
  Error error(lead + " \"" + path + "\": " + reason.text);
  error.parts_ = std::make_shared<const Parts>(
      Parts{path, reason.text, limit, ErrorKind::kOther, reason.reason, reason.fields});
  return error;
}

Error Error::AboutFile(ErrorKind kind, const std::string& path, const ErrorCause& reason,
                       std::optional<unsigned long long> limit) {
  Error error(FillFields(EnglishText(kind), {path, reason.text}));
  error.parts_ = std::make_shared<const Parts>(
      Parts{path, reason.text, limit, kind, reason.reason, reason.fields});
  return error;
}

Error Error::OverLimit(const std::string& message, unsigned long long limit) {
  Error error(message);
  error.parts_ = std::make_shared<const Parts>(
      Parts{std::string(), message, limit, ErrorKind::kOther, ErrorReason::kOther, {}});
  return error;
}

Error Error::OverLimit(ErrorKind kind, std::vector<std::string> fields, unsigned long long limit,
                       const std::optional<ErrorCause>& advice) {
  if (advice) fields.push_back(advice->text);
  Error error(FillFields(EnglishText(kind), fields));
  error.parts_ = std::make_shared<const Parts>(Parts{std::string(), error.what(), limit, kind,
                                                     advice ? advice->reason : ErrorReason::kOther,
                                                     std::move(fields)});
  return error;
}

}  // namespace tessitype
