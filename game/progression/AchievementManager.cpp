/*
 * Keeps the list of missions in memory and mirrors it to one text in PlayerPrefs. Init fills the
 * list, either from the stored text through ParseMissions or afresh through CreateAll, and must
 * run before progress is logged, because Log and DidClaim ignore a type that is not in the list.
 * Log raises the counters and DidClaim moves the mission to its next level; claimability is not
 * stored but worked out from the counters on each query. Changes reach the store only through
 * Save, which writes the whole list, and the interface hears of them through the event bus.
 */
#include "game/progression/AchievementManager.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>

#include <nlohmann/json.hpp>

#include "game/core/EventManager.h"
#include "game/util/Saturating.h"
#include "platform/core/JsonFile.h"
#include "platform/core/Log.h"
#include "platform/store/PlayerPrefs.h"

namespace Quillon {

using platform::PlayerPrefs;

namespace {
// Takes an integer from minimum up to the int limit. On failure value stays as it was, and
// fractions are refused even when whole, such as 2.0.
bool ReadInt(const nlohmann::json& object, const char* key, int minimum, int& value) {
  const auto found = object.find(key);
  if (found == object.end() || !found->is_number_integer()) return false;
  // A number past the signed 64-bit range would turn negative in the conversion below, so unsigned
  // ones are measured as unsigned first.
  if (found->is_number_unsigned() && found->get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
    return false;
  const auto number = found->get<std::int64_t>();
  if (number < minimum || number > std::numeric_limits<int>::max()) return false;
  value = static_cast<int>(number);
  return true;
}

// The missions as written: every record whole, each type once; a type the document
// lacks (it was written before that mission existed) starts afresh.
std::optional<std::vector<Achievement>> ParseMissions(const std::string& text) {
  std::string error;
  const nlohmann::json json = platform::ParseJson<nlohmann::json>(text, error);
  if (!error.empty() || !json.is_object()) return std::nullopt;
  const auto list = json.find("achievements");
  if (list == json.end() || !list->is_array()) return std::nullopt;
  std::vector<Achievement> missions;
  // The loop skips None, so type t sits at index t - 1; the records read below replace these fresh
  // ones in place, whatever order the text has them in.
  for (int t = 1; t < kAchievementTypeCount; ++t) missions.push_back(AchievementManager::Create(static_cast<AchievementType>(t)));
  std::vector<bool> seen(missions.size(), false);
  for (const nlohmann::json& item : *list) {
    // One malformed item rejects the whole text, so a list is never taken over in part.
    if (!item.is_object()) return std::nullopt;
    Achievement mission;
    int type = 0;
    if (!ReadInt(item, "type", 1, type) || type >= kAchievementTypeCount || !ReadInt(item, "level", 1, mission.level) ||
        !ReadInt(item, "count", 0, mission.count) || !ReadInt(item, "levelCount", 0, mission.levelCount))
      return std::nullopt;
    mission.type = static_cast<AchievementType>(type);
    const auto index = static_cast<std::size_t>(type - 1);
    if (seen[index]) return std::nullopt;
    seen[index] = true;
    missions[index] = mission;
  }
  return missions;
}

void Refresh() {
  if (EventManager* bus = EventManager::Instance()) bus->SendEvent(UIRefreshType::Achievements);
}
}  // namespace

// A missing key is a normal first start and gives no warning.
void AchievementManager::Init() {
  achievements.clear();
  if (PlayerPrefs::HasKey(prefsKey)) {
    if (Load()) return;
    platform::Log::Warning("achievements: \"", prefsKey, "\" cannot be read; every mission starts again");
  }
  // CreateAll also saves, so a text that could not be read is overwritten here.
  CreateAll();
}

bool AchievementManager::Load() {
  // Parsed into a separate list, so a failure leaves the current missions untouched.
  std::optional<std::vector<Achievement>> missions = ParseMissions(PlayerPrefs::GetString(prefsKey));
  if (!missions) return false;
  achievements = std::move(*missions);
  return true;
}

std::string AchievementManager::ToJson() const {
  // The ordered variant writes keys in the order they are added; plain nlohmann::json would sort
  // them.
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const Achievement& mission : achievements) {
    nlohmann::ordered_json item;
    item["type"] = static_cast<int>(mission.type);
    item["level"] = mission.level;
    item["count"] = mission.count;
    item["levelCount"] = mission.levelCount;
    list.push_back(std::move(item));
  }
  nlohmann::ordered_json document;
  document["achievements"] = std::move(list);
  return document.dump();
}

void AchievementManager::Save() const { PlayerPrefs::SetString(prefsKey, ToJson()); }

void AchievementManager::CreateAll() {
  achievements.clear();
  for (int t = 1; t < kAchievementTypeCount; ++t) achievements.push_back(Create(static_cast<AchievementType>(t)));
  Save();
}

Achievement AchievementManager::Create(AchievementType type) { return Achievement{type, 1, 0, 0}; }

// With shallSave false the progress lives only in memory until something else calls Save.
void AchievementManager::Log(AchievementType type, int count, bool shallSave) {
  Achievement* mission = Get(type);
  if (!mission) return;
  // Both counters stop at the int limit. A wrapped, negative one would be refused by ReadInt at
  // the next load, and the whole list with it.
  mission->count = SaturatingAdd(mission->count, count);
  mission->levelCount = SaturatingAdd(mission->levelCount, count);
  if (mission->canClaim()) {
    Refresh();
    // The level reported is the one just completed, as it rises only in DidClaim.
    if (EventManager* bus = EventManager::Instance())
      bus->SendAnalyticsEvent(AnalyticsType::Achievement, "Completed", AchievementTypeName(type), mission->level);
  }
  if (shallSave) Save();
}

// Does not test canClaim() or pay anything; that is up to the caller. AwardAmount works from the
// level, so an award read after this call is the next level's.
void AchievementManager::DidClaim(AchievementType type) {
  Achievement* mission = Get(type);
  if (!mission) return;
  mission->levelCount = 0;
  mission->level = SaturatingAdd(mission->level, 1);
  // Stored and announced only after both fields have changed, so the text and the listeners get
  // the new level with its progress at zero.
  Save();
  Refresh();
}

// The pointer leads into the vector: Init, Load and CreateAll replace the elements and leave it
// dangling.
Achievement* AchievementManager::Get(AchievementType type) {
  const auto found = std::find_if(achievements.begin(), achievements.end(),
                                  [type](const Achievement& mission) { return mission.type == type; });
  return found == achievements.end() ? nullptr : &*found;
}

const Achievement* AchievementManager::Get(AchievementType type) const {
  // Casting const away is harmless here because the search changes nothing.
  return const_cast<AchievementManager*>(this)->Get(type);
}

const Achievement* AchievementManager::GetSingleCompleted() const {
  const auto found = std::find_if(achievements.begin(), achievements.end(),
                                  [](const Achievement& mission) { return mission.canClaim(); });
  return found == achievements.end() ? nullptr : &*found;
}

// Counted anew on each call, so there is no cached number to keep in step with Log and DidClaim.
int AchievementManager::claimableCount() const {
  return static_cast<int>(std::count_if(achievements.begin(), achievements.end(),
                                        [](const Achievement& mission) { return mission.canClaim(); }));
}

}  // namespace Quillon
