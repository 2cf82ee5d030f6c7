// The one exception type of the engine: a platform failure that leaves the run, carrying the
// exact text the user is shown.
#pragma once

#include <stdexcept>
#include <string>

namespace vorkal {

class InstallError : public std::runtime_error {
  public:
    explicit InstallError(const std::string& text) : std::runtime_error(text) {}
};

} // namespace vorkal
