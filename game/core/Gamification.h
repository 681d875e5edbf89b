#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/config/GameSettings.h"
#include "game/progression/Medal.h"
#include "platform/scene/Component.h"
#include "platform/scene/Singleton.h"

namespace Quillon {

// The game state: the player's profile and the rules of the match, of its results
// and of the merge economy. Every stored value is written by the setter that changes
// it; there is no save step. The implementation is split by concern across
// Gamification*.cpp files.
class Gamification : public platform::Component, public platform::Singleton<Gamification> {
 public:
  static inline const std::vector<int> startFormation = {1, 0, 0};
  static inline const std::vector<int> startFullFormation = {1, 0, 0, 0, 0, 0, 0, 0};

  void Awake() override;

  // ---- authored data ----
  // The settings variants the scene was built with; the one in force is chosen on
  // every access, so a cohort assigned during play takes effect at once.
  std::vector<GameSettings> gameSettingsLib;
  const GameSettings& gameSettings() const;
  std::string nicknames;                  // every opponent name, joined by ","
  std::vector<std::string> nickNameList;  // split and shuffled at creation

  // ---- profile ----
  int matchCount() const { return matchCount_; }
  void setMatchCount(int value);  // writes only when the value changes
  int playerStartLevel() const { return playerStartLevel_; }
  void setPlayerStartLevel(int value);

  // Currencies: each setter stores and asks the interface to redraw earnings, even
  // when the value is unchanged.
  std::int64_t gem() const { return gem_; }
  void setGem(std::int64_t value);
  std::int64_t card() const { return card_; }
  void setCard(std::int64_t value);
  int ruby() const { return ruby_; }
  void setRuby(int value);
  int ticket() const { return ticket_; }
  void setTicket(int value);
  int autoMergeCredit() const { return autoMergeCredit_; }
  void setAutoMergeCredit(int value);

  const std::vector<int>& medals() const { return medals_; }
  int GetMedalCount(Medal medal) const;
  void SetMedalCount(Medal medal, int count);
  void SaveMedals();

  std::vector<int> formation;
  std::optional<std::vector<int>> cardMergeCounts;
  std::vector<int> dailyRewardStats;
  std::vector<int> cardDeck;  // highest card first
  std::vector<int> environments;
  void SaveCardDeck();
  void SaveDailyRewardStats();
  void SaveEnvironments();
  void SaveFormation();

  int levelPurchaseCount() const { return levelPurchaseCount_; }
  void setLevelPurchaseCount(int value);
  int specialOfferCount() const { return specialOfferCount_; }
  void setSpecialOfferCount(int value);

  // ---- the running match ----
  int playerLevel = 1;
  int currentCollection() const { return currentCollection_; }
  void setCurrentCollection(int value);  // redraws the collection when it changes
  float matchStartTime = 0;

 private:
  void LoadProfile();
  void LoadDailyRewardProfile();
  void BuildNicknameList();
  void SetInterstitialFrequency();

  int matchCount_ = 0;
  int playerStartLevel_ = 1;
  std::int64_t gem_ = 0;
  std::int64_t card_ = 0;
  int ruby_ = 0;
  int ticket_ = 0;
  int autoMergeCredit_ = 0;
  std::vector<int> medals_ = {0, 0, 0};
  int levelPurchaseCount_ = 0;
  int specialOfferCount_ = 0;
  int currentCollection_ = 0;
};

}  // namespace Quillon
