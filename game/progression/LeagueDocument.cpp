/*
 * Converts the league records between memory and their JSON text. Parse works from the outside in,
 * through ReadRecord, ReadMember and ReadInteger, and a failure at any of these levels gives up
 * the whole document, so the caller never gets part of it. ToJson writes the same keys, which must
 * stay in step with those Parse looks up.
 */
#include "game/progression/LeagueDocument.h"

#include <cstdint>
#include <limits>

#include <nlohmann/json.hpp>

#include "platform/core/JsonFile.h"

namespace Quillon {

namespace {
// An integer of the document that fits T; a larger one was never written by the game,
// and taking it would wrap.
template <class T>
bool ReadInteger(const nlohmann::json& json, T& value) {
  if (!json.is_number_integer()) return false;
  // nlohmann::json holds non-negative parsed integers as unsigned, so each kind is compared in its
  // own signedness; a huge unsigned value read as signed would look negative and slip past the
  // upper bound.
  if (json.is_number_unsigned()) {
    if (json.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) return false;
  } else if (json.get<std::int64_t>() < std::numeric_limits<T>::min() ||
             json.get<std::int64_t>() > std::numeric_limits<T>::max()) {
    return false;
  }
  value = static_cast<T>(json.get<std::int64_t>());
  return true;
}

// ReadInteger takes its limits from the type of the field passed in, so widening a field widens
// the accepted range too.
bool ReadMember(const nlohmann::json& object, const char* key, auto& value) {
  const auto found = object.find(key);
  return found != object.end() && ReadInteger(*found, value);
}

// One record, or false when its shape is not the one written.
bool ReadRecord(const nlohmann::json& json, LeaguePlayerData& record) {
  if (!json.is_object() || !ReadMember(json, "id", record.id) || !ReadMember(json, "maxEarning", record.maxEarning))
    return false;
  const auto counters = json.find("data");
  // The length must match exactly, because the loop below indexes both lists by the record's own
  // size.
  if (counters == json.end() || !counters->is_array() || counters->size() != record.data.size()) return false;
  for (std::size_t i = 0; i < record.data.size(); ++i) {
    if (!ReadInteger((*counters)[i], record.data[i])) return false;
  }
  return true;
}
}  // namespace

std::optional<LeagueDocument> LeagueDocument::Parse(std::string_view text) {
  std::string error;
  const nlohmann::json json = platform::ParseJson<nlohmann::json>(text, error);
  LeagueDocument document;
  if (!error.empty() || !json.is_object() || !ReadMember(json, "activeLeagueID", document.activeLeagueID))
    return std::nullopt;
  const auto records = json.find("data");
  // An empty list is refused because LeagueManager::Load takes the last record without checking
  // that there is one.
  if (records == json.end() || !records->is_array() || records->empty()) return std::nullopt;
  for (const nlohmann::json& item : *records) {
    LeaguePlayerData record;
    if (!ReadRecord(item, record)) return std::nullopt;
    document.data.push_back(record);
  }
  const auto switchFlag = json.find("shallSwitchToNewest");
  // Unlike the other fields this one is optional: missing or not a boolean, it reads as false.
  document.shallSwitchToNewest = switchFlag != json.end() && switchFlag->is_boolean() && switchFlag->get<bool>();
  return document;
}

std::string LeagueDocument::ToJson() const {
  // The ordered type keeps the keys in the order written here, where plain nlohmann::json would
  // sort them.
  nlohmann::ordered_json records = nlohmann::ordered_json::array();
  for (const LeaguePlayerData& record : data) {
    nlohmann::ordered_json item;
    item["id"] = record.id;
    item["data"] = record.data;
    item["maxEarning"] = record.maxEarning;
    records.push_back(std::move(item));
  }
  nlohmann::ordered_json document;
  document["activeLeagueID"] = activeLeagueID;
  document["data"] = std::move(records);
  document["shallSwitchToNewest"] = shallSwitchToNewest;
  return document.dump();
}

}  // namespace Quillon
