/*
 * Checks which addresses count as openable, then starts a real opener program to see what it
 * receives. The opener is a small shell script written by the test, which records its arguments in
 * a file. The test polls for that file, since the record may appear after the call has returned.
 */
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "platform/core/OpenUrl.h"
#include "support/TempDir.h"

namespace platform {
namespace {

TEST(OpenUrl, OpensOnlyHttpAndHttpsAddresses) {
  const struct {
    const char* url;
    bool openable;
  } cases[] = {
      {"https://stompfest3d.example/privacy", true},
      {"HTTP://example.com", true},
      {"http://example.com/a?b=c&d=$(e)", true},
      {"", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"ftp://example.com", false},
      {"xdg-open", false},
      {"https://", false},
      {"https:///etc", false},
      {"https://example.com/a b", false},
      {"https://example.com/\n--help", false},
      {"-https://example.com", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsOpenableUrl(c.url), c.openable) << c.url;
  EXPECT_FALSE(OpenUrlWith("file:///etc/passwd", "/bin/false"));
}

// The opener gets the address as its one argument, exactly as given: no shell runs
// what the address holds.
TEST(OpenUrl, HandsTheAddressToTheOpenerAsOneArgumentWithoutAShell) {
  testing_support::TempDir dir;
  const std::string script = dir.File("opener");
  const std::string record = dir.File("args");
  const std::string planted = dir.File("planted");
  {
    std::ofstream out(script);
    // printf repeats its format for each argument, so the record reads as the count and then the
    // arguments, each closed by "|". Writing to a .tmp name and renaming it means the polling loop
    // cannot pick up a half-written record.
    out << "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" > '" << record << ".tmp' && mv '" << record << ".tmp' '" << record
        << "'\n";
  }
  ASSERT_EQ(chmod(script.c_str(), 0700), 0);

  const std::string url = "https://example.com/?q=$(touch%20" + planted + ");`touch%20" + planted + "`";
  ASSERT_TRUE(OpenUrlWith(url, script));
  std::string args;
  // Waits up to 500 times 10 ms, about five seconds, and stops as soon as the record has content.
  for (int i = 0; i < 500 && args.empty(); ++i) {
    std::ifstream in(record);
    std::stringstream text;
    text << in.rdbuf();
    args = text.str();
    if (args.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // A count of 1 shows that the address was not split, and the text after it that nothing in it
  // was expanded.
  EXPECT_EQ(args, "1|" + url + "|");
  EXPECT_FALSE(std::ifstream(planted).good());

  EXPECT_FALSE(OpenUrlWith("https://example.com", dir.File("no-such-opener")));
}

}  // namespace
}  // namespace platform
