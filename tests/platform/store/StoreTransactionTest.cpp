/*
 * Checks that the writes made while a StoreTransaction lives reach the file together or not at
 * all. A group stores its writes when it is committed or its scope ends normally, and undoes them
 * when it is abandoned or left by an exception. The tests look at the result through the store
 * itself, through a second connection that sees committed data alone, after killing a child in the
 * middle of a group, and after a write that fails for want of room.
 */
#include <gtest/gtest.h>

#include <functional>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "support/ReadyChild.h"
#include "support/TempDir.h"
#include "FileSizeLimit.h"
#include "platform/core/Log.h"
#include "platform/store/KeyValueStore.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/store/StoreTransaction.h"

namespace platform {
namespace {

using testing_support::ReadyChild;
using testing_support::TempDir;

// The profile as another program sees it: only what has been committed.
class OutsideView {
 public:
  // Needs a connection of its own, since the store's connection also sees writes it has not
  // committed yet.
  explicit OutsideView(const std::string& path) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    db_.reset(db);
  }
  // "key=value,..." in key order.
  std::string Rows() const {
    int rc = SQLITE_OK;
    // The inner query puts the rows in key order before they are joined. With no rows group_concat
    // gives NULL, which coalesce turns into an empty string.
    return QueryText(db_.get(), "SELECT coalesce(group_concat(key || '=' || value, ','), '') FROM "
                                "(SELECT key, value FROM prefs ORDER BY key)", rc);
  }

 private:
  SqliteConnection db_;
};

TEST(StoreTransaction, AGroupReachesTheFileWholeAtItsEndWhileItsWritesReadBackAtOnce) {
  TempDir dir;
  const std::string path = dir.File("profile.db");
  KeyValueStore store;
  ASSERT_TRUE(store.Open(path).ok());
  store.SetInt("league", 1);
  store.SetInt("medals", 0);
  const OutsideView outside(path);
  // The two sets above were commits already, so the checks below count from here.
  const std::uint64_t before = store.commitCount();
  {
    StoreTransaction result(store);
    store.SetInt("league", 2);
    store.SetInt("medals", 1);
    store.SetString("note", "won");
    store.DeleteKey("note");
    store.SetFloat("best", 0.5f);
    EXPECT_EQ(store.GetInt("league"), 2);
    EXPECT_FALSE(store.HasKey("note"));
    EXPECT_EQ(outside.Rows(), "league=1,medals=0") << "a write of the group reached the file before its end";
    EXPECT_EQ(store.commitCount(), before);
  }
  // Nobody called Commit: the end of the scope stored the group. Its five writes made one commit,
  // and the note, set and deleted inside it, left no row.
  EXPECT_EQ(outside.Rows(), "best=0.5,league=2,medals=1");
  EXPECT_EQ(store.commitCount(), before + 1);

  // Outside a group every set is a commit of its own again.
  store.SetInt("medals", 2);
  EXPECT_EQ(outside.Rows(), "best=0.5,league=2,medals=2");
  EXPECT_EQ(store.commitCount(), before + 2);
}

TEST(StoreTransaction, NestedGroupsStoreWithTheOutermostAndUndoOnlyTheirOwnWrites) {
  KeyValueStore store;
  ASSERT_TRUE(store.OpenInMemory().ok());
  store.SetInt("gold", 100);
  {
    StoreTransaction purchase(store);
    store.SetInt("gold", 80);
    {
      StoreTransaction placed(store);
      store.SetInt("slot", 3);
      // Undoes the slot alone; the 80 written by the enclosing group stays.
      placed.Abandon();
    }
    EXPECT_FALSE(store.HasKey("slot"));
    EXPECT_EQ(store.GetInt("gold"), 80);
    {
      StoreTransaction claimed(store);
      store.SetInt("deck", 1);
      // True here does not mean stored yet: the deck reaches the store when the outermost group
      // commits.
      EXPECT_TRUE(claimed.Commit());
    }
    EXPECT_TRUE(purchase.Commit());
  }
  EXPECT_EQ(store.GetInt("gold"), 80);
  EXPECT_EQ(store.GetInt("deck"), 1);
  EXPECT_FALSE(store.HasKey("slot"));

  // An exception leaving the scopes undoes every group it leaves.
  try {
    StoreTransaction outer(store);
    store.SetInt("gold", 10);
    StoreTransaction inner(store);
    store.DeleteAll();
    // Unwinding ends the inner group first, bringing the deleted keys back, and then the outer
    // one, which returns the gold from 10 to 80.
    throw std::runtime_error("interrupted");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(store.GetInt("gold"), 80);
  EXPECT_EQ(store.GetInt("deck"), 1);

  // A group whose store closed under it ends quietly; its writes are not stored.
  {
    StoreTransaction cut(store);
    store.SetInt("gold", 0);
    LogCapture capture;
    // The group loses its store here, but its destructor runs at the end of this block, when the
    // same object is open again and holds 7. It has to notice that its group is over, or it would
    // commit or undo work that is not its own.
    store.Close();
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "the group is not stored"));
    ASSERT_TRUE(store.OpenInMemory().ok());
    store.SetInt("gold", 7);
  }
  EXPECT_EQ(store.GetInt("gold"), 7) << "the ended group touched the store opened after it";
}

