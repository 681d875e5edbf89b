#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <string_view>

#include "game/util/Utilities.h"
#include "platform/core/Application.h"
#include "platform/time/Random.h"

namespace Quillon {

namespace {
constexpr std::size_t kUserIdLength = 16;

// Upper-case hexadecimal text (as detail::HexUpper writes it) in a buffer of its own.
struct HexBuffer {
  std::array<char, 64> digits{};
  std::size_t length = 0;

  // Appends value's digits; answers the new length.
  std::size_t Hex(std::int64_t value) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    auto bits = static_cast<std::uint64_t>(value);
    const std::size_t start = length;
    do {
      digits[length++] = kDigits[bits & 0xF];
      bits >>= 4;
    } while (bits != 0);
    std::reverse(digits.begin() + static_cast<std::ptrdiff_t>(start), digits.begin() + static_cast<std::ptrdiff_t>(length));
    return length;
  }
  // Pads with random hexadecimal digits until the text is long enough, then cuts it.
  void PadAndCut(std::size_t current, std::size_t wanted) {
    length = current;
    while (length < wanted) Hex(platform::Random::Range(1000, 9999));
    length = std::min(length, wanted);
  }
  std::string_view view() const { return {digits.data(), length}; }
};
}  // namespace

std::string Utilities::GenerateUserID() {
  std::string id;
  GenerateUserID(id);
  return id;
}

// Built in buffers on the stack (the parts, then the whole), since an impression of an
// advertisement makes one during play: only `into` is written, in its own room.
void Utilities::GenerateUserID(std::string& into) {
  // One reading of the clock, so the seconds and the milliseconds belong together.
  const platform::CalendarTime now = platform::DeviceClock::LocalNow();
  const std::int64_t since2023 =
      platform::DeviceClock::FromCalendar(now) - platform::DeviceClock::FromCalendar({2023, 1, 1, 0, 0, 0, 0});
  HexBuffer partA;
  partA.PadAndCut(partA.Hex(since2023), 8);
  char partB[16];
  const std::size_t lengthB =
      static_cast<std::size_t>(std::to_chars(partB, partB + sizeof partB, platform::Application::platformCode()).ptr - partB);
  HexBuffer partC;
  partC.PadAndCut(partC.Hex(now.millisecond), 3);
  HexBuffer partD;
  partD.length = std::min<std::size_t>(partD.Hex(platform::Random::Range(10000000, 99999999)), 4);
  HexBuffer id;
  for (const std::string_view part : {partA.view(), partC.view(), std::string_view(partB, lengthB), partD.view()})
    for (const char c : part) id.digits[id.length++] = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  // The padding after lower-casing stays upper-case, as identifiers already stored have it.
  id.PadAndCut(id.length, kUserIdLength);
  into.assign(id.view());
}

}  // namespace Quillon
