/*
 * Keeps one JSON document in memory and answers typed lookups from it. Load replaces the document,
 * Overlay merges a second file over it, and Set writes single values. The getters go through Find,
 * which walks the dotted key, and then check the type before converting, so a wrong value ends in
 * a warning and the caller's fallback. A key that is absent gives the fallback silently.
 */
#include "platform/core/Settings.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>

#include "platform/core/JsonFile.h"
#include "platform/core/Log.h"

namespace platform {

namespace {
// A missing file leaves ok false and logs nothing: whether that matters is the caller's.
nlohmann::json ReadDocument(const std::string& path, LinkPolicy links, bool& ok, bool& missing) {
  ok = false;
  JsonReadOptions options;
  options.ignoreComments = true;
  options.links = links;
  JsonDocument<nlohmann::json> document = ReadJsonFile<nlohmann::json>(path, options);
  missing = document.missing();
  if (missing) return nlohmann::json::object();
  if (!document.ok()) {
    Log::Warning("settings: ", document.error, "; ignored");
    return nlohmann::json::object();
  }
  if (!document.value.is_object()) {
    Log::Warning("settings: ", path, " is not a JSON object; ignored");
    return nlohmann::json::object();
  }
  ok = true;
  // The value is a member of a local object, which a plain return would copy.
  return std::move(document.value);
}

// The integer at key, if there is one within int's range; anything else is logged.
std::optional<std::int64_t> IntegerAt(std::string_view key) {
  const nlohmann::json* value = Settings::Find(key);
  if (!value) return std::nullopt;
  // A number written with a fraction, even 5.0, is not an integer here and is refused.
  if (!value->is_number_integer()) {
    Log::Warning("settings: ", key, " has the wrong type; using the default");
    return std::nullopt;
  }
  // The library keeps unsigned and signed integers apart, and each must be compared in its own
  // type. 3000000000 is held unsigned and exceeds 2147483647, so it is refused; a value above the
  // signed 64-bit range, read as signed, would turn negative and could slip through.
  const bool fits = value->is_number_unsigned()
                        ? value->get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())
                        : value->get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                              value->get<std::int64_t>() <= std::numeric_limits<int>::max();
  if (!fits) {
    Log::Warning("settings: ", key, " is ", value->dump(), ", beyond any integer setting; using the default");
    return std::nullopt;
  }
  return value->get<std::int64_t>();
}

// The type check must accept only what get<T>() can convert, as a mismatch there throws.
template <class T, class Check>
T Lookup(std::string_view key, T fallback, Check isType) {
  const nlohmann::json* value = Settings::Find(key);
  if (!value) return fallback;
  if (!isType(*value)) {
    Log::Warning("settings: ", key, " has the wrong type; using the default");
    return fallback;
  }
  return value->get<T>();
}
}  // namespace

bool Settings::Load(const std::string& path) {
  bool ok = false;
  bool missing = false;
  // Assigned even on failure: settings loaded earlier do not survive a failed Load.
  document_ = ReadDocument(path, LinkPolicy::Follow, ok, missing);
  if (!ok) Log::Warning("settings: could not read ", path, "; every setting takes its default");
  return ok;
}

bool Settings::Overlay(const std::string& path, bool mustExist) {
  bool ok = false;
  bool missing = false;
  nlohmann::json overlay = ReadDocument(path, LinkPolicy::Refuse, ok, missing);
  if (missing) {
    if (mustExist) Log::Warning("settings: ", path, " not found");
    return !mustExist;
  }
  // A merge patch goes key by key through nested objects, so an overlay holding only ntp.host
  // leaves the rest of ntp alone. Arrays are replaced whole, and a null removes the key. A file
  // that failed to read changes nothing.
  if (ok) document_.merge_patch(overlay);
  return ok;
}

void Settings::Clear() { document_ = nlohmann::json::object(); }

void Settings::Set(std::string_view dottedKey, nlohmann::json value) {
  nlohmann::json* node = &document_;
  std::string_view rest = dottedKey;
  while (true) {
    const auto dot = rest.find('.');
    const std::string part(rest.substr(0, dot));
    // Anything on the path that is not an object is replaced by an empty one, since indexing a
    // string or number by key throws. Setting "ntp.host" while ntp is 5 discards the 5.
    if (!node->is_object()) *node = nlohmann::json::object();
    if (dot == std::string_view::npos) {
      (*node)[part] = std::move(value);
      return;
    }
    node = &(*node)[part];
    rest = rest.substr(dot + 1);
  }
}

// Each round takes the part before the next dot: "ntp.host" looks up ntp, then host inside it. The
// pointer leads into the live document, so use it before the next Load, Overlay, Set or Clear.
const nlohmann::json* Settings::Find(std::string_view dottedKey) {
  const nlohmann::json* node = &document_;
  std::string_view rest = dottedKey;
  while (true) {
    const auto dot = rest.find('.');
    const std::string part(rest.substr(0, dot));
    if (!node->is_object()) return nullptr;
    auto it = node->find(part);
    if (it == node->end()) return nullptr;
    node = &*it;
    if (dot == std::string_view::npos) return node;
    rest = rest.substr(dot + 1);
  }
}

std::string Settings::GetString(std::string_view key, const std::string& fallback) {
  return Lookup<std::string>(key, fallback, [](const nlohmann::json& v) { return v.is_string(); });
}

int Settings::GetInt(std::string_view key, int fallback) {
  const std::optional<std::int64_t> value = IntegerAt(key);
  return value ? static_cast<int>(*value) : fallback;
}

int Settings::GetInt(std::string_view key, int fallback, int low, int high) {
  const std::optional<std::int64_t> value = IntegerAt(key);
  if (!value) return fallback;
  // Compared before narrowing to int. The fallback is returned as given, without a check against
  // the bounds.
  if (*value < low || *value > high) {
    Log::Warning("settings: ", key, " is ", *value, ", outside ", low, "..", high, "; using the default ", fallback);
    return fallback;
  }
  return static_cast<int>(*value);
}

int Settings::GetClampedInt(std::string_view key, int fallback, int low, int high) {
  const std::optional<std::int64_t> value = IntegerAt(key);
  if (!value) return fallback;
  // Needs low <= high, as std::clamp does. With bounds 1..60, a setting of 90 gives 60 and a
  // warning.
  const auto clamped = static_cast<int>(std::clamp<std::int64_t>(*value, low, high));
  if (clamped != *value)
    Log::Warning("settings: ", key, " is ", *value, ", outside ", low, "..", high, "; using ", clamped);
  return clamped;
}

double Settings::GetDouble(std::string_view key, double fallback) {
  // Integers pass as well, so a setting written as 5 reads as 5.0.
  return Lookup<double>(key, fallback, [](const nlohmann::json& v) { return v.is_number(); });
}

bool Settings::GetBool(std::string_view key, bool fallback) {
  return Lookup<bool>(key, fallback, [](const nlohmann::json& v) { return v.is_boolean(); });
}

}  // namespace platform
