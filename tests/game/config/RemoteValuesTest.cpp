/*
 * Exercises the file cache behind RemoteValues, where Load names the file, Store keeps the values
 * and writes them there, and the getters return a default when a number does not fit the type
 * asked for.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "game/config/RemoteValues.h"
#include "platform/core/Log.h"
#include "support/TempDir.h"

namespace Quillon {
namespace {

namespace fs = std::filesystem;

std::string ReadText(const std::string& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class RemoteValuesCache : public testing::Test {
 protected:
  void TearDown() override { values.Clear(); }
  testing_support::TempDir dir;
  std::string cache = dir.File("profile.remote.json");
  RemoteValues values;
};

// A second object loading the same path plays the next launch. One directory entry at the end
// means that only the cache file itself is left.
TEST_F(RemoteValuesCache, KeepsItsValuesForTheNextLaunchAndLeavesNoTemporaryFile) {
  values.Load(cache);
  values.Store({{"offer", 3}});
  RemoteValues next;
  next.Load(cache);
  EXPECT_EQ(next.GetInt("offer", 0), 3);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

TEST_F(RemoteValuesCache, ALinkInPlaceOfTheCacheIsNeitherReadNorWrittenThrough) {
  const std::string elsewhere = dir.File("elsewhere.json");
  std::ofstream(elsewhere) << R"({"offer": 9})";
  fs::create_symlink(elsewhere, cache);

  platform::LogCapture log;
  values.Load(cache);
  EXPECT_FALSE(values.Has("offer"));
  EXPECT_TRUE(log.Contains(platform::LogLevel::Warning, "is a symbolic link"));

  // Storing replaces the link with a regular file, so the link's target keeps its old text.
  values.Store({{"offer", 4}});
  EXPECT_EQ(ReadText(elsewhere), R"({"offer": 9})");
  EXPECT_FALSE(fs::is_symlink(cache));
  EXPECT_EQ(ReadText(cache), R"({"offer":4})");
}

// Cut to 32 bits, 4294967301 would turn into 5 and -4294967296 into 0, both believable values; the
// getter must answer -1 instead. 1e300 is beyond the range of a float.
TEST_F(RemoteValuesCache, NumbersBeyondTheAskedTypeGiveTheDefault) {
  values.Store({{"wraps", 4294967301ull}, {"negative", -4294967296ll}, {"huge", 1e300}, {"fine", 12}});
  EXPECT_EQ(values.GetInt("wraps", -1), -1);
  EXPECT_EQ(values.GetInt("negative", -1), -1);
  EXPECT_EQ(values.GetFloat("huge", 0.5f), 0.5f);
  EXPECT_EQ(values.GetInt("fine", -1), 12);
  EXPECT_EQ(values.GetFloat("fine", 0.5f), 12.0f);
}

}  // namespace
}  // namespace Quillon
