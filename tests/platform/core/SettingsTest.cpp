/*
 * Lays overlay files over the process-wide settings and checks what is merged, what is ignored
 * with a warning, and how integers are read back. The fixture saves the settings document and
 * starts each test from an empty one, then puts the saved values back. Overlay returns true for a
 * merged or missing file and false for a refused one, so a refusal shows in the result as well as
 * in the log.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/Settings.h"
#include "support/PipeInPlace.h"
#include "support/TempDir.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

class SettingsTest : public testing::Test {
 protected:
  void SetUp() override {
    saved_ = Settings::document();
    Settings::Clear();
  }
  void TearDown() override {
    Settings::Clear();
    // Restores the document one top-level key at a time; nested values travel inside their key's
    // value.
    for (const auto& [key, value] : saved_.items()) Settings::Set(key, value);
  }

  void Write(const std::string& text) const { std::ofstream(overlay(), std::ios::trunc) << text; }
  std::string overlay() const { return dir_.File("settings.json"); }

  testing_support::TempDir dir_;

 private:
  nlohmann::json saved_;
};

// The overlay beside the profile: what is not a small regular file of ours is ignored
// with a line saying why, and the shipped settings stay in force.
TEST_F(SettingsTest, AnOverlayThatIsNotASmallRegularFileIsIgnoredWithAWarning) {
  // Valid JSON of 600001 bytes, well under the size limit, so only its depth can get it refused.
  std::string deep;
  for (int i = 0; i < 100000; ++i) deep += "{\"a\":";
  deep += "1" + std::string(100000, '}');
  const std::pair<const char*, std::function<void()>> cases[] = {
      {"a directory", [&] { fs::create_directory(overlay()); }},
      {"nested deeper than 64 levels", [&] { Write(deep); }},
      {"larger than 4194304 bytes", [&] { Write("{\"pad\": \"" + std::string(5 << 20, 'x') + "\"}"); }},
      {"a symbolic link",
       [&] {
         std::ofstream(dir_.File("elsewhere.json")) << R"({"ntp": {"host": "elsewhere"}})";
         fs::create_symlink(dir_.File("elsewhere.json"), overlay());
       }},
  };
  for (const auto& [said, make] : cases) {
    SCOPED_TRACE(said);
    fs::remove_all(overlay());
    make();
    // Starting afresh in each round means "shipped" can only be this round's value, not one left
    // by an earlier case.
    Settings::Clear();
    Settings::Set("ntp.host", "shipped");
    LogCapture log;
    EXPECT_FALSE(Settings::Overlay(overlay()));
    EXPECT_EQ(Settings::GetString("ntp.host", ""), "shipped");
    EXPECT_TRUE(log.Contains(LogLevel::Warning, said));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, overlay()));
  }
}

TEST_F(SettingsTest, AnOverlayPipeDoesNotHoldUpStartUp) {
  testing_support::PipeInPlace pipe(overlay());
  LogCapture log;
  // Starts as true, so the false checked below has to come from Overlay itself.
  bool merged = true;
  EXPECT_TRUE(pipe.FinishesWithin([&] { merged = Settings::Overlay(overlay()); }));
  EXPECT_FALSE(merged);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "is a pipe"));
}

TEST_F(SettingsTest, AMissingOverlayIsNoErrorAndAGoodOneMerges) {
  LogCapture log;
  EXPECT_TRUE(Settings::Overlay(overlay()));
  EXPECT_EQ(log.Count(LogLevel::Warning), 0);
  // The overlay names only the host. The port beside it must survive, which shows that objects are
  // merged key by key and not replaced whole.
  Settings::Set("ntp.port", 123);
  Write(R"({"ntp": {"host": "here"}} // comments are allowed)");
  EXPECT_TRUE(Settings::Overlay(overlay()));
  EXPECT_EQ(Settings::GetString("ntp.host", ""), "here");
  EXPECT_EQ(Settings::GetInt("ntp.port", 0), 123);
}

// A stored value and what three ways of reading it return, with 7 as the fallback. Outside the
// limits, the ranged read falls back while the clamped read moves to the nearest limit: 70000
// gives 7 and 5000, 0 gives 7 and 100. A value that is no integer, or does not fit an int, gives 7
// in all three.
struct IntCase {
  nlohmann::json stored;
  int plain;    // GetInt(key, 7)
  int ranged;   // GetInt(key, 7, 1, 65535)
  int clamped;  // GetClampedInt(key, 7, 100, 5000)
};

TEST_F(SettingsTest, IntegersAreRangeCheckedNeverWrapped) {
  const IntCase cases[] = {
      {123, 123, 123, 123},
      {70000, 70000, 7, 5000},
      {0, 0, 7, 100},
      {-5, -5, 7, 100},
      {4294967419ull, 7, 7, 7},  // 2^32 + 123, which would wrap to 123
      {-4294967296ll, 7, 7, 7},
      {"123", 7, 7, 7},
      {12.5, 7, 7, 7},
  };
  for (const IntCase& c : cases) {
    SCOPED_TRACE(c.stored.dump());
    Settings::Set("ntp.port", c.stored);
    EXPECT_EQ(Settings::GetInt("ntp.port", 7), c.plain);
    // Opened after the plain read, so only the two limited reads can put a warning in it.
    LogCapture log;
    EXPECT_EQ(Settings::GetInt("ntp.port", 7, 1, 65535), c.ranged);
    EXPECT_EQ(Settings::GetClampedInt("ntp.port", 7, 100, 5000), c.clamped);
    // Every reading that is not the stored value says so, naming the key.
    const bool asStored = c.ranged == c.stored && c.clamped == c.stored;
    EXPECT_EQ(log.Contains(LogLevel::Warning, "ntp.port"), !asStored);
  }
}

}  // namespace
}  // namespace platform
