#include "game/util/HexText.h"
#include "game/util/Utilities.h"
#include "platform/core/Application.h"
#include "platform/time/Random.h"

namespace Quillon {

namespace {
constexpr std::size_t kUserIdLength = 16;

// Pads with random hexadecimal digits until the text is long enough, then cuts it.
std::string PadAndCut(std::string text, std::size_t length) {
  while (text.size() < length) text += detail::HexUpper(platform::Random::Range(1000, 9999));
  return text.substr(0, length);
}
}  // namespace

std::string Utilities::GenerateUserID() {
  // One reading of the clock, so the seconds and the milliseconds belong together.
  const platform::CalendarTime now = platform::DeviceClock::LocalNow();
  const std::int64_t since2023 =
      platform::DeviceClock::FromCalendar(now) - platform::DeviceClock::FromCalendar({2023, 1, 1, 0, 0, 0, 0});
  const std::string partA = PadAndCut(detail::HexUpper(since2023), 8);
  const std::string partB = std::to_string(platform::Application::platformCode());
  const std::string partC = PadAndCut(detail::HexUpper(now.millisecond), 3);
  const std::string partD = detail::HexUpper(platform::Random::Range(10000000, 99999999)).substr(0, 4);
  // The padding after lower-casing stays upper-case, as identifiers already stored have it.
  return PadAndCut(detail::LowerAscii(partA + partC + partB + partD), kUserIdLength);
}

}  // namespace Quillon
