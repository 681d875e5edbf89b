/*
 * Picks which authored numbers a player gets, in two stages. SelectGameSettings chooses a record
 * by first installed version and economy cohort, and progression() then chooses a ladder inside it
 * by progression cohort. The collectible getters read a map built from that ladder, so
 * BuildCollectibleLib must run before them and again after the ladder changes.
 */
#include "game/config/GameSettings.h"

#include <algorithm>

#include "game/config/Config.h"
#include "platform/core/Log.h"

namespace Quillon {

namespace {

constexpr int kLastSharedVersion = 1013;  // installs up to here all play the first record
constexpr int kConstantEconomyVersion = 1014;
const char* const kMinifiedEconomyCohort = "MD";

const CollectibleData* FindCollectible(const std::map<CollectibleType, CollectibleData>& lib,
                                       CollectibleType type) {
  const auto found = lib.find(type);
  if (found != lib.end()) return &found->second;
  platform::Log::Error("GameSettings: no collectible of type ", static_cast<int>(type),
                       " in the collectible library");
  return nullptr;
}

}  // namespace

const Progression& GameSettings::progression() const {
  // Static because a reference is returned: the empty fallback has to outlive the call.
  static const Progression none;
  if (progressions.empty()) return none;
  const int cohort = Config::progCohortIndex;
  // Only cohort 1 plays the second ladder; 0, 2 and higher play the first, as does cohort 1 when
  // just one ladder is authored.
  const std::size_t index = (cohort == 1 && progressions.size() > 1) ? 1 : 0;
  return progressions[index];
}

void GameSettings::BuildCollectibleLib() {
  collectibleLib.clear();
  for (const CollectibleData& collectible : progression().collectibleSet) {
    collectibleLib.emplace(collectible.type, collectible);  // keeps an earlier entry
  }
}

const std::string& GameSettings::GetCollectibleTemplate(CollectibleType type) const {
  static const std::string none;
  const CollectibleData* collectible = FindCollectible(collectibleLib, type);
  return collectible ? collectible->templateName : none;
}

int GameSettings::GetCollectiblePoint(CollectibleType type) const {
  const CollectibleData* collectible = FindCollectible(collectibleLib, type);
  return collectible ? collectible->point : 0;
}

// The order of the tests matters: the economy cohort counts only from 1015 on, so a 1013 install
// in "MD" still gets 0.
int GameSettingsIndexFor(int initialVersionNum, const std::string& economyCohort) {
  if (initialVersionNum <= kLastSharedVersion) return 0;
  if (initialVersionNum == kConstantEconomyVersion) return 1;
  return economyCohort == kMinifiedEconomyCohort ? 2 : 0;
}

const GameSettings& SelectGameSettings(const std::vector<GameSettings>& gameSettingsLib) {
  static const GameSettings none;
  if (gameSettingsLib.empty()) {
    platform::Log::Error("GameSettings: the settings library is empty");
    return none;
  }
  const int index = GameSettingsIndexFor(Config::initialVersionNum, Config::economyCohort);
  const int last = static_cast<int>(gameSettingsLib.size()) - 1;
  // With two records, index 2 is lowered to 1; the empty library has already returned, so last is
  // at least 0.
  return gameSettingsLib[static_cast<std::size_t>(std::min(index, last))];
}

}  // namespace Quillon
