#pragma once
// The project's error type: every failure the user should see is one of these, carrying a
// message that names what failed and why. Event handlers let it escape; the application
// object shows the message.

#include <stdexcept>
#include <string>

namespace tessitype {

class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace tessitype
