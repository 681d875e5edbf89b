// The claim of today's daily reward: what it gives, claimed plainly or doubled by a
// video or a ticket.
#include <string>
#include <vector>

#include "game/config/Config.h"
#include "game/core/EventManager.h"
#include "game/core/Gamification.h"
#include "game/services/NotificationController.h"
#include "game/services/RewardVideo.h"
#include "game/ui/DailyRewardController.h"
#include "game/ui/DailyRewardListItem.h"
#include "game/ui/DailyRewardSprites.h"
#include "game/ui/EarningCollector.h"
#include "game/ui/PopUp.h"
#include "platform/core/Log.h"
#include "platform/routine/Routine.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace Quillon {

namespace {
// Shows the reward of the current day and pays it out once. The plain button claims directly,
// while the video and ticket buttons only start the payment and leave the doubled claim to a later
// ClaimDailyReward(true). Consumable rewards are saved and the pop-up is hidden at once; the
// others are booked first, then handed to the collectors, and a coroutine hides the pop-up when
// those are idle again. The three indices fix the order of dailyRewardClaimButtons.
constexpr std::size_t kPlainClaim = 0, kVideoClaim = 1, kTicketClaim = 2;
// A short look at the full counters before the card closes.
constexpr float kCloseAfterPayout = 0.4f;

// The calendar's own index wins once it is set, that is, not negative; otherwise the game is
// asked, and -1 means there is no game either.
int TodayIndex(const DailyRewardController* calendar) {
  if (calendar && calendar->todayIndex >= 0) return calendar->todayIndex;
  const Gamification* game = Gamification::Instance();
  return game ? game->todayDailyRewardIndex() : -1;
}

// Takes the midpoint of two opposite corners: (100, 50) and (300, 150) give (200, 100). A missing
// button or rect yields the origin.
glm::vec2 ScreenCentre(const platform::Button* button) {
  if (!button) return glm::vec2(0.0f);
  const auto* rect = button->gameObject().GetComponent<platform::RectTransform>();
  if (!rect) return glm::vec2(0.0f);
  glm::vec2 corners[4];
  rect->GetScreenCorners(corners);
  return (corners[0] + corners[2]) * 0.5f;
}

void SetShown(platform::Button* button, bool shown) {
  if (button && button->gameObject().activeSelf() != shown) button->gameObject().SetActive(shown);
}

// The coins fly from the card: it closes once the last has landed.
platform::Routine CloseWhenPaid(std::vector<EarningCollector*> collectors) {
  // The list is held by value, so the wait does not depend on the pop-up's vector while suspended.
  // Null entries count as finished, and an empty list ends the wait at once.
  co_await platform::WaitUntil([collectors] {
    for (const EarningCollector* collector : collectors)
      if (collector && !collector->isIdle()) return false;
    return true;
  });
  co_await platform::WaitForSeconds(kCloseAfterPayout);
  if (EventManager* bus = EventManager::Instance()) bus->SendEvent(GameEventType::HideAchievementsPopUp);
}
}  // namespace

void PopUp::OpenDailyRewardClaim() {
  Raise(GameEventType::HideGameMenu);
  const Gamification* game = Game();
  const int index = TodayIndex(dailyRewardController);
  const DailyReward* reward = game ? game->GetDailyReward(index) : nullptr;
  if (reward) {
    if (dailyRewardIcon) dailyRewardIcon->setSprite(DailyRewardSprites::Icon(reward->type));
    if (dailyRewardDayTxt) dailyRewardDayTxt->setText("DAY " + std::to_string(index + 1));
    if (dailyRewardTitleTxt) dailyRewardTitleTxt->setText(reward->thumbAwardLabel());
    if (dailyRewardDetailTxt) dailyRewardDetailTxt->setText(reward->detailLabel(*game));
  }
  // A claim locks the buttons, so each opening has to unlock them again.
  SwitchButtonInteraction(dailyRewardClaimButtons, true);
  // A reward that cannot be doubled (the whole day, an environment) offers the plain claim only.
  const bool doubles = reward && reward->doesSupportRV();
  const bool ticket = Config::hasTicket();
  // Video and ticket exclude each other, and both stay hidden when the reward cannot be doubled.
  // With fewer than three buttons the visibility is left as it was.
  if (dailyRewardClaimButtons.size() > kTicketClaim) {
    SetShown(dailyRewardClaimButtons[kVideoClaim], doubles && !ticket);
    SetShown(dailyRewardClaimButtons[kTicketClaim], doubles && ticket);
  }
  if (EventManager* bus = Bus()) bus->SendAnalyticsEvent(AnalyticsType::DailyReward, "Open", "Day", index + 1);
}

