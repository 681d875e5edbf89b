#include <gtest/gtest.h>

#include "platform/core/Log.h"

namespace platform {

TEST(Log, CaptureSeesEveryLevelAndStopsWhenGone) {
  {
    LogCapture capture;
    Log::Info("one ", 1);
    Log::Warning("two");
    EXPECT_TRUE(capture.Contains(LogLevel::Info, "one 1"));
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "two"));
    EXPECT_EQ(capture.Count(LogLevel::Error), 0);
  }
  LogCapture later;
  EXPECT_TRUE(later.records().empty());
}

TEST(Log, AnErrorOnceIsWrittenOncePerTextUntilReset) {
  {
    LogCapture capture;
    for (int frame = 0; frame < 3; ++frame) {
      Log::ErrorOnce("no physics");
      Log::ErrorOnce("no animator");
    }
    EXPECT_EQ(capture.Count(LogLevel::Error), 2);
  }
  Log::Reset();
  LogCapture capture;
  Log::ErrorOnce("no physics");
  EXPECT_EQ(capture.Count(LogLevel::Error), 1);
}

}  // namespace platform
