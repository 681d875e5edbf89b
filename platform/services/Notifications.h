#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform::services {

// A channel notifications are sent on, as a phone registers it once per process.
struct NotificationChannel {
  std::string id;
  std::string name;
  std::string description;
  int importance = 3;  // the platform's levels: 4 is high
};

// One local notification. Moments are local wall-clock seconds since 1970, the device
// clock's own scale, so a reminder set for 10:00 rings at 10:00 wherever the phone is.
struct LocalNotification {
  int id = 0;
  std::string channel;
  std::string title;
  std::string text;
  std::string smallIcon;
  std::string largeIcon;
  std::int64_t fireTime = 0;
  std::int64_t repeatSeconds = 0;  // 0: rings once
};

enum class NotificationStatus { Unknown, Scheduled, Delivered, Unavailable };

namespace detail {
struct NotificationsState {
  std::vector<NotificationChannel> channels;
  std::function<void(const LocalNotification&)> onReceived;
  bool desktopReady = false;  // the desktop notification service has been opened
  // The earliest moment a scheduled notification falls due, as last read from this
  // store; unknown (empty) once the schedule changes. DeliverDue, called every second,
  // reads the store only when that moment has come.
  std::optional<std::int64_t> nextDue;
  const void* nextDueStore = nullptr;
};
}  // namespace detail

// The device's local notifications. The schedule lives in the profile store, so it
// outlives the program as the operating system's would; a notification that falls due
// is delivered by DeliverDue, which the game calls while it runs and once at launch (so
// one that fell due while it was closed arrives then). Delivery is a desktop
// notification through libnotify over the session bus; without a session bus it goes
// to the log instead.
class Notifications {
 public:
  static void RegisterChannel(const NotificationChannel& channel);
  static bool HasChannel(const std::string& id);
  // Unavailable when no store is open.
  static NotificationStatus Status(int id);
  // Schedules it under its identifier on that channel, replacing whatever it held.
  static bool Send(LocalNotification notification, const std::string& channel);
  // A scheduled notification takes the new one's texts and moments; false when none is scheduled.
  static bool Update(const LocalNotification& notification);
  static void Cancel(int id);
  // Every notification whose moment has come, as of `now` (local seconds): delivered,
  // marked delivered, and moved on by its repeat interval when it repeats.
  static int DeliverDue(std::int64_t now);
  static std::vector<LocalNotification> Scheduled();
  static std::optional<LocalNotification> Find(int id);

  // Called for every delivered notification, after it is shown.
  static void SetReceivedHandler(std::function<void(const LocalNotification&)> handler) {
    state_.onReceived = std::move(handler);
  }
  static void Reset();

 private:
  static void Show(const LocalNotification& notification);
  static void ForgetNextDue() { state_.nextDue.reset(); }
  static inline detail::NotificationsState state_;
};

}  // namespace platform::services
