/*
 * Keeps a schedule of local notifications as a JSON array under one PlayerPrefs key and shows
 * those that fall due through libnotify, or in the log when there is no session bus. Methods that
 * change the schedule load the whole array, edit it, write it back inside a StoreTransaction and
 * forget the remembered next due moment. DeliverDue uses that moment to skip reading the store,
 * and records the outcome before it calls Show and the received handler. Channels live in process
 * memory, so one has to be registered in this run before Send accepts it.
 */
#include "platform/services/Notifications.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <utility>

#include <libnotify/notify.h>
#include <nlohmann/json.hpp>

#include "platform/core/JsonFile.h"
#include "platform/core/Log.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/store/StoreTransaction.h"

namespace platform::services {

namespace {
constexpr const char* kScheduleKey = "LocalNotifications";

// A delivered one-shot stays in the array with its flag set, which is how Status tells Delivered
// from Unknown, until Cancel removes it or Send replaces it.
struct Entry {
  LocalNotification notification;
  bool delivered = false;
};

nlohmann::json ToJson(const Entry& entry) {
  const LocalNotification& n = entry.notification;
  return {{"id", n.id},           {"channel", n.channel},     {"title", n.title},
          {"text", n.text},       {"smallIcon", n.smallIcon}, {"largeIcon", n.largeIcon},
          {"fireTime", n.fireTime}, {"repeatSeconds", n.repeatSeconds}, {"delivered", entry.delivered}};
}

// Identifier, channel, title, text and fire time are required: at() throws when one is absent, and
// the entry is refused. The icons, interval and flag have defaults when absent, but a value of the
// wrong type still throws and refuses the entry.
std::optional<Entry> FromJson(const nlohmann::json& json) {
  if (!json.is_object()) return std::nullopt;
  Entry entry;
  LocalNotification& n = entry.notification;
  try {
    n.id = json.at("id").get<int>();
    n.channel = json.at("channel").get<std::string>();
    n.title = json.at("title").get<std::string>();
    n.text = json.at("text").get<std::string>();
    n.smallIcon = json.value("smallIcon", "");
    n.largeIcon = json.value("largeIcon", "");
    n.fireTime = json.at("fireTime").get<std::int64_t>();
    n.repeatSeconds = json.value("repeatSeconds", std::int64_t{0});
    entry.delivered = json.value("delivered", false);
  } catch (const nlohmann::json::exception&) {
    return std::nullopt;
  }
  return entry;
}

// The stored schedule; an unreadable one is logged and read as empty.
std::vector<Entry> Load() {
  std::vector<Entry> entries;
  if (!PlayerPrefs::HasKey(kScheduleKey)) return entries;
  std::string error;
  const auto json = ParseJson<nlohmann::json>(PlayerPrefs::GetString(kScheduleKey, ""), error);
  if (!error.empty() || !json.is_array()) {
    Log::Warning("notifications: the stored schedule cannot be read (", error, "); it starts empty");
    return entries;
  }
  for (const nlohmann::json& item : json)
    if (auto entry = FromJson(item)) entries.push_back(std::move(*entry));
  return entries;
}

void Store(const std::vector<Entry>& entries) {
  nlohmann::json json = nlohmann::json::array();
  for (const Entry& entry : entries) json.push_back(ToJson(entry));
  PlayerPrefs::SetString(kScheduleKey, json.dump());
}

std::vector<Entry>::iterator FindEntry(std::vector<Entry>& entries, int id) {
  return std::find_if(entries.begin(), entries.end(), [id](const Entry& e) { return e.notification.id == id; });
}

// A session bus is there when its address is set or the per-user socket exists.
bool HasSessionBus() {
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (address && *address) return true;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  std::error_code error;
  return runtime && *runtime && std::filesystem::exists(std::filesystem::path(runtime) / "bus", error);
}

NotifyUrgency UrgencyOf(int importance) {
  if (importance >= 4) return NOTIFY_URGENCY_CRITICAL;
  if (importance <= 2) return NOTIFY_URGENCY_LOW;
  return NOTIFY_URGENCY_NORMAL;
}
}  // namespace

// Replaces a channel of the same id in place, so ids stay unique and the first-match searches find
// the latest settings.
void Notifications::RegisterChannel(const NotificationChannel& channel) {
  auto found = std::find_if(state_.channels.begin(), state_.channels.end(),
                            [&](const NotificationChannel& c) { return c.id == channel.id; });
  if (found != state_.channels.end())
    *found = channel;
  else
    state_.channels.push_back(channel);
}

bool Notifications::HasChannel(const std::string& id) {
  return std::any_of(state_.channels.begin(), state_.channels.end(),
                     [&](const NotificationChannel& c) { return c.id == id; });
}

// A repeating notification keeps answering Scheduled after it rings, because DeliverDue moves its
// fire time instead of setting the flag.
NotificationStatus Notifications::Status(int id) {
  if (PlayerPrefs::store() == nullptr) return NotificationStatus::Unavailable;
  std::vector<Entry> entries = Load();
  const auto found = FindEntry(entries, id);
  if (found == entries.end()) return NotificationStatus::Unknown;
  return found->delivered ? NotificationStatus::Delivered : NotificationStatus::Scheduled;
}

bool Notifications::Send(LocalNotification notification, const std::string& channel) {
  if (PlayerPrefs::store() == nullptr) return false;
  if (!HasChannel(channel)) {
    Log::Warning("notifications: ", notification.id, " not scheduled: no channel \"", channel, "\"");
    return false;
  }
  notification.channel = channel;
  StoreTransaction transaction;
  std::vector<Entry> entries = Load();
  const auto found = FindEntry(entries, notification.id);
  // Removing the old entry first keeps one entry per id; the new one starts undelivered, so an id
  // that has already rung can be scheduled again.
  if (found != entries.end()) entries.erase(found);
  entries.push_back({std::move(notification), false});
  Store(entries);
  // The new fire time may be earlier than the remembered one, and DeliverDue would otherwise wait
  // past it.
  ForgetNextDue();
  return transaction.Commit();
}

bool Notifications::Update(const LocalNotification& notification) {
  StoreTransaction transaction;
  std::vector<Entry> entries = Load();
  const auto found = FindEntry(entries, notification.id);
  if (found == entries.end() || found->delivered) return false;
  // The channel chosen at Send is kept; the one in the argument is ignored.
  const std::string channel = found->notification.channel;
  found->notification = notification;
  found->notification.channel = channel;
  Store(entries);
  ForgetNextDue();
  return transaction.Commit();
}

void Notifications::Cancel(int id) {
  if (PlayerPrefs::store() == nullptr) return;
  StoreTransaction transaction;
  std::vector<Entry> entries = Load();
  const auto found = FindEntry(entries, id);
  if (found == entries.end()) return;
  entries.erase(found);
  Store(entries);
  ForgetNextDue();
  transaction.Commit();
}

int Notifications::DeliverDue(std::int64_t now) {
  const void* store = PlayerPrefs::store();
  if (store == nullptr) return 0;
  // A remembered moment belongs to the store it was read from, so a different store pointer
  // discards it.
  if (state_.nextDueStore != store) {
    state_.nextDueStore = store;
    ForgetNextDue();
  }
  if (state_.nextDue && now < *state_.nextDue) return 0;
  std::vector<LocalNotification> due;
  {
    StoreTransaction transaction;
    std::vector<Entry> entries = Load();
    // The maximum means nothing is waiting: later calls then return early until a change to the
    // schedule or another store clears the moment.
    std::int64_t nextDue = std::numeric_limits<std::int64_t>::max();
    for (Entry& entry : entries) {
      if (!entry.delivered && entry.notification.fireTime > now)
        nextDue = std::min(nextDue, entry.notification.fireTime);
      if (entry.delivered || entry.notification.fireTime > now) continue;
      due.push_back(entry.notification);
      if (entry.notification.repeatSeconds > 0) {
        // A phone that was off for days rings once, then keeps the rhythm from now.
        const std::int64_t step = entry.notification.repeatSeconds;
        // Integer division counts the whole intervals missed, and the extra one puts the next
        // moment strictly after now. With fire time 100, step 60 and now 250, 150 / 60 is 2, so 3
        // * 60 is added and the next ring is 280; with now equal to 100 it is 160.
        entry.notification.fireTime += ((now - entry.notification.fireTime) / step + 1) * step;
        nextDue = std::min(nextDue, entry.notification.fireTime);
      } else {
        entry.delivered = true;
      }
    }
    if (due.empty()) {
      // Nothing changed, so the store is not written; the moment just found spares the next calls
      // the read.
      state_.nextDue = nextDue;
      return 0;
    }
    Store(entries);
    // Marked before shown: a crash while showing never rings the same reminder twice.
    if (!transaction.Commit()) return 0;
    // Set after the commit, so a failed one is tried again on the next call, and before the
    // handler runs, so a Send or Cancel made there clears it instead of being overwritten.
    state_.nextDue = nextDue;
  }
  // Runs on copies after the transaction's scope has closed, so a handler can change the schedule
  // without disturbing this loop.
  for (const LocalNotification& notification : due) {
    Show(notification);
    if (state_.onReceived) state_.onReceived(notification);
  }
  return static_cast<int>(due.size());
}

std::vector<LocalNotification> Notifications::Scheduled() {
  std::vector<LocalNotification> scheduled;
  if (PlayerPrefs::store() == nullptr) return scheduled;
  for (const Entry& entry : Load())
    if (!entry.delivered) scheduled.push_back(entry.notification);
  return scheduled;
}

std::optional<LocalNotification> Notifications::Find(int id) {
  if (PlayerPrefs::store() == nullptr) return std::nullopt;
  std::vector<Entry> entries = Load();
  const auto found = FindEntry(entries, id);
  if (found == entries.end()) return std::nullopt;
  return found->notification;
}

void Notifications::Show(const LocalNotification& notification) {
  const auto channel = std::find_if(state_.channels.begin(), state_.channels.end(),
                                    [&](const NotificationChannel& c) { return c.id == notification.channel; });
  // The stored schedule outlives the registered channels, so an entry from an earlier run may name
  // a channel not registered yet; 3 gives it normal urgency.
  const int importance = channel == state_.channels.end() ? 3 : channel->importance;
  if (!HasSessionBus()) {
    Log::Info("notification ", notification.id, " [", notification.channel, "] ", notification.title, ": ",
              notification.text, " (no session bus to show it on)");
    return;
  }
  // Opened on first use; after a failure the flag stays false, so the next notification tries
  // again.
  if (!state_.desktopReady) state_.desktopReady = notify_init("Stompfest 3D");
  if (!state_.desktopReady) {
    Log::Warning("notification ", notification.id, ": the desktop notification service did not start; ",
                 notification.title, ": ", notification.text);
    return;
  }
  NotifyNotification* shown = notify_notification_new(notification.title.c_str(), notification.text.c_str(),
                                                      notification.largeIcon.empty() ? nullptr
                                                                                     : notification.largeIcon.c_str());
  notify_notification_set_urgency(shown, UrgencyOf(importance));
  notify_notification_set_app_name(shown, "Stompfest 3D");
  GError* error = nullptr;
  if (!notify_notification_show(shown, &error)) {
    Log::Warning("notification ", notification.id, " could not be shown (", error ? error->message : "unknown error",
                 "): ", notification.title, ": ", notification.text);
    if (error) g_error_free(error);
  } else {
    Log::Info("notification ", notification.id, " shown on the desktop: ", notification.title);
  }
  g_object_unref(G_OBJECT(shown));
}

// Closes libnotify while the flag still says it was opened, then forgets channels, handler and
// remembered moment. The stored schedule is left alone.
void Notifications::Reset() {
  if (state_.desktopReady) notify_uninit();
  state_ = detail::NotificationsState{};
}

}  // namespace platform::services
