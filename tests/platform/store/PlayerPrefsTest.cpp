/*
 * Runs the static PlayerPrefs calls through the life of the one store behind them: none at first,
 * then one opened in memory or from a file, then none again after Close. Values are checked both
 * through PlayerPrefs and through the KeyValueStore it hands out. Since that store is shared
 * state, the order of the opens and closes is part of what each test checks.
 */
#include <gtest/gtest.h>

#include <string>

#include "support/TempDir.h"
#include "platform/core/Log.h"
#include "platform/store/PlayerPrefs.h"

namespace platform {
namespace {

class PlayerPrefsTest : public testing::Test {};

TEST_F(PlayerPrefsTest, WithNoStoreReadsGiveDefaultsAndWritesAreDroppedWithOneWarning) {
  LogCapture capture;
  EXPECT_EQ(PlayerPrefs::store(), nullptr);
  PlayerPrefs::SetInt("coins", 10);
  PlayerPrefs::SetString("nickname", "Bo");
  PlayerPrefs::DeleteAll();
  // Three calls were dropped but one warning came, and it names the key of the first of them.
  EXPECT_EQ(capture.Count(LogLevel::Warning), 1);
  EXPECT_TRUE(capture.Contains(LogLevel::Warning, "coins"));
  EXPECT_EQ(PlayerPrefs::GetInt("coins", 3), 3);
  EXPECT_EQ(PlayerPrefs::GetFloat("music", 0.5f), 0.5f);
  EXPECT_EQ(PlayerPrefs::GetString("nickname", "guest"), "guest");
  EXPECT_FALSE(PlayerPrefs::HasKey("coins"));

  ASSERT_TRUE(PlayerPrefs::OpenInMemory().ok());
  ASSERT_NE(PlayerPrefs::store(), nullptr);
  EXPECT_FALSE(PlayerPrefs::HasKey("coins")) << "a dropped write reached the store";
  PlayerPrefs::SetInt("coins", 10);
  PlayerPrefs::Save();
  EXPECT_EQ(PlayerPrefs::GetInt("coins"), 10);
  EXPECT_EQ(PlayerPrefs::store()->GetInt("coins"), 10);

  // Each stretch without a store warns afresh.
  PlayerPrefs::Close();
  EXPECT_EQ(PlayerPrefs::store(), nullptr);
  EXPECT_EQ(PlayerPrefs::GetInt("coins", -1), -1);
  PlayerPrefs::SetInt("coins", 11);
  // The capture runs from the top of the test, so this is one warning for each stretch; the reads
  // without a store add none.
  EXPECT_EQ(capture.Count(LogLevel::Warning), 2);
}

TEST_F(PlayerPrefsTest, OpensAProfileFileKeepsItsValuesAndReportsOneInUse) {
  testing_support::TempDir dir;
  const std::string path = dir.File("profile.db");
  {
    // Holds the lock from within the same process. It must be gone before the next Open of this
    // path, hence the inner scope.
    KeyValueStore otherProgram;
    ASSERT_TRUE(otherProgram.Open(path).ok());
    LogCapture capture;
    const StoreOpenResult refused = PlayerPrefs::Open(path);
    EXPECT_EQ(refused.status, StoreOpenStatus::Locked);
    EXPECT_NE(refused.message.find("already in use"), std::string::npos);
    EXPECT_EQ(PlayerPrefs::store(), nullptr);
  }
  ASSERT_TRUE(PlayerPrefs::Open(path).ok());
  PlayerPrefs::SetFloat("music", 0.25f);
  PlayerPrefs::SetString("nickname", "Stomper");
  PlayerPrefs::DeleteKey("nickname");
  PlayerPrefs::Close();

  ASSERT_TRUE(PlayerPrefs::Open(path).ok());
  EXPECT_EQ(PlayerPrefs::store()->path(), path);
  EXPECT_EQ(PlayerPrefs::GetFloat("music"), 0.25f);
  EXPECT_FALSE(PlayerPrefs::HasKey("nickname"));
}

}  // namespace
}  // namespace platform
