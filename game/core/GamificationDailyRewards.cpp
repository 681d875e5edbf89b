// The daily-reward calendar's days and the one active reward: claiming, using up and
// expiry. Every change of the stored days or of the active reward is one transaction.
#include <cstddef>

#include "game/config/Config.h"
#include "game/core/EventManager.h"
#include "game/core/Gamification.h"
#include "game/progression/DailyReward.h"
#include "game/util/Utilities.h"
#include "platform/core/Log.h"
#include "platform/store/PlayerPrefs.h"

namespace Quillon {

using platform::PlayerPrefs;

namespace {
// Loading, storing and expiry share this one key, so they act on the same record.
constexpr const char* kActiveDailyRewardKey = "ActiveDailyReward";
constexpr int kSecondsPerDay = 86400;

void RefreshActiveDailyReward() {
  if (EventManager* bus = EventManager::Instance()) bus->SendEvent(UIRefreshType::ActiveDailyReward);
}
}  // namespace

// A reward of type None counts as no active reward, even though the optional holds a value.
bool Gamification::hasActiveDailyReward() const {
  return activeDailyReward() && activeDailyReward()->type != DailyRewardType::None;
}

int Gamification::dailyRewardCount() const { return static_cast<int>(gameSettings().metadata.rewards.size()); }

bool Gamification::hasClaimableDailyReward() const {
  // Without network time the day becomes 0, which the range check below rejects. With 7 rewards,
  // day 7 reads index 6 and day 8 is refused.
  const int day = Config::liveToday > 0 ? Config::daysSinceInstall() : 0;
  // Day d offers the reward of index d - 1, up to and including the list's last day.
  if (day < 1 || day > dailyRewardCount()) return false;
  const auto index = static_cast<std::size_t>(day - 1);
  // The stored states can be fewer than the rewards in the settings, so the index is checked
  // before it is read.
  return index < dailyRewardStats().size() &&
         dailyRewardStats()[index] == static_cast<int>(DailyRewardState::None);
}

int Gamification::todayDailyRewardIndex() const {
  if (Config::liveToday <= 0) return -1;
  // There is no upper limit: past the calendar's end the index runs beyond the list, and
  // GetDailyReward answers null for it.
  return Config::daysSinceInstall() - 1;
}

const DailyReward* Gamification::GetDailyReward(int index) const {
  const auto& rewards = gameSettings().metadata.rewards;
  if (index < 0 || static_cast<std::size_t>(index) >= rewards.size()) return nullptr;
  return &rewards[static_cast<std::size_t>(index)];
}

// Writes nothing when no reward is active; removing the key is left to ExpireActiveDailyReward.
void Gamification::StoreActiveDailyReward() {
  if (activeDailyReward())
    PlayerPrefs::SetString(kActiveDailyRewardKey, DailyRewardJson(*activeDailyReward()));
}

void Gamification::CheckActiveDailyReward() {
  if (!PlayerPrefs::HasKey(kActiveDailyRewardKey)) return;
  const std::optional<DailyReward> stored = ParseDailyReward(PlayerPrefs::GetString(kActiveDailyRewardKey, ""));
  if (!stored) {
    platform::Log::Warning("daily rewards: the stored active reward cannot be read; it is dropped");
    ChangeProfile([this] { ExpireActiveDailyReward(); });
    return;
  }
  // Without network time the reward is neither trusted nor dropped: it waits for a clock.
  const int now = Utilities::liveTime();
  if (now <= 0) return;
  // A reward ends in the very second of its expiry time, not one later.
  if (stored->expireTime - now <= 0) {
    ChangeProfile([this] { ExpireActiveDailyReward(); });
    return;
  }
  // Only memory is set, since the value has just been read from the store.
  profile_.setActiveDailyReward(*stored);
}

void Gamification::UseActiveDailyReward() {
  if (!hasActiveDailyReward()) return;
  ChangeProfile([this] {
    // Works on a copy, so expiry time and claim count carry over. A count of 3 is stored as 2; a
    // count of 1 reaches 0 and ends the reward.
    DailyReward reward = *activeDailyReward();
    reward.count -= 1;
    if (reward.count <= 0) {
      ExpireActiveDailyReward();
      return;
    }
    profile_.setActiveDailyReward(reward);
    UpdateActiveDailyReward();
  });
}

void Gamification::UpdateActiveDailyReward() {
  StoreActiveDailyReward();
  RefreshActiveDailyReward();
}

void Gamification::ExpireActiveDailyReward() {
  // Memory and key are cleared together; a key left behind would be read again by
  // CheckActiveDailyReward.
  profile_.setActiveDailyReward(std::nullopt);
  if (PlayerPrefs::HasKey(kActiveDailyRewardKey)) PlayerPrefs::DeleteKey(kActiveDailyRewardKey);
  RefreshActiveDailyReward();
}

int Gamification::GetDailyRewardIndex(const DailyReward& reward) const {
  const auto& rewards = gameSettings().metadata.rewards;
  // Compares addresses, not contents: a copy with equal fields gives -1, so callers must pass the
  // record from the settings in force.
  for (std::size_t i = 0; i < rewards.size(); ++i)
    if (&rewards[i] == &reward) return static_cast<int>(i);
  return -1;
}

void Gamification::MarkDailyRewardClaimed(const DailyReward& reward) { MarkDailyRewardClaimed(GetDailyRewardIndex(reward)); }

void Gamification::MarkDailyRewardClaimed(int index) {
  // Also absorbs the -1 of a failed lookup, leaving the stored days as they are.
  if (index < 0 || static_cast<std::size_t>(index) >= dailyRewardStats().size()) return;
  profile_.SetDailyRewardState(static_cast<std::size_t>(index), DailyRewardState::Claimed);
  SaveDailyRewardStats();
}

void Gamification::SaveClaimedDailyReward(const DailyReward& reward, bool didWatchRV) {
  // Looked up from the original reference, because the copy made below has another address and
  // would not be found.
  const int index = GetDailyRewardIndex(reward);
  ChangeProfile([&] {
    DailyReward active = reward.Copy();
    // The end of the claim day: day index + 1 after the install day, so the next midnight.
    active.expireTime = Config::installDay + index * kSecondsPerDay + 2 * kSecondsPerDay;
    if (didWatchRV) active.count *= 2;
    // Taken after the doubling, so it holds the full number granted: a count of 5 with a video
    // gives 10 for both.
    active.claimCount = active.count;
    profile_.setActiveDailyReward(active);
    MarkDailyRewardClaimed(index);
    StoreActiveDailyReward();
  });
  // Sent after the transaction, so the redraw shows the outcome even if the store refused the
  // change and the old values came back.
  RefreshActiveDailyReward();
}

void Gamification::ClaimPaidDailyReward(const DailyReward& reward, int times) {
  ChangeProfile([&] {
    if (reward.type == DailyRewardType::CharacterCard) {
      const int level = reward.awardCardLevel(*this);
      for (int i = 0; i < times; ++i) AddCardToDeck(level);
    }
    // Runs for every reward type, while the cards above are added only for a character card.
    ExpireActiveDailyReward();
    MarkDailyRewardClaimed(reward);
  });
  RefreshActiveDailyReward();
}

void Gamification::ExpirePassedDailyRewards(int todayIndex) {
  ChangeProfile([&] {
    // Today's own index is left open. With todayIndex 3, indexes 0 to 2 expire unless already
    // claimed; with -1 none does.
    for (std::size_t i = 0; i < dailyRewardStats().size(); ++i)
      if (static_cast<int>(i) < todayIndex && dailyRewardStats()[i] == static_cast<int>(DailyRewardState::None))
        profile_.SetDailyRewardState(i, DailyRewardState::Expired);
    SaveDailyRewardStats();
  });
}

void Gamification::DidMergeCards() {
  if (Config::dailyRewardsEnabled() && activeDailyReward() &&
      activeDailyReward()->type == DailyRewardType::MergeGemEarnings)
    UseActiveDailyReward();
}

}  // namespace Quillon
