// The player's profile: what is stored, under which key, and when.
#include <algorithm>
#include <functional>

#include "game/config/Config.h"
#include "game/core/EventManager.h"
#include "game/core/Gamification.h"
#include "game/config/TuningData.h"
#include "game/merge/Economy.h"
#include "game/util/Extensions.h"
#include "game/util/Utilities.h"
#include "platform/core/Log.h"
#include "platform/store/PlayerPrefs.h"

namespace Quillon {

using platform::PlayerPrefs;

namespace {
void RefreshEarnings() {
  if (EventManager* bus = EventManager::Instance()) bus->SendEvent(UIRefreshType::Earnings);
}
}  // namespace

void Gamification::Awake() {
  if (!ClaimInstance()) return;
  const TuningData& data = TuningData::Current();
  if (gameSettingsLib.empty()) gameSettingsLib = data.gameSettingsLib;
  if (nicknames.empty()) nicknames = data.NicknamesText();
  if (gameSettingsLib.empty()) platform::Log::Error("game state: no game settings were loaded");
  for (GameSettings& settings : gameSettingsLib) settings.BuildCollectibleLib();

  LoadProfile();
  leagueManager.Init();
  if (Config::dailyRewardsEnabled()) LoadDailyRewardProfile();
  if (PlayerPrefs::HasKey("Environments")) environments = Utilities::DeserializeInt("Environments", {});
  PrecomputeMatchValues();
  matchStats.Reset();
  BuildNicknameList();
  // After the start level: the Constant prices and the caches depend on it.
  Economy::Init();
  SetInterstitialFrequency();
  ComputeMaxWeakRange();
}

const GameSettings& Gamification::gameSettings() const {
  static const GameSettings none;
  return gameSettingsLib.empty() ? none : SelectGameSettings(gameSettingsLib);
}

void Gamification::LoadDailyRewardProfile() {
  const std::vector<int> unclaimed(gameSettings().metadata.rewards.size(), 0);
  if (!PlayerPrefs::HasKey("DailyRewards")) Utilities::SerializeAndSaveInt("DailyRewards", unclaimed);
  dailyRewardStats = Utilities::DeserializeInt("DailyRewards", unclaimed);
  if (PlayerPrefs::HasKey("CardDeck")) {
    cardDeck = Utilities::DeserializeInt("CardDeck", {});
    std::sort(cardDeck.begin(), cardDeck.end(), std::greater<>());
  } else {
    cardDeck.clear();
    SaveCardDeck();
  }
}

void Gamification::BuildNicknameList() {
  nickNameList.clear();
  std::size_t start = 0;
  while (start <= nicknames.size() && !nicknames.empty()) {
    const std::size_t comma = std::min(nicknames.find(',', start), nicknames.size());
    if (comma > start) nickNameList.push_back(nicknames.substr(start, comma - start));
    start = comma + 1;
  }
  Extensions::Shuffle(nickNameList);
}

void Gamification::SetInterstitialFrequency() {
  const float authored = gameSettings().interstitialFreq;
  float frequency = PlayerPrefs::HasKey("InterstitialFreq") ? PlayerPrefs::GetFloat("InterstitialFreq") : authored;
  if (frequency == 0 || frequency > authored) frequency = authored;
  Config::interstitialFreq = frequency;
}

void Gamification::LoadProfile() {
  if (PlayerPrefs::HasKey("MatchCount")) {
    matchCount_ = PlayerPrefs::GetInt("MatchCount");
  } else {
    matchCount_ = 0;
    PlayerPrefs::SetInt("MatchCount", 0);
  }

  setPlayerStartLevel(PlayerPrefs::GetInt("PlayerStartLevel", 1));
  playerLevel = playerStartLevel_;

  setGem(Utilities::DeserializeInt64("Gem", 0));
  setCard(Utilities::DeserializeInt64("Card", 0));
  setRuby(PlayerPrefs::GetInt("Ruby", 0));
  setTicket(PlayerPrefs::GetInt("Ticket", 0));
  setAutoMergeCredit(PlayerPrefs::GetInt("AutoMergeCredit", 0));

  const std::vector<int> noMedals = {0, 0, 0};
  if (!PlayerPrefs::HasKey("Medals")) Utilities::SerializeAndSaveInt("Medals", noMedals);
  medals_ = Utilities::DeserializeInt("Medals", noMedals);
  if (medals_.size() < 3) medals_.resize(3, 0);

  const std::vector<int>& firstFormation = Config::slotsInitiallyRevealed() ? startFullFormation : startFormation;
  if (!PlayerPrefs::HasKey("Formation")) Utilities::SerializeAndSaveInt("Formation", firstFormation);
  formation = Utilities::DeserializeInt("Formation", firstFormation);
  RepairFormationReservations();

  if (PlayerPrefs::HasKey("CardMergeCounts")) cardMergeCounts = Utilities::DeserializeInt("CardMergeCounts", {});

  setLevelPurchaseCount(PlayerPrefs::GetInt("LevelPurchaseCount", 0));
}

void Gamification::setMatchCount(int value) {
  if (value == matchCount_) return;
  matchCount_ = value;
  PlayerPrefs::SetInt("MatchCount", value);
}

void Gamification::setPlayerStartLevel(int value) {
  Economy::SwitchToConstantPriceIfDue();
  playerStartLevel_ = value;
  PlayerPrefs::SetInt("PlayerStartLevel", value);
}

void Gamification::setGem(std::int64_t value) {
  gem_ = value;
  RefreshEarnings();
  Utilities::SaveInt64("Gem", value);
}

void Gamification::setCard(std::int64_t value) {
  card_ = value;
  RefreshEarnings();
  Utilities::SaveInt64("Card", value);
}

void Gamification::setRuby(int value) {
  ruby_ = value;
  RefreshEarnings();
  PlayerPrefs::SetInt("Ruby", value);
}

void Gamification::setTicket(int value) {
  ticket_ = value;
  RefreshEarnings();
  PlayerPrefs::SetInt("Ticket", value);
}

void Gamification::setAutoMergeCredit(int value) {
  autoMergeCredit_ = value;
  RefreshEarnings();
  PlayerPrefs::SetInt("AutoMergeCredit", value);
}

int Gamification::GetMedalCount(Medal medal) const {
  const auto index = static_cast<std::size_t>(medal);
  return index < medals_.size() ? medals_[index] : 0;
}

void Gamification::SetMedalCount(Medal medal, int count) {
  const auto index = static_cast<std::size_t>(medal);
  if (index >= medals_.size()) medals_.resize(index + 1, 0);
  medals_[index] = count;
  SaveMedals();
}

void Gamification::SaveMedals() { Utilities::SerializeAndSaveInt("Medals", medals_); }

void Gamification::SaveCardDeck() {
  std::sort(cardDeck.begin(), cardDeck.end(), std::greater<>());
  Utilities::SerializeAndSaveInt("CardDeck", cardDeck);
}

void Gamification::SaveDailyRewardStats() { Utilities::SerializeAndSaveInt("DailyRewards", dailyRewardStats); }

void Gamification::SaveEnvironments() { Utilities::SerializeAndSaveInt("Environments", environments); }

void Gamification::setLevelPurchaseCount(int value) {
  levelPurchaseCount_ = value;
  PlayerPrefs::SetInt("LevelPurchaseCount", value);
}

void Gamification::setSpecialOfferCount(int value) {
  specialOfferCount_ = value;
  PlayerPrefs::SetInt("SpecialOfferCount", value);
}

void Gamification::setCurrentCollection(int value) {
  if (value == currentCollection_) return;
  currentCollection_ = value;
  if (EventManager* bus = EventManager::Instance()) bus->SendEvent(UIRefreshType::Collection);
}

}  // namespace Quillon
