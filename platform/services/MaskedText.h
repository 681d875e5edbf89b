#pragma once

#include <string>
#include <string_view>

namespace platform::services {

// A token, key or user identifier as the debug log may show it: all but its last four
// characters hidden, so a developer can tell two apart without the log giving them away.
inline std::string MaskedText(std::string_view secret) {
  constexpr std::size_t kShown = 4;
  if (secret.size() <= kShown) return std::string(secret.size(), '*');
  return std::string(secret.size() - kShown, '*') + std::string(secret.substr(secret.size() - kShown));
}

}  // namespace platform::services
