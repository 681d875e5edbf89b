#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "support/TempDir.h"
#include "platform/store/KeyValueStore.h"

namespace platform {
namespace {

// The child sets values and tells the parent, which kills it at once: nothing after the
// sets gets a chance to run (no Close, no destructor, no checkpoint).
TEST(StoreDurability, EverySetSurvivesTheProgramBeingKilled) {
  testing_support::TempDir dir;
  const std::string path = dir.File("profile.db");
  int pipeEnds[2];
  ASSERT_EQ(pipe(pipeEnds), 0);

  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(pipeEnds[0]);
    KeyValueStore store;
    if (!store.Open(path).ok()) _exit(2);
    store.SetInt("coins", 1250);
    store.SetFloat("music", 0.75f);
    store.SetString("nickname", "Stomper");
    store.SetInt("level", 3);
    store.SetInt("level", 4);
    store.SetString("removed", "soon gone");
    store.DeleteKey("removed");
    const char ready = 'r';
    if (write(pipeEnds[1], &ready, 1) != 1) _exit(3);
    for (;;) pause();
  }

  close(pipeEnds[1]);
  char ready = 0;
  const ssize_t got = read(pipeEnds[0], &ready, 1);
  close(pipeEnds[0]);
  kill(child, SIGKILL);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_EQ(got, 1) << "the child did not get to set its values, exit status " << status;
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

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
