#pragma once

#include <string>

namespace Quillon {

// Feature switches delivered by the remote configuration, or the built-in document.
struct DefaultConfig {
  struct Features {
    bool preloadCharacterTemplates = false;
    bool cleanCharacterTemplates = false;
  };
  Features features;

  // Reads the JSON document; false (and the defaults kept) when it is not one.
  static bool Parse(const std::string& json, DefaultConfig& out);
};

}  // namespace Quillon
