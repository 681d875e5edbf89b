/*
 * Exercises the schedule of local notifications: sending, updating, cancelling, asking for a
 * status and delivering. The current time is a plain number handed to DeliverDue, so no test waits
 * for a clock. The schedule is kept in the open PlayerPrefs profile, and closing and reopening
 * that profile stands for a new launch. Deliveries are seen through the count DeliverDue returns,
 * the identifiers the received handler collects, and the status of each notification.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/services/Notifications.h"
#include "platform/store/PlayerPrefs.h"
#include "support/TempDir.h"

namespace platform::services {
namespace {

// A desktop with no session bus: what falls due is logged, not shown.
class NotificationsTest : public testing::Test {
 protected:
  void SetUp() override {
    // getenv gives null for an unset variable, and a std::string cannot be built from null, hence
    // the empty text.
    busAddress_ = std::getenv("DBUS_SESSION_BUS_ADDRESS") ? std::getenv("DBUS_SESSION_BUS_ADDRESS") : "";
    runtimeDir_ = std::getenv("XDG_RUNTIME_DIR") ? std::getenv("XDG_RUNTIME_DIR") : "";
    // Both variables are changed because a session bus can also be found through a socket in the
    // runtime folder, and the temporary folder has none.
    setenv("DBUS_SESSION_BUS_ADDRESS", "", 1);
    setenv("XDG_RUNTIME_DIR", folder.path().c_str(), 1);
    PlayerPrefs::Open(folder.path() + "/profile.db");
    // Send refuses a channel nobody registered, so "daily" has to exist before a test begins.
    Notifications::RegisterChannel({"daily", "Daily", "Reminders", 4});
    Notifications::SetReceivedHandler([this](const LocalNotification& n) { received.push_back(n.id); });
  }
  void TearDown() override {
    setenv("DBUS_SESSION_BUS_ADDRESS", busAddress_.c_str(), 1);
    setenv("XDG_RUNTIME_DIR", runtimeDir_.c_str(), 1);
  }

  // Builds a notification whose title follows from its identifier, such as "Title 1", which the
  // log check relies on. A repeat of 0 means it rings once; otherwise the repeat is added to
  // fireTime in seconds.
  static LocalNotification At(int id, std::int64_t fireTime, std::int64_t repeat = 0) {
    LocalNotification n;
    n.id = id;
    n.title = "Title " + std::to_string(id);
    n.text = "Text";
    n.fireTime = fireTime;
    n.repeatSeconds = repeat;
    return n;
  }

  testing_support::TempDir folder;
  std::vector<int> received;

 private:
  std::string busAddress_;
  std::string runtimeDir_;
};

TEST_F(NotificationsTest, TheScheduleOutlivesTheProcessAndDeliversWhatFellDueMeanwhile) {
  ASSERT_TRUE(Notifications::Send(At(1, 1000), "daily"));
  ASSERT_TRUE(Notifications::Send(At(2, 5000), "daily"));
  EXPECT_FALSE(Notifications::Send(At(3, 1000), "unknown"));
  EXPECT_EQ(Notifications::Status(3), NotificationStatus::Unknown);

  // The next launch: a fresh process, the same profile.
  PlayerPrefs::Close();
  // With the profile closed and the state in memory reset, the Scheduled status below has to come
  // from the profile file. The channel and the handler are registered again, as a new process
  // would do.
  Notifications::Reset();
  PlayerPrefs::Open(folder.path() + "/profile.db");
  Notifications::RegisterChannel({"daily", "Daily", "Reminders", 4});
  Notifications::SetReceivedHandler([this](const LocalNotification& n) { received.push_back(n.id); });
  ASSERT_EQ(Notifications::Status(1), NotificationStatus::Scheduled);

  LogCapture log;
  // At 2000 the first, due at 1000, has been missed and is delivered late, while the second still
  // waits for 5000.
  EXPECT_EQ(Notifications::DeliverDue(2000), 1);
  EXPECT_EQ(received, std::vector<int>{1});
  EXPECT_TRUE(log.Contains("notification 1 [daily] Title 1: Text (no session bus"));
  EXPECT_EQ(Notifications::Status(1), NotificationStatus::Delivered);
  EXPECT_EQ(Notifications::Status(2), NotificationStatus::Scheduled);
  // A delivered one rings once.
  EXPECT_EQ(Notifications::DeliverDue(3000), 0);
  // A notification is due at its very moment, not only after it.
  EXPECT_EQ(Notifications::DeliverDue(5000), 1);
  EXPECT_EQ(received, (std::vector<int>{1, 2}));
}

TEST_F(NotificationsTest, UpdateCancelAndRepeatKeepTheirIdentifier) {
  Notifications::Send(At(7, 1000), "daily");
  LocalNotification later = At(7, 4000);
  later.title = "Later";
  // The new value names no channel, so the one given to Send must survive the update. The old
  // moment must not: a delivery at 2000 no longer finds anything due at 1000.
  EXPECT_TRUE(Notifications::Update(later));
  EXPECT_EQ(Notifications::Find(7)->title, "Later");
  EXPECT_EQ(Notifications::Find(7)->channel, "daily");
  EXPECT_EQ(Notifications::DeliverDue(2000), 0);

  Notifications::Cancel(7);
  EXPECT_EQ(Notifications::Status(7), NotificationStatus::Unknown);
  // Update changes a scheduled notification but does not bring a cancelled one back.
  EXPECT_FALSE(Notifications::Update(later));
  EXPECT_EQ(Notifications::DeliverDue(9000), 0);

  // A repeating one moves on past now, however long the device was off.
  Notifications::Send(At(8, 1000, 100), "daily");
  // The moments 1000, 1100, 1200 and 1300 have all passed by 1350, yet they give one delivery, and
  // the next moment is the first one after now, 1400.
  EXPECT_EQ(Notifications::DeliverDue(1350), 1);
  EXPECT_EQ(Notifications::Find(8)->fireTime, 1400);
  EXPECT_EQ(Notifications::Status(8), NotificationStatus::Scheduled);
}

// Delivery is asked for every second; between two due moments it must still see every
// change to the schedule at once.
TEST_F(NotificationsTest, EveryChangeOfTheScheduleIsSeenByTheNextDelivery) {
  Notifications::Send(At(1, 5000), "daily");
  EXPECT_EQ(Notifications::DeliverDue(1000), 0);
  // An earlier one added after the check, one moved earlier, and the earliest cancelled.
  Notifications::Send(At(2, 1500), "daily");
  // A delivery that still held 5000, from the check before, to be the next due moment would pass
  // over the one at 1500.
  EXPECT_EQ(Notifications::DeliverDue(1600), 1);
  EXPECT_EQ(received, std::vector<int>{2});
  Notifications::Send(At(3, 9000), "daily");
  EXPECT_EQ(Notifications::DeliverDue(1700), 0);
  LocalNotification sooner = At(3, 1800);
  Notifications::Update(sooner);
  EXPECT_EQ(Notifications::DeliverDue(1800), 1);
  EXPECT_EQ(received, (std::vector<int>{2, 3}));
  Notifications::Send(At(4, 2000), "daily");
  EXPECT_EQ(Notifications::DeliverDue(1900), 0);
  Notifications::Cancel(4);
  // 2100 is past the cancelled moment of 2000, so a remembered entry would be delivered here.
  EXPECT_EQ(Notifications::DeliverDue(2100), 0);
  EXPECT_EQ(Notifications::DeliverDue(5000), 1);
  // Another profile opened in the same process has its own schedule.
  PlayerPrefs::Close();
  PlayerPrefs::OpenInMemory();
  EXPECT_EQ(Notifications::DeliverDue(6000), 0);
  EXPECT_EQ(received, (std::vector<int>{2, 3, 1}));
}

TEST_F(NotificationsTest, WithoutAStoreNothingIsAvailable) {
  PlayerPrefs::Close();
  // Unavailable means there is no store to ask; Unknown, in the other tests, means the store has
  // no such identifier.
  EXPECT_EQ(Notifications::Status(1), NotificationStatus::Unavailable);
  EXPECT_FALSE(Notifications::Send(At(1, 10), "daily"));
  EXPECT_EQ(Notifications::DeliverDue(100), 0);
}

TEST_F(NotificationsTest, AnUnreadableScheduleStartsEmpty) {
  // The broken text is met by the first question asked of the schedule. It must cost a warning and
  // nothing more: the status is answered as for an empty schedule, and the next Send works.
  PlayerPrefs::SetString("LocalNotifications", "{not json");
  LogCapture log;
  EXPECT_EQ(Notifications::Status(1), NotificationStatus::Unknown);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "cannot be read"));
  EXPECT_TRUE(Notifications::Send(At(1, 10), "daily"));
  EXPECT_EQ(Notifications::Scheduled().size(), 1u);
}

}  // namespace
}  // namespace platform::services
