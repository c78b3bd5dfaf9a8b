#pragma once
// The project's error type: every failure the user should see is one of these, carrying a
// message that names what failed and why. Event handlers let it escape; the application
// object shows the message.
//
// A failure about one file also carries its parts, so that callers decide by them and never
// by reading the message: the file's name, the reason alone, and the limit that was passed
// when a limit was the reason.

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "base/export.h"

TESSITYPE_EXPORT_BEGIN
namespace tessitype {

class Error : public std::runtime_error {
 public:
  // A failure the message says all of.
  explicit Error(const std::string& message) : std::runtime_error(message) {}

  // `lead` "path": `reason`, as in `Cannot open the picture "a.png": the file is empty`.
  static Error AboutFile(const std::string& lead, const std::string& path,
                         const std::string& reason,
                         std::optional<unsigned long long> limit = std::nullopt) {
    Error error(lead + " \"" + path + "\": " + reason);
    error.parts_ = std::make_shared<const Parts>(Parts{path, reason, limit});
    return error;
  }

  // A size refused for passing `limit`, about no file: the message says what and how big.
  static Error OverLimit(const std::string& message, unsigned long long limit) {
    Error error(message);
    error.parts_ = std::make_shared<const Parts>(Parts{std::string(), message, limit});
    return error;
  }

  // The file the failure is about ("" when it is about none).
  const std::string& path() const noexcept { return parts_ ? parts_->path : Empty(); }
  // Why, without the file's name ("" when the message is all there is).
  const std::string& reason() const noexcept { return parts_ ? parts_->reason : Empty(); }
  // The limit that was passed, when that is the reason.
  std::optional<unsigned long long> limit() const noexcept {
    return parts_ ? parts_->limit : std::nullopt;
  }

 private:
  struct Parts {
    std::string path;
    std::string reason;
    std::optional<unsigned long long> limit;
  };
  static const std::string& Empty() noexcept {
    static const std::string empty;
    return empty;
  }
  // Shared, so that copying the exception never throws.
  std::shared_ptr<const Parts> parts_;
};

}  // namespace tessitype
TESSITYPE_EXPORT_END
