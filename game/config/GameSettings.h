#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "game/config/CharacterSettings.h"
#include "game/config/CollectibleData.h"
#include "game/config/EconomySettings.h"
#include "game/config/GameMetadata.h"
#include "game/config/Progression.h"

namespace Quillon {

// One authored variant of the game's numbers. The game state holds three and plays the
// one that SelectGameSettings picks.
struct GameSettings {
  std::vector<Progression> progressions;  // [0] control, [1] the progression test cohort
  EconomySettings economy;
  GameMetadata metadata;
  std::vector<CharacterSettings> characterSettings;  // [0] default, [1] easy chase
  float areaMaxStartRadius = 0;
  float areaMinStartRadius = 0;
  float areaMinRadius = 0;
  float spawnMinRadius = 0;
  float battleRoyaleVisibilityRadius = 0;
  float deathMatchRadius = 0;
  int deathMatchDuration = 0;
  std::vector<float> tutorialPlayerRadiusLimits;  // squared, one per guided step
  float collectibleFillRate = 0;
  float spawnStartTime = 0;
  float fakeEnemyRate = 0;
  int minParticipantCount = 0;
  int maxParticipantCount = 0;
  float postEliminationMatchTime = 0;
  int maxSlotCount = 0;
  int mergeGemEarning = 0;
  std::vector<float> earningSliceRange;
  float earningSliceSize = 0;
  std::vector<float> medalMultipliers;
  std::vector<int> medalRubyRates;
  std::vector<int> gemEarningMultipliers;
  float cardRewardRate = 0;
  int leagueFinishRanking = 0;
  bool unlockSlotsWithRV = false;
  int autoMergeRVAward = 0;
  int autoMergeInitialGift = 0;      // auto-merges given when the start level first enables them
  int autoMergePlayerLevelGift = 0;  // auto-merges given for every later new start level
  float interstitialFreq = 0;
  float interstitialStartMatchCount = 0;
  int ratingShowFreq = 0;
  int specialOfferTimeLimit = 0;
  int specialOfferMatchLimit = 0;
  int specialOfferGoldMultiplier = 0;

  // Built from the progression in force by BuildCollectibleLib, not authored.
  std::map<CollectibleType, CollectibleData> collectibleLib;

  // The progression of the player's progression cohort; read on every call, so a cohort
  // assigned during play takes effect at once.
  const Progression& progression() const;
  // The easy-chase cohort's settings or the default ones, read on every call.
  const CharacterSettings& character() const;

  // Run whenever the record is loaded or put in force: the first collectibleSet entry of
  // each type wins.
  void BuildCollectibleLib();

  // A type missing from collectibleLib is an authoring fault: it is logged, and the
  // answer is an empty template name (no body is made) and 0 points.
  const std::string& GetCollectibleTemplate(CollectibleType type) const;
  int GetCollectiblePoint(CollectibleType type) const;
};

// Which record of the library a device plays: installs up to 1013 the first, exactly 1014
// the second, later ones the third in the "MD" economy cohort and the first otherwise.
int GameSettingsIndexFor(int initialVersionNum, const std::string& economyCohort);

// The record in force for Config's first installed version and economy cohort; an index
// past a short library reads its last record.
const GameSettings& SelectGameSettings(const std::vector<GameSettings>& gameSettingsLib);

}  // namespace Quillon
