#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "support/ScopedAppIdentity.h"
#include "support/TempDir.h"
#include "platform/core/Log.h"
#include "platform/store/KeyValueStore.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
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

// The lock is on the file, not on its name: a second game reaching it by any other
// name, or after the lock file beside it was deleted, is refused.
TEST(StoreLock, EveryNameOfAHeldProfileIsRefused) {
  struct Case {
    const char* name;
    // Makes another way to the profile at `path` in `dir` and returns it.
    std::function<std::string(const TempDir& dir, const std::string& path)> otherName;
  };
  const std::vector<Case> cases = {
      {"symbolic link",
       [](const TempDir& dir, const std::string& path) {
         fs::create_symlink(path, dir.File("link.db"));
         return dir.File("link.db");
       }},
      {"hard link",
       [](const TempDir& dir, const std::string& path) {
         fs::create_hard_link(path, dir.File("hard.db"));
         return dir.File("hard.db");
       }},
      {"the lock file deleted while held",
       [](const TempDir&, const std::string& path) {
         fs::remove(path + ".lock");
         return path;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string path = dir.File("profile.db");
    KeyValueStore holder;
    ASSERT_TRUE(holder.Open(path).ok());
    holder.SetInt("coins", 10);
    const std::string other = c.otherName(dir, path);

    LogCapture quiet;
    KeyValueStore second;
    EXPECT_EQ(second.Open(other).status, StoreOpenStatus::Locked);
    EXPECT_EQ(OpenStatusInAnotherProcess(other), StoreOpenStatus::Locked);
    holder.SetInt("coins", 11);  // the refused attempts left the holder's store working
    EXPECT_EQ(holder.GetInt("coins"), 11);

    holder.Close();
    ASSERT_TRUE(second.Open(other).ok());
    EXPECT_EQ(second.GetInt("coins"), 11) << "the other name is not the same profile";
  }
}

TEST(StoreLock, ALinkPlantedAtTheLockFileIsNotFollowed) {
  TempDir dir;
  const std::string path = dir.File("profile.db");
  const std::string elsewhere = dir.File("elsewhere");
  fs::create_symlink(elsewhere, path + ".lock");
  LogCapture capture;
  KeyValueStore store;
  const StoreOpenResult result = store.Open(path);
  EXPECT_EQ(result.status, StoreOpenStatus::Failed);
  EXPECT_NE(result.message.find(path + ".lock is a symbolic link"), std::string::npos) << result.message;
  EXPECT_FALSE(fs::exists(elsewhere)) << "the link was followed";
  EXPECT_FALSE(store.IsOpen());
}

}  // namespace
}  // namespace platform
