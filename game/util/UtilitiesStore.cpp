// Lists kept in the profile store.
#include <charconv>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "game/util/Utilities.h"
#include "platform/core/JsonFile.h"
#include "platform/core/Log.h"
#include "platform/store/PlayerPrefs.h"

namespace Quillon {

using platform::PlayerPrefs;

// The counterpart of ParseInts: {3, -1, 20} becomes "3,-1,20".
std::string Utilities::JoinInts(const std::vector<int>& data) {
  std::string text;
  for (std::size_t i = 0; i < data.size(); ++i) {
    if (i > 0) text += ',';
    text += std::to_string(data[i]);
  }
  return text;
}

// Reads all or nothing: one bad piece discards the values before it and answers nullopt, while an
// empty text is a valid empty list. Spaces are not skipped, so "1, 2" is refused.
std::optional<std::vector<int>> Utilities::ParseInts(std::string_view text) {
  std::vector<int> values;
  if (text.empty()) return values;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = text.find(',', start);
    const std::string_view piece = text.substr(start, comma == std::string_view::npos ? text.size() - start : comma - start);
    int value = 0;
    const char* begin = piece.data();
    const char* end = piece.data() + piece.size();
    if (!piece.empty() && *begin == '+') ++begin;  // decimal texts may carry a plus sign
    const auto [stop, error] = std::from_chars(begin, end, value);
    // An empty piece, as in "1,,2" or after a trailing comma, is refused, and so are trailing
    // characters and numbers beyond int. A lone "+" leaves from_chars no digits and fails too.
    if (piece.empty() || error != std::errc() || stop != end) return std::nullopt;
    values.push_back(value);
    // The piece without a comma behind it is the last one, so this is the way out for a
    // well-formed list.
    if (comma == std::string_view::npos) return values;
    start = comma + 1;
  }
}

void Utilities::SerializeAndSaveInt(const std::string& key, const std::vector<int>& data) {
  PlayerPrefs::SetString(key, JoinInts(data));
}

std::vector<int> Utilities::DeserializeInt(const std::string& key, const std::vector<int>& fallback) {
  const std::string text = PlayerPrefs::GetString(key);
  // The test is on the optional, not on the list: an empty stored text gives an empty list here,
  // not the fallback.
  if (auto values = ParseInts(text)) return *values;
  platform::Log::Warning("profile: \"", key, "\" holds \"", text, "\", which is not a list of numbers; using \"",
                         JoinInts(fallback), "\"");
  return fallback;
}

void Utilities::SaveInt64(const std::string& key, std::int64_t value) {
  PlayerPrefs::SetString(key, std::to_string(value));
}

std::int64_t Utilities::DeserializeInt64(const std::string& key, std::int64_t fallback) {
  // A key that was never stored is no damage, so it falls back without a warning.
  if (!PlayerPrefs::HasKey(key)) return fallback;
  const std::string text = PlayerPrefs::GetString(key);
  // No text at all: either stored empty or stored as another type, which the store has
  // already reported under the key's name.
  if (text.empty()) return fallback;
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be one number within 64 bits: "12x" and 9223372036854775808 both fall
  // back. Unlike in ParseInts, a leading plus sign is refused.
  if (error != std::errc() || end != text.data() + text.size()) {
    platform::Log::Warning("profile: \"", key, "\" holds \"", text, "\", not a number; using ", fallback);
    return fallback;
  }
  return value;
}

void Utilities::SerializeAndSaveFloat(const std::string& key, const std::vector<float>& data) {
  // {1.5, 2} is stored as "[1.5,2.0]". JSON has no NaN or infinity; the library writes them as
  // null, which DeserializeFloat does not accept as a number.
  PlayerPrefs::SetString(key, nlohmann::json(data).dump());
}

std::vector<float> Utilities::DeserializeFloat(const std::string& key, const std::vector<float>& fallback) {
  std::string error;
  const nlohmann::json doc = platform::ParseJson<nlohmann::json>(PlayerPrefs::GetString(key), error);
  // Text that fails to parse and JSON of another shape, such as an object, both end at the
  // fallback, with no log line written here. An empty array is a valid empty list.
  if (error.empty() && doc.is_array()) {
    std::vector<float> values;
    for (const auto& item : doc) {
      // A number beyond float was never written by the game; narrowing it is undefined.
      if (!item.is_number() || !(std::fabs(item.get<double>()) <= std::numeric_limits<float>::max())) return fallback;
      // Whole numbers in the JSON pass as well, since every number is read as a double before it
      // is narrowed.
      values.push_back(static_cast<float>(item.get<double>()));
    }
    return values;
  }
  return fallback;
}

}  // namespace Quillon
