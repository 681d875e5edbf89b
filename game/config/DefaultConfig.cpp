/*
 * Turns the configuration text into feature switches, tolerating missing or mistyped entries but
 * not a text that is no JSON object.
 */
#include "game/config/DefaultConfig.h"

#include <nlohmann/json.hpp>

#include "platform/core/JsonFile.h"
#include "platform/core/Log.h"

namespace Quillon {

namespace {
// A value of another type, such as 1 or "true", counts as missing and yields the fallback.
bool ReadBool(const nlohmann::json& object, const char* key, bool fallback) {
  auto it = object.find(key);
  return it != object.end() && it->is_boolean() ? it->get<bool>() : fallback;
}
}  // namespace

bool DefaultConfig::Parse(const std::string& json, DefaultConfig& out) {
  std::string error;
  const nlohmann::json doc = platform::ParseJson<nlohmann::json>(json, error);
  if (!error.empty() || !doc.is_object()) {
    platform::Log::Warning("default configuration is not a JSON object; keeping the defaults");
    return false;
  }
  // Filled apart from out, which is therefore untouched on the failure path above.
  DefaultConfig parsed;
  if (auto features = doc.find("features"); features != doc.end() && features->is_object()) {
    parsed.features.preloadCharacterTemplates = ReadBool(*features, "preloadCharacterTemplates", false);
    parsed.features.cleanCharacterTemplates = ReadBool(*features, "cleanCharacterTemplates", false);
  }
  out = parsed;
  return true;
}

}  // namespace Quillon
