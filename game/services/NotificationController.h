#pragma once

#include <string>
#include <vector>

#include "game/config/TuningData.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"
#include "platform/scene/Singleton.h"
#include "platform/services/Notifications.h"

namespace Quillon {

// The daily-reward reminders: one local notification per day of the calendar, all
// scheduled once early in the player's life; claiming a day cancels that day's. Each
// rings on its own reward day at kReminderHour local time and does not repeat, so the
// player hears of every day's reward once, on that day.
class NotificationController : public platform::Component, public platform::Singleton<NotificationController> {
 public:
  static constexpr const char* kChannelId = "dailyRewards";
  static constexpr int kReminderHour = 10;
  // How often the running game looks for a reminder that has fallen due.
  static constexpr float kDeliveryCheckSeconds = 1;

  std::vector<NotificationText> notificationTexts;  // the authored rows when empty at Awake
  platform::services::NotificationChannel channel;
  int notificationID = 10000;

  void Awake() override;
  void Start() override;
  void Update() override;

  // The channel has been registered in this process.
  static bool isInited();
  void Init();
  void ScheduleNotifications();
  platform::services::LocalNotification GetNotification(int index) const;
  void RemoveDailyRewardNotification(int index);
  platform::Routine RequestAuthorization();
  void CheckNotifications() {}
  void CheckDeliveredNotification() {}

 private:
  float nextCheck_ = 0;
};

}  // namespace Quillon