bool PopUp::DailyRewardButton(const std::string& name) {
  if (name == "ClaimDRBtn") {
    SwitchButtonInteraction(dailyRewardClaimButtons, false);
    ClaimDailyReward(false);
  } else if (name == "ClaimDRRVBtn") {
    SwitchButtonInteraction(dailyRewardClaimButtons, false);
    RewardVideo::Show(RewardVideoType::DailyRewardClaim);
  } else if (name == "ClaimDRTicketBtn") {
    if (Gamification* game = Game()) {
      SwitchButtonInteraction(dailyRewardClaimButtons, false);
      // A refused ticket unlocks the buttons again. After an accepted one they stay locked, as the
      // claim itself is not made here.
      if (!game->SpendTicket(RewardVideoType::DailyRewardClaim, 1)) SwitchButtonInteraction(dailyRewardClaimButtons, true);
    }
  } else if (name == "CloseBtn" || name == "CloseBackgroundBtn") {
    Raise(GameEventType::HideAchievementsPopUp);
  } else {
    return false;
  }
  return true;
}

void PopUp::ClaimDailyReward(bool shallAward) {
  Gamification* game = Game();
  const int index = TodayIndex(dailyRewardController);
  const DailyReward* reward = game ? game->GetDailyReward(index) : nullptr;
  platform::Log::Info("daily rewards: claiming day index ", index);
  // Claimed once: a second reward (a late video) finds the day already taken.
  const auto& days = game ? game->dailyRewardStats() : std::vector<int>{};
  // An index of -1 turns into a huge value in the cast, so the bounds check rejects it before the
  // array is read. A non-zero entry marks a claimed day.
  if (!reward || static_cast<std::size_t>(index) >= days.size() || days[static_cast<std::size_t>(index)] != 0) return;

  if (reward->isConsumable()) {
    game->SaveClaimedDailyReward(*reward, shallAward);
    Raise(GameEventType::HideAchievementsPopUp);
  } else {
    const int times = shallAward ? 2 : 1;
    const std::size_t from = shallAward ? kVideoClaim : kPlainClaim;
    const glm::vec2 start =
        ScreenCentre(from < dailyRewardClaimButtons.size() ? dailyRewardClaimButtons[from] : nullptr);
    // Read before the claim is booked, so the amount sent to the collectors is the one that
    // applied beforehand.
    const std::int64_t value = reward->awardValue(*game);
    auto collector = [this](std::size_t i) { return i < earningCollectors.size() ? earningCollectors[i] : nullptr; };
    game->ClaimPaidDailyReward(*reward, times);
    // Chests pass their value times the factor, so a doubled 50 sends 100. A character card passes
    // only the factor, 1 or 2, as its count.
    if (reward->type == DailyRewardType::GemChest && collector(1)) collector(1)->Collect(value * times, start);
    if (reward->type == DailyRewardType::GoldChest && collector(0)) collector(0)->Collect(value * times, start);
    if (reward->type == DailyRewardType::CharacterCard && collector(2)) collector(2)->Collect(times, start);
    if (EventManager* bus = Bus()) bus->SendEvent(UIRefreshType::ActiveDailyReward);
    // Has to follow the Collect calls: with collectors that have not started yet, the idle check
    // could pass at once and close the card early.
    StartCoroutine(CloseWhenPaid(earningCollectors));
  }

  // Reached by both kinds of reward, but not by a claim rejected above, so a repeated claim
  // neither removes the notification nor is counted again.
  if (NotificationController* notifications = NotificationController::Instance())
    notifications->RemoveDailyRewardNotification(index);
  if (EventManager* bus = Bus()) bus->SendAnalyticsEvent(AnalyticsType::DailyReward, "Claim", "Day", index + 1);
}

}  // namespace Quillon