TEST(StoreTransaction, OnThePlayerPrefsStoreAndWithoutOne) {
  // The store is shared by the whole process, and another test may have left it open.
  PlayerPrefs::Close();
  LogCapture capture;
  {
    StoreTransaction none;  // no store: writes are dropped as ever
    PlayerPrefs::SetInt("coins", 1);
    // False tells the caller that nothing was stored, although no write reported an error.
    EXPECT_FALSE(none.Commit());
  }
  ASSERT_TRUE(PlayerPrefs::OpenInMemory().ok());
  {
    StoreTransaction group;
    PlayerPrefs::SetInt("coins", 2);
    group.Abandon();
  }
  EXPECT_FALSE(PlayerPrefs::HasKey("coins"));
  PlayerPrefs::Close();
}

// The child starts a group, writes, tells the parent, which kills it at once.
TEST(StoreTransaction, AProgramKilledInsideAGroupLeavesNoneOfItsWrites) {
  TempDir dir;
  const std::string path = dir.File("profile.db");
  ReadyChild child([&](const std::function<void()>& readyAndWait) {
    KeyValueStore store;
    if (!store.Open(path).ok()) return;
    // Set before the group begins, so it is a commit of its own and must survive the kill, while
    // the 5 written inside must not.
    store.SetInt("MatchCount", 4);
    StoreTransaction result(store);
    store.SetInt("MatchCount", 5);
    store.SetString("Medals", "1,0,0");
    store.SetString("Leagues", "1,2");
    // Waits with the group still open. The kill then ends the child without running the destructor
    // that would have stored the group.
    readyAndWait();
  });
  const bool ready = child.ready();
  const int status = child.Kill();
  ASSERT_TRUE(ready) << "the child did not get to write, exit status " << status;

  KeyValueStore store;
  ASSERT_TRUE(store.Open(path).ok());
  EXPECT_EQ(store.GetInt("MatchCount"), 4);
  EXPECT_FALSE(store.HasKey("Medals"));
  EXPECT_FALSE(store.HasKey("Leagues"));
}

TEST(StoreTransaction, AWriteThatFailsLosesTheWholeGroupAndTheStoreGoesOn) {
  TempDir dir;
  const std::string path = dir.File("profile.db");
  KeyValueStore store;
  ASSERT_TRUE(store.Open(path).ok());
  store.SetInt("kept", 1);
  LogCapture capture;
  {
    // The limit is 256 KiB and the huge value 2 MiB, eight times as much, while the small writes
    // fit. Declared before the group, it is lifted after the group has ended, so it holds for the
    // commit as well.
    FileSizeLimit limit(256 * 1024);
    StoreTransaction group(store);
    store.SetInt("first", 1);
    store.SetString("huge", std::string(2 * 1024 * 1024, 'x'));
    // Comes after the failure but still within the group, so it must be lost with the rest and not
    // be stored alone.
    store.SetInt("after", 1);
    EXPECT_FALSE(group.Commit());
  }
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "could not save \"huge\" (nor anything grouped with it)"));
  EXPECT_FALSE(store.HasKey("first"));
  EXPECT_FALSE(store.HasKey("after"));
  store.SetInt("later", 1);
  store.Close();
  // Reads from the file afresh, to show that the failed group left nothing there and that the
  // later write arrived.
  ASSERT_TRUE(store.Open(path).ok());
  EXPECT_EQ(store.GetInt("kept"), 1);
  EXPECT_EQ(store.GetInt("later"), 1);
  EXPECT_FALSE(store.HasKey("first"));
}

}  // namespace
}  // namespace platform
