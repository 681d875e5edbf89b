#include <gtest/gtest.h>

#include <functional>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "support/ReadyChild.h"
#include "support/TempDir.h"
#include "platform/store/KeyValueStore.h"

namespace platform {
namespace {

// The child sets values and tells the parent, which kills it at once: nothing after the
// sets gets a chance to run (no Close, no destructor, no checkpoint).
TEST(StoreDurability, EverySetSurvivesTheProgramBeingKilled) {
  testing_support::TempDir dir;
  const std::string path = dir.File("profile.db");
  testing_support::ReadyChild child([&](const std::function<void()>& readyAndWait) {
    KeyValueStore store;
    if (!store.Open(path).ok()) return;
    store.SetInt("coins", 1250);
    store.SetFloat("music", 0.75f);
    store.SetString("nickname", "Stomper");
    store.SetInt("level", 3);
    store.SetInt("level", 4);
    store.SetString("removed", "soon gone");
    store.DeleteKey("removed");
    readyAndWait();
  });
  const bool ready = child.ready();
  const int status = child.Kill();
  ASSERT_TRUE(ready) << "the child did not get to set its values, exit status " << status;
  ASSERT_TRUE(testing_support::ReadyChild::WasKilled(status));

  // The dead child's lock is gone with it.
  KeyValueStore store;
  const StoreOpenResult reopened = store.Open(path);
  ASSERT_TRUE(reopened.ok()) << reopened.message;
  EXPECT_TRUE(reopened.movedAsideTo.empty());
  EXPECT_EQ(store.GetInt("coins"), 1250);
  EXPECT_EQ(store.GetFloat("music"), 0.75f);
  EXPECT_EQ(store.GetString("nickname"), "Stomper");
  EXPECT_EQ(store.GetInt("level"), 4);
  EXPECT_FALSE(store.HasKey("removed"));
}

}  // namespace
}  // namespace platform
