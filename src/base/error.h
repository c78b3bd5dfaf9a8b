#pragma once
// The project's error type: every failure the user should see is one of these, carrying a
// message that names what failed and why. Event handlers let it escape; the application
// object shows the message.
//
// A failure about one file also carries its parts, so that callers decide by them and never
// by reading the message: the file's name, the reason alone, and the limit that was passed
// when a limit was the reason.
//
// A failure of a known kind carries what the window needs to word it in the user's language:
// its kind, the kind of its reason, and the numbers and names the message shows. The English
// message is made from the same English text (EnglishText) and fields, so the two never differ.

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/export.h"

TESSITYPE_EXPORT_BEGIN
namespace tessitype {

// What failed. The kinds about a file word as "<lead> "%1": %2", the file's name and the reason;
// the others take their fields as %1, %2 ...
enum class ErrorKind {
  kOther,                  // the message is all there is
  kOpenPicture,            // Cannot open the picture "%1": %2
  kReadFile,               // Cannot read "%1": %2
  kWriteFile,              // Cannot write "%1": %2
  kWriteSettingsFile,      // Unable to write to "%1": %2
  kSettingsNotWritten,     // Unable to write to %1
  kArtTooWide,             // width, limit
  kArtTooTall,             // rows, width, limit
  kTurnedPictureTooLarge,  // width, height (pixels)
  kTurnedArtTooWide,       // width, limit
  kTurnedArtTooTall,       // rows, limit
  kCanvasTooLarge,         // columns, rows, bytes, limit
  // Width, height, limit, then what the user can change (an advice, carried as a reason).
  kMosaicTooManySamples,
  kShapesTooManySamples,
};

// Why a file failed, when it is one of the known reasons.
enum class ErrorReason {
  kOther,  // only the English reason says it
  kFileEmpty,
  kNoBytes,
  kNotAPicture,
  kFileTooLarge,    // bytes, limit
  kTooManyPixels,   // width, height
  kTooManyArtRows,  // width, height, rows
  kOverSideLimit,   // width, height, side
  kDamaged,         // the reader's own words
  kDamagedPart,     // what is damaged
  kFolder,
  kNamedPipe,
  kDevice,
  kSocket,
  kNotRegularFile,
  kReadOnlyFile,
  kNoPipeReader,
  kReplacedWhileWritten,
  kForeignLink,
  kForeignLinkOnTheWay,  // the link's name
  kCanvasTooLarge,       // columns, rows, bytes, limit
  kSettingsTooLarge,     // bytes, limit
  kNothingToSave,
  kVideoFile,               // its format, the outside program that could read it
  kCameraRawFile,           // its format, the outside program that could read it
  kNoMemoryToDecode,        // width, height
  kNoMemoryToTurn,          // width, height
  kNoMemoryToReduce,        // width, height
  kNoMemoryToTurnOrReduce,  // width, height
  kChooseNarrowerArt,       // an advice
  // The system's reasons (errno), worded as the system's English words them.
  kMissing,             // ENOENT
  kPermissionDenied,    // EACCES
  kNotPermitted,        // EPERM
  kDiskFull,            // ENOSPC
  kQuotaExceeded,       // EDQUOT
  kReadOnlyFileSystem,  // EROFS
};

// The English text of a kind or a reason, with "%1", "%2" ... where its fields go; "" for
// kOther. Whether a kind is about a file (its %1 the file's name, %2 the reason).
const char* EnglishText(ErrorKind kind);
const char* EnglishText(ErrorReason reason);
bool IsAboutFile(ErrorKind kind);

// `text` with each "%1" to "%9" replaced by that field, in one pass (a field's own "%1" stays);
// a number without a field stays as it is.
std::string FillFields(std::string_view text, const std::vector<std::string>& fields);

// Why a file failed: the English words, and which known reason with which fields.
struct ErrorCause {
  // Words of no known reason; implicit, so that plain words still pass where a cause is taken.
  ErrorCause(std::string words) : text(std::move(words)) {}
  ErrorCause(const char* words) : text(words) {}
  // A known reason, worded from its English text and `fields`.
  ErrorCause(ErrorReason why, std::vector<std::string> fields);
  // The system's reason for `err`, in the system's words (strerror).
  static ErrorCause OfErrno(int err);

  std::string text;
  ErrorReason reason = ErrorReason::kOther;
  std::vector<std::string> fields;
};

class Error : public std::runtime_error {
 public:
  // A failure the message says all of.
  explicit Error(const std::string& message) : std::runtime_error(message) {}
  // A failure of a kind not about a file, its message its English text with `fields`.
  Error(ErrorKind kind, std::vector<std::string> fields);

  // `lead` "path": `reason`, as in `Cannot open the picture "a.png": the file is empty`.
  static Error AboutFile(const std::string& lead, const std::string& path, const ErrorCause& reason,
                         std::optional<unsigned long long> limit = std::nullopt);
  // The same for a kind about a file, which gives the lead.
  static Error AboutFile(ErrorKind kind, const std::string& path, const ErrorCause& reason,
                         std::optional<unsigned long long> limit = std::nullopt);

  // A size refused for passing `limit`, about no file: the message says what and how big.
  static Error OverLimit(const std::string& message, unsigned long long limit);
  // The same worded by `kind` from `fields`; with `advice`, whose words become the last field
  // and whose kind reasonKind() gives.
  static Error OverLimit(ErrorKind kind, std::vector<std::string> fields, unsigned long long limit,
                         const std::optional<ErrorCause>& advice = std::nullopt);

  // The file the failure is about ("" when it is about none).
  const std::string& path() const noexcept { return parts_ ? parts_->path : Empty(); }
  // Why, without the file's name ("" when the message is all there is).
  const std::string& reason() const noexcept { return parts_ ? parts_->reason : Empty(); }
  // The limit that was passed, when that is the reason.
  std::optional<unsigned long long> limit() const noexcept {
    return parts_ ? parts_->limit : std::nullopt;
  }
  // What failed; kOther when only the message says it.
  ErrorKind kind() const noexcept { return parts_ ? parts_->kind : ErrorKind::kOther; }
  // Why, for a kind about a file, or the advice of a kind that ends with one; kOther when only
  // the English words say it.
  ErrorReason reasonKind() const noexcept {
    return parts_ ? parts_->reasonKind : ErrorReason::kOther;
  }
  // The fields of the reason (a kind about a file) or of the kind (any other; an advice's words
  // are its last field).
  const std::vector<std::string>& fields() const noexcept {
    return parts_ ? parts_->fields : NoFields();
  }

 private:
  struct Parts {
    std::string path;
    std::string reason;
    std::optional<unsigned long long> limit;
    ErrorKind kind = ErrorKind::kOther;
    ErrorReason reasonKind = ErrorReason::kOther;
    std::vector<std::string> fields;
  };
  static const std::string& Empty() noexcept {
    static const std::string empty;
    return empty;
  }
  static const std::vector<std::string>& NoFields() noexcept {
    static const std::vector<std::string> none;
    return none;
  }
  // Shared, so that copying the exception never throws.
  std::shared_ptr<const Parts> parts_;
};

}  // namespace tessitype
TESSITYPE_EXPORT_END
