#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "game/progression/DailyRewardTypes.h"
#include "game/progression/Medal.h"

namespace Quillon {

// The values the player's profile stores: matches played, the start level, the
// currencies, medals, purchase counters, daily reward claims and the environments
// owned. A number's setter stores it before it returns; a list is changed in place by
// the game and stored by its Save step. The currency setters also ask the interface to
// redraw the earnings, even when the value is unchanged.
class PlayerProfile {
 public:
  // Reads every value, storing the first value of those the profile has never held.
  void Load();
  void LoadDailyRewards(std::size_t days);
  void LoadEnvironments();

  int matchCount() const { return matchCount_; }
  void setMatchCount(int value);  // writes only when the value changes
  int playerStartLevel() const { return playerStartLevel_; }
  void setPlayerStartLevel(int value);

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

  int levelPurchaseCount() const { return levelPurchaseCount_; }
  void setLevelPurchaseCount(int value);
  int specialOfferCount() const { return specialOfferCount_; }
  void setSpecialOfferCount(int value);

  const std::vector<int>& dailyRewardStats() const { return dailyRewardStats_; }
  void SaveDailyRewardStats();
  void SetDailyRewardState(std::size_t day, DailyRewardState state) {
    if (day < dailyRewardStats_.size()) dailyRewardStats_[day] = static_cast<int>(state);
  }
  // The one consumable reward in use, stored by the game state's daily-reward steps.
  const std::optional<DailyReward>& activeDailyReward() const { return activeDailyReward_; }
  void setActiveDailyReward(std::optional<DailyReward> value) { activeDailyReward_ = std::move(value); }
  const std::vector<int>& environments() const { return environments_; }
  void setEnvironments(std::vector<int> value) { environments_ = std::move(value); }
  void SaveEnvironments();

 private:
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
  std::vector<int> dailyRewardStats_;
  std::optional<DailyReward> activeDailyReward_;
  std::vector<int> environments_;
};

}  // namespace Quillon
