/*
 * Derives the name shown to the player from a template name: the part between the first two
 * dashes, in capitals.
 */
#include "game/config/ProgressionData.h"

#include <algorithm>
#include <cctype>

namespace Quillon {

// "a-fox-1" and "a-fox" both give "FOX"; a name without a dash gives an empty string.
std::string ProgressionData::DisplayNameOf(const std::string& templateName) {
  const std::size_t first = templateName.find('-');
  if (first == std::string::npos) return {};
  const std::size_t second = templateName.find('-', first + 1);
  std::string name =
      templateName.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return name;
}

}  // namespace Quillon
