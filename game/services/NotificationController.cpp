/*
 * Queues a local reminder for each daily reward still ahead and delivers those that have fallen
 * due. Awake has to fill the text rows and the channel before Init, which registers the channel
 * and then schedules on it. Start and Update do the delivering against the device's local clock. A
 * reminder's id is notificationID plus the reward's index, so scheduling and cancelling reach the
 * same entry.
 */
#include "game/services/NotificationController.h"

#include "game/config/Config.h"
#include "game/core/Gamification.h"
#include "platform/core/Log.h"
#include "platform/time/DeviceClock.h"
#include "platform/time/Random.h"
#include "platform/time/Time.h"

namespace Quillon {

using platform::services::LocalNotification;
using platform::services::Notifications;
using platform::services::NotificationStatus;

namespace {
constexpr int kSecondsPerDay = 86400;
}  // namespace

void NotificationController::Awake() {
  if (!ClaimInstance()) return;
  // Rows already set on the component win over the tuning data, and the built-in row comes last.
  // The list must not stay empty, because GetNotification draws one of its rows.
  if (notificationTexts.empty()) notificationTexts = TuningData::Current().notificationTexts;
  if (notificationTexts.empty()) notificationTexts = {{"Stompfest 3D ", "Your daily reward is ready!"}};
  channel = {kChannelId, "Daily Rewards", "Generic notifications", 4};
}

// What fell due while the game was closed arrives now.
void NotificationController::Start() { Notifications::DeliverDue(platform::DeviceClock::LocalSeconds()); }

void NotificationController::Update() {
  // Unscaled time keeps the checks going while game time is slowed or stopped. nextCheck_ starts
  // at 0, so the first Update already checks.
  if (platform::Time::unscaledTime() < nextCheck_) return;
  nextCheck_ = platform::Time::unscaledTime() + kDeliveryCheckSeconds;
  Notifications::DeliverDue(platform::DeviceClock::LocalSeconds());
}

bool NotificationController::isInited() { return Notifications::HasChannel(kChannelId); }

void NotificationController::Init() {
  // Set on a repeated call as well; the existing channel then prevents a second round of
  // scheduling.
  Config::setDidRequestNotification(true);
  if (isInited()) return;
  Notifications::RegisterChannel(channel);
  Notifications::SetReceivedHandler([](const LocalNotification& received) {
    platform::Log::Info("notification received: ", received.id, " \"", received.title, "\" \"", received.text,
                        "\" on ", received.channel);
  });
  ScheduleNotifications();
}

void NotificationController::ScheduleNotifications() {
  const Gamification* game = Gamification::Instance();
  const int count = game ? game->dailyRewardCount() : 0;
  const std::int64_t now = platform::DeviceClock::LocalSeconds();
  for (int i = 0; i < count; ++i) {
    const int id = notificationID + i;
    const LocalNotification notification = GetNotification(i);
    // A reward day already past has nothing left to remind of.
    if (notification.fireTime <= now) continue;
    // A delivered reminder is cancelled before its id is sent again, and a pending one is updated
    // in place, so running this twice does not queue a day twice.
    switch (Notifications::Status(id)) {
      case NotificationStatus::Unknown:
        Notifications::Send(notification, kChannelId);
        break;
      case NotificationStatus::Delivered:
        Notifications::Cancel(id);
        Notifications::Send(notification, kChannelId);
        break;
      case NotificationStatus::Scheduled:
        Notifications::Update(notification);
        break;
      case NotificationStatus::Unavailable:
        break;
    }
  }
}

// The text row is drawn afresh on each call. Index 0 fires 86400 + 36000 = 122400 seconds after
// installDay, and index 6 fires 640800 seconds after it. The sum is made in 64 bits.
LocalNotification NotificationController::GetNotification(int index) const {
  LocalNotification notification;
  notification.id = notificationID + index;
  const NotificationText& row =
      notificationTexts[static_cast<std::size_t>(platform::Random::Range(0, static_cast<int>(notificationTexts.size())))];
  notification.title = row.title;
  notification.text = row.text;
  notification.smallIcon = "icon_small";
  notification.largeIcon = "icon_large";
  notification.channel = kChannelId;
  // The reward of index i belongs to day i + 1 after the install day.
  notification.fireTime = std::int64_t{Config::installDay} + std::int64_t{index + 1} * kSecondsPerDay +
                          std::int64_t{kReminderHour} * 3600;
  notification.repeatSeconds = 0;
  return notification;
}

void NotificationController::RemoveDailyRewardNotification(int index) { Notifications::Cancel(notificationID + index); }

platform::Routine NotificationController::RequestAuthorization() {
  platform::Log::Debug("notifications: authorisation is granted by the desktop");
  co_await platform::WaitForFrame{};
}

}  // namespace Quillon
