#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace platform::services {

// Where a remote value in force came from: the caller's built-in default (the key is
// absent, or holds a value of another type), the cache of an earlier launch's fetch,
// or this launch's fetch.
enum class RemoteValueSource { BuiltIn, Cache, Fetched };
const char* RemoteValueSourceName(RemoteValueSource source);  // "built-in", "cache", "fetched"

// One set of remote-configuration values: the JSON object of key to value that a fetch
// answered, or the cache of it beside the profile. Reads are typed as the real service's
// are; a value of another type than asked is not converted: the reader gets nothing
// and a warning names the key, so the caller's default is in force and someone sees why.
class RemoteConfigValues {
 public:
  RemoteConfigValues() = default;
  // values must be an object; anything else gives an empty set.
  RemoteConfigValues(nlohmann::json values, RemoteValueSource source);

  // The cache of an earlier fetch. A missing file is no values; one that cannot be read,
  // is not one JSON object, or is a link (the file is the game's own) is no values and a
  // warning.
  static RemoteConfigValues ReadCache(const std::string& path);
  // Replaces the cache whole through a fresh temporary file (readable by the user only),
  // so a crash leaves the old values or the new ones. Empty on success, otherwise why not.
  std::string WriteCache(const std::string& path) const;

  bool empty() const { return values_.empty(); }
  bool Has(std::string_view key) const { return values_.contains(key); }
  RemoteValueSource source() const { return source_; }
  const nlohmann::json& values() const { return values_; }

  // Absent keys give nullopt quietly; present keys of another type give nullopt and a
  // warning. Numbers beyond the asked type are of another type: never wrapped or narrowed.
  std::optional<bool> FindBool(std::string_view key) const;
  std::optional<float> FindFloat(std::string_view key) const;
  // An integral number; 3.0 counts, 3.5 does not.
  std::optional<int> FindInt(std::string_view key) const;
  // A JSON-typed value: an object or array as its compact text, or a string holding JSON
  // as it stands (the service lets an author send either).
  std::optional<std::string> FindJson(std::string_view key) const;
  // A string, as it stands.
  std::optional<std::string> FindString(std::string_view key) const;

 private:
  const nlohmann::json* Find(std::string_view key) const;
  void WrongType(std::string_view key, const char* wanted) const;

  nlohmann::json values_ = nlohmann::json::object();
  RemoteValueSource source_ = RemoteValueSource::BuiltIn;
};

}  // namespace platform::services
