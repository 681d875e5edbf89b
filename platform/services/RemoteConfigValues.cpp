/*
 * Wraps one JSON object of settings and answers typed reads from it. A set comes either from
 * parsed JSON or from the cache file, and carries the source tag it was built with. The typed
 * reads share one path: look the key up, test the JSON type and range, and turn a mismatch into a
 * warning and nullopt. A caller therefore sees an absent key and a mistyped one alike; only the
 * log tells them apart.
 */
#include "platform/services/RemoteConfigValues.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/core/JsonFile.h"
#include "platform/core/Log.h"

namespace platform::services {

const char* RemoteValueSourceName(RemoteValueSource source) {
  switch (source) {
    case RemoteValueSource::BuiltIn: return "built-in";
    case RemoteValueSource::Cache: return "cache";
    case RemoteValueSource::Fetched: return "fetched";
  }
  return "?";
}

RemoteConfigValues::RemoteConfigValues(nlohmann::json values, RemoteValueSource source) : source_(source) {
  // Anything but an object leaves values_ as the empty object of its initialiser, so lookups and
  // dump() can rely on having an object. The source tag is set in either case.
  if (values.is_object()) values_ = std::move(values);
}

RemoteConfigValues RemoteConfigValues::ReadCache(const std::string& path) {
  JsonReadOptions options;
  options.links = LinkPolicy::Refuse;
  JsonDocument<nlohmann::json> document = ReadJsonFile<nlohmann::json>(path, options);
  if (document.missing()) return {};
  // ok() is tested first, so the value is looked at only after a good read. The empty set returned
  // here reports BuiltIn as its source, not Cache.
  if (!document.ok() || !document.value.is_object()) {
    Log::Warning("remote configuration cache ", document.ok() ? path + ": not a JSON object" : document.error,
                 "; ignored");
    return {};
  }
  return RemoteConfigValues(std::move(document.value), RemoteValueSource::Cache);
}

std::string RemoteConfigValues::WriteCache(const std::string& path) const { return ReplaceFile(path, values_.dump()); }

const nlohmann::json* RemoteConfigValues::Find(std::string_view key) const {
  // The pointer refers into values_, so it holds only while this set is neither changed nor
  // destroyed.
  auto it = values_.find(key);
  return it == values_.end() ? nullptr : &*it;
}

void RemoteConfigValues::WrongType(std::string_view key, const char* wanted) const {
  Log::Warning("remote configuration: \"", key, "\" is not ", wanted, "; the default is used");
}

std::optional<bool> RemoteConfigValues::FindBool(std::string_view key) const {
  const nlohmann::json* value = Find(key);
  if (!value) return std::nullopt;
  if (value->is_boolean()) return value->get<bool>();
  WrongType(key, "a boolean");
  return std::nullopt;
}

std::optional<float> RemoteConfigValues::FindFloat(std::string_view key) const {
  const nlohmann::json* value = Find(key);
  if (!value) return std::nullopt;
  if (value->is_number()) {
    const double number = value->get<double>();
    // The range is checked on the double, before narrowing: 1e39 fits a double but exceeds float's
    // maximum of about 3.4e38 and is refused. Whole numbers pass is_number() too, so 5 reads as
    // 5.0f.
    if (std::fabs(number) <= std::numeric_limits<float>::max()) return static_cast<float>(number);
  }
  WrongType(key, "a number within float's range");
  return std::nullopt;
}

std::optional<int> RemoteConfigValues::FindInt(std::string_view key) const {
  const nlohmann::json* value = Find(key);
  if (!value) return std::nullopt;
  constexpr auto kMin = std::numeric_limits<int>::min();
  constexpr auto kMax = std::numeric_limits<int>::max();
  // Unsigned has to be tested first because is_number_integer() is true for it as well. Read as
  // int64, 18446744073709551615 would become -1 and pass the range test below.
  if (value->is_number_unsigned()) {
    if (value->get<std::uint64_t>() <= static_cast<std::uint64_t>(kMax)) return static_cast<int>(value->get<std::uint64_t>());
  } else if (value->is_number_integer()) {
    const std::int64_t number = value->get<std::int64_t>();
    if (number >= kMin && number <= kMax) return static_cast<int>(number);
  } else if (value->is_number_float()) {
    const double number = value->get<double>();
    // 1e3 is parsed as a floating number and gives 1000. 1e10 is whole but out of range, and
    // converting it to int would be undefined, so the range test must precede the cast.
    if (std::trunc(number) == number && number >= kMin && number <= kMax) return static_cast<int>(number);
  }
  WrongType(key, "an integer within int's range");
  return std::nullopt;
}

std::optional<std::string> RemoteConfigValues::FindJson(std::string_view key) const {
  const nlohmann::json* value = Find(key);
  if (!value) return std::nullopt;
  // The text is not parsed here: a string that is not JSON comes back without a warning, and the
  // caller's own parse has to handle it.
  if (value->is_string()) return value->get<std::string>();
  // Invalid UTF-8 cannot arrive here: the parser refused it.
  if (value->is_object() || value->is_array()) return value->dump();
  WrongType(key, "a JSON object, array or text");
  return std::nullopt;
}

std::optional<std::string> RemoteConfigValues::FindString(std::string_view key) const {
  const nlohmann::json* value = Find(key);
  if (!value) return std::nullopt;
  if (value->is_string()) return value->get<std::string>();
  WrongType(key, "a text");
  return std::nullopt;
}

}  // namespace platform::services
