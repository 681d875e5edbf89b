// Making the game state: the authored data, the player's profile and the values fixed
// from the settings in force.
#include "game/config/Config.h"
#include "game/core/EarningsInFlight.h"
#include "game/core/EventManager.h"
#include "game/core/Gamification.h"
#include "game/config/TuningData.h"
#include "game/merge/Economy.h"
#include "game/progression/SpecialOfferController.h"
#include "platform/core/Log.h"
#include "platform/store/PlayerPrefs.h"

namespace Quillon {

using platform::PlayerPrefs;

// The order matters: the settings come first, then the profile, then what is computed from both.
// An object that fails to claim the instance returns before it loads anything.
void Gamification::Awake() {
  if (!ClaimInstance()) return;
  const TuningData& data = TuningData::Current();
  // Settings and names that are already present win over the tuning data, which fills in just the
  // empty ones.
  if (gameSettingsLib.empty()) gameSettingsLib = data.gameSettingsLib;
  if (nicknames.empty()) nicknames = data.NicknamesText();
  if (gameSettingsLib.empty()) platform::Log::Error("game state: no game settings were loaded");
  for (GameSettings& settings : gameSettingsLib) settings.BuildCollectibleLib();

  LoadProfile();
  leagueManager.Init();
  if (Config::achievementsEnabled()) achievementManager.Init();
  if (Config::dailyRewardsEnabled()) LoadDailyRewardProfile();
  profile_.LoadEnvironments();
  PrecomputeMatchValues();
  match_.setMatchStats(MatchStat{});
  // Needs the names filled in above, as PrepareForMatch() reports an error if the list is empty.
  match_.BuildNicknameList(nicknames);
  // After the start level: the Constant prices and the caches depend on it.
  Economy::Init();
  if (SpecialOfferController::isEnabled())
    profile_.setSpecialOfferCount(PlayerPrefs::GetInt("SpecialOfferCount", 0));
  SpecialOfferController::Init();
  SetInterstitialFrequency();
  ComputeMaxWeakRange();
  // A payout cut short by the game's end is paid in full before anything reads the balance.
  EarningsInFlight::SettleAll();
}

const GameSettings& Gamification::gameSettings() const {
  static const GameSettings none;
  // Callers receive a reference, so the empty case uses a static default object. Code that reads
  // settings therefore needs no null check, but sees default values.
  return gameSettingsLib.empty() ? none : SelectGameSettings(gameSettingsLib);
}

void Gamification::LoadDailyRewardProfile() {
  // The number of authored rewards is passed along, so the settings must already be in place.
  profile_.LoadDailyRewards(gameSettings().metadata.rewards.size());
  CheckActiveDailyReward();
  formation_.LoadDeck();
}

void Gamification::SetInterstitialFrequency() {
  const float authored = gameSettings().interstitialFreq;
  float frequency = PlayerPrefs::HasKey("InterstitialFreq") ? PlayerPrefs::GetFloat("InterstitialFreq") : authored;
  // A stored value counts if it is nonzero and not above the authored one. With 60 authored, a
  // stored 45 is kept, while 0 or 90 gives 60.
  if (frequency == 0 || frequency > authored) frequency = authored;
  Config::interstitialFreq = frequency;
}

void Gamification::LoadProfile() {
  profile_.Load();
  // The match starts at the stored start level, so the profile has to be loaded first.
  match_.setPlayerLevel(profile_.playerStartLevel());
  formation_.Load(Config::slotsInitiallyRevealed() ? startFullFormation : startFormation);
  formation_.LoadMergeCounts();
}

// Copies the state that RestoreStoredState() can put back. The match state is not included, so its
// values survive a restore. A new persistent member has to be added to the struct and to both
// functions.
Gamification::StoredState Gamification::SaveStoredState() const {
  return {profile_, formation_, leagueManager, achievementManager, Economy::state(), shallShowLeagueComplete_};
}

void Gamification::RestoreStoredState(StoredState state) {
  profile_ = std::move(state.profile);
  formation_ = std::move(state.formation);
  leagueManager = std::move(state.leagues);
  achievementManager = std::move(state.achievements);
  Economy::Restore(std::move(state.economy));
  shallShowLeagueComplete_ = state.shallShowLeagueComplete;
  // The screens drew the values being undone.
  if (EventManager* bus = EventManager::Instance()) bus->SendEvent(UIRefreshType::All);
}

void Gamification::setCurrentCollection(int value) {
  // An unchanged value sends no event, which spares the listeners a needless refresh.
  if (value == currentCollection()) return;
  match_.setCurrentCollection(value);
  if (EventManager* bus = EventManager::Instance()) bus->SendEvent(UIRefreshType::Collection);
}

}  // namespace Quillon
