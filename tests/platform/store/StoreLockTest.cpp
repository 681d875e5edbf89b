#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "support/ScopedAppIdentity.h"
#include "support/TempDir.h"
#include "platform/core/Log.h"
#include "platform/store/KeyValueStore.h"

namespace platform {
namespace {

using testing_support::ScopedAppIdentity;
using testing_support::TempDir;

// The status a fresh store gets on `path` in another process.
StoreOpenStatus OpenStatusInAnotherProcess(const std::string& path) {
  const pid_t child = fork();
  if (child == 0) {
    KeyValueStore store;
    const StoreOpenResult result = store.Open(path);
    _exit(static_cast<int>(result.status));  // no exit handlers: the parent's state is not the child's
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
    ADD_FAILURE() << "the child process did not run to its end";
    return StoreOpenStatus::Failed;
  }
  return static_cast<StoreOpenStatus>(WEXITSTATUS(status));
}

TEST(StoreLock, ASecondStoreOnTheSameProfileIsRefusedUntilTheFirstCloses) {
  ScopedAppIdentity as({"Lock Tester", "lock-tester", "", "1.0", ""});
  TempDir dir;
  const std::string path = dir.File("profile.db");
  KeyValueStore first;
  ASSERT_TRUE(first.Open(path).ok());
  first.SetInt("coins", 10);

  LogCapture capture;
  KeyValueStore second;
  const StoreOpenResult refused = second.Open(path);
  EXPECT_EQ(refused.status, StoreOpenStatus::Locked);
  EXPECT_EQ(refused.message, "profile " + path + " is already in use by another running Lock Tester");
  EXPECT_TRUE(capture.Contains(LogLevel::Error, refused.message));
  EXPECT_FALSE(second.IsOpen());
  second.SetInt("coins", 99);  // dropped, not written over the holder's value

  // The refused attempt took nothing from the holder.
  first.SetInt("coins", 11);
  EXPECT_EQ(first.GetInt("coins"), 11);
  EXPECT_EQ(OpenStatusInAnotherProcess(path), StoreOpenStatus::Locked);

  first.Close();
  const StoreOpenResult taken = second.Open(path);
  ASSERT_TRUE(taken.ok()) << taken.message;
  EXPECT_EQ(second.GetInt("coins"), 11);
}

TEST(StoreLock, AnotherProcessIsRefusedWhileTheStoreIsOpenAndAdmittedAfterClose) {
  TempDir dir;
  const std::string path = dir.File("profile.db");
  KeyValueStore store;
  ASSERT_TRUE(store.Open(path).ok());
  LogCapture quiet;
  EXPECT_EQ(OpenStatusInAnotherProcess(path), StoreOpenStatus::Locked);
  store.Close();
  EXPECT_EQ(OpenStatusInAnotherProcess(path), StoreOpenStatus::Ok);
}

}  // namespace
}  // namespace platform
