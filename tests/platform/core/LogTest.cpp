/*
 * Writes through the static log and reads the result back from captures, which collect records
 * while they are alive. The log's memory of errors already reported is shared by the whole
 * process, so it outlives a capture and needs an explicit reset. The later tests follow a value on
 * its way into a line: control characters are escaped, long text is cut, and rich text tags are
 * dropped from the printed form only.
 */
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
  // The two lines above were written before this capture existed, so it must start out empty.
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
  // Without the reset the text would still count as reported, and the new capture would see no
  // error.
  Log::Reset();
  LogCapture capture;
  Log::ErrorOnce("no physics");
  EXPECT_EQ(capture.Count(LogLevel::Error), 1);
}

TEST(Log, ControlCharactersBecomeVisibleEscapesSoALineCannotForgeAnother) {
  LogCapture capture;
  // The explicit length of 20 keeps the zero byte and the "end" behind it; built from the bare
  // literal, the string would stop at the zero.
  Log::Warning("profile holds \"", std::string("a\nb\r\x1b[31mred\x01\x7f\tz\0end", 20), "\"");
  ASSERT_EQ(capture.records().size(), 1u);
  EXPECT_EQ(capture.records()[0].message, "profile holds \"a\\nb\\r\\e[31mred\\x01\\x7f\\tz\\x00end\"");
  // Text that is not a control character, UTF-8 included, passes as it is.
  EXPECT_EQ(Log::Printable("caf\u00e9 \\n", 100), "caf\u00e9 \\n");
}

TEST(Log, LongValuesAreCutWithAnEllipsisOnACharacterBoundary) {
  LogCapture capture;
  const std::string huge(100000, 'x');
  Log::Info("value ", huge, " end");
  ASSERT_EQ(capture.records().size(), 1u);
  const std::string& line = capture.records()[0].message;
  // The ellipsis takes three bytes in UTF-8, so the shortened value fills kMaxValueBytes exactly.
  // The limit holds for each value, which is why " end" is still there.
  EXPECT_EQ(line, "value " + std::string(Log::kMaxValueBytes - 3, 'x') + "\u2026 end");

  // A cut never splits a character or an escape.
  EXPECT_EQ(Log::Printable("ab\u00e9\u00e9", 5), "ab\u2026");
  // Escaped, the text is six bytes against a limit of five. The ellipsis needs three, which leaves
  // two for "ab".
  EXPECT_EQ(Log::Printable("ab\ncd", 5), "ab\u2026");
  // A whole line written at once is bounded too.
  Log::Write(LogLevel::Info, std::string(Log::kMaxLineBytes * 2, 'y'));
  EXPECT_EQ(capture.records().back().message.size(), Log::kMaxLineBytes);
}

TEST(Log, PrintedLinesLeaveOutRichTextTagsButKeepOtherAngles) {
  struct Case {
    const char* written;
    const char* printed;
  };
  const Case cases[] = {
      {"<color=yellow>EXPANDED!!!</color>", "EXPANDED!!!"},
      {"REWARD VIDEO\nIS NOT AVAILABLE\n<size=36>TRY AGAIN LATER</size>",
       "REWARD VIDEO\\nIS NOT AVAILABLE\\nTRY AGAIN LATER"},
      {"<color=#FF67E7><b>Level</b> : 1</color>", "Level : 1"},
      // Not tags of the screens' text: a comparison, an unknown tag, a closer with nothing open.
      {"3 < 4 and 5 > 2", "3 < 4 and 5 > 2"},
      {"<path> not found </size>", "<path> not found </size>"},
  };
  for (const Case& c : cases) {
    LogCapture capture(false);
    // Info lines have to reach the console, or the stderr capture below would come back empty.
    Log::SetConsoleLevel(LogLevel::Info);
    testing::internal::CaptureStderr();
    Log::Info(c.written);
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_EQ(printed, std::string("[info] ") + c.printed + "\n") << c.written;
    ASSERT_EQ(capture.records().size(), 1u);
    EXPECT_EQ(capture.records()[0].text, c.printed);
    // Sinks still see what the game wrote.
    EXPECT_EQ(capture.records()[0].message, Log::Printable(c.written, Log::kMaxLineBytes));
  }
}

}  // namespace platform
