/*
 * Holds the fetched values as one JSON object in memory and mirrors it to a file. Load sets the
 * path and reads the last copy, Store replaces the object and rewrites the file, and the typed
 * getters check the stored kind before converting. Store writes to disk only after Load has given
 * it a path.
 */
#include "game/config/RemoteValues.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/core/JsonFile.h"
#include "platform/core/Log.h"

namespace Quillon {

RemoteValues& RemoteValues::Cached() {
  static RemoteValues cache;
  return cache;
}

// The cache sits beside the profile: a link there is not followed (platform/core/JsonFile.h).
void RemoteValues::Load(const std::string& path) {
  // The path is kept and the old values dropped before reading, so a missing or damaged file
  // leaves an empty object and a later Store can still write there.
  path_ = path;
  values_ = nlohmann::json::object();
  platform::JsonReadOptions options;
  options.links = platform::LinkPolicy::Refuse;
  platform::JsonDocument<nlohmann::json> document = platform::ReadJsonFile<nlohmann::json>(path, options);
  // No file is the normal state before the first fetch, so it passes without a warning.
  if (document.missing()) return;
  if (!document.ok() || !document.value.is_object()) {
    platform::Log::Warning("remote configuration cache ",
                           document.ok() ? path + ": not a JSON object" : document.error, "; ignored");
    return;
  }
  values_ = std::move(document.value);
}

void RemoteValues::Store(const nlohmann::json& values) {
  if (!values.is_object()) return;
  // Memory is updated first: if the write fails, this run still uses the new values and only the
  // next launch misses them.
  values_ = values;
  if (path_.empty()) return;
  if (const std::string error = platform::ReplaceFile(path_, values_.dump()); !error.empty())
    platform::Log::Warning("cannot keep the remote configuration cache: ", error);
}

// Forgets the path as well, so a Store after this stays in memory until the next Load. The file
// itself is left alone.
void RemoteValues::Clear() { *this = RemoteValues{}; }

bool RemoteValues::Has(std::string_view key) const { return values_.contains(key); }

bool RemoteValues::GetBool(std::string_view key, bool fallback) const {
  // No conversion is tried: a stored 1 or "true" is not a boolean and gives the fallback.
  auto it = values_.find(key);
  return it != values_.end() && it->is_boolean() ? it->get<bool>() : fallback;
}

// A number beyond the asked type is a bad value, not one to wrap or narrow.
float RemoteValues::GetFloat(std::string_view key, float fallback) const {
  auto it = values_.find(key);
  if (it == values_.end() || !it->is_number()) return fallback;
  const double value = it->get<double>();
  // The comparison is made in double, before narrowing: 1e39 exceeds the float range and gives the
  // fallback. Whole numbers are accepted, so 5 reads as 5.0.
  return std::fabs(value) <= std::numeric_limits<float>::max() ? static_cast<float>(value) : fallback;
}

int RemoteValues::GetInt(std::string_view key, int fallback) const {
  auto it = values_.find(key);
  if (it == values_.end() || !it->is_number_integer()) return fallback;
  // The parser keeps non-negative integers as unsigned, so they are compared unsigned. Without the
  // check 4294967297 would wrap to 1. A number written as 3.0 is a float and was refused above.
  if (it->is_number_unsigned())
    return it->get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max()) ? it->get<int>()
                                                                                                   : fallback;
  const std::int64_t value = it->get<std::int64_t>();
  return value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max()
             ? static_cast<int>(value)
             : fallback;
}

// Unlike the other getters, a value of another kind does not give the fallback: an object or a
// number comes back as JSON text. Only a missing key does.
std::string RemoteValues::GetString(std::string_view key, const std::string& fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  if (it->is_string()) return it->get<std::string>();
  return it->dump();  // a JSON value read as its text
}

}  // namespace Quillon
