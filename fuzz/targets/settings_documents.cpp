// The operator settings (shipped and beside the profile), the cached remote values, the
// remote default configuration and the card merge cohorts: any file or text is read or
// refused with a log line, and every value asked of it is the default or within its
// bounds. The log's rendering of what was read is checked on the way: nothing
// unprintable, nothing long.
#include <algorithm>
#include <cstdint>
#include <string>

#include "fuzz/targets/FuzzSupport.h"
#include "game/config/DefaultConfig.h"
#include "game/config/CardProgConfig.h"
#include "platform/core/Settings.h"
#include "platform/services/RemoteConfigValues.h"

namespace {
const fuzzing::Scratch& Folder() {
  static const fuzzing::Scratch folder;
  return folder;
}

bool IsControl(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte < 0x20 || byte == 0x7F;
}

void CheckPrintable(std::string_view text) {
  constexpr std::size_t kBound = 64;
  const std::string shown = platform::Log::Printable(text, kBound);
  if (shown.size() > kBound) fuzzing::Fail("a log value runs past its bound");
  if (std::any_of(shown.begin(), shown.end(), IsControl)) fuzzing::Fail("a log value carries a control character");
  const bool plain = text.size() <= kBound && std::none_of(text.begin(), text.end(), IsControl);
  if (plain && shown != text) fuzzing::Fail("a short printable value was changed");
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzing::QuietLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = fuzzing::TextOf(data, size);
  Folder().Write("settings.json", text);
  const std::string path = Folder().File("settings.json");

  platform::Settings::Load(path);
  platform::Settings::Overlay(path);
  platform::Settings::GetString("ntp.host", "");
  const int port = platform::Settings::GetInt("ntp.port", 123, 1, 65535);
  const int timeout = platform::Settings::GetClampedInt("ntp.receiveTimeoutMs", 1000, 100, 5000);
  if (port < 1 || port > 65535 || timeout < 100 || timeout > 5000) fuzzing::Fail("a setting escaped its bounds");
  platform::Settings::GetDouble("ntp.port", 0);
  platform::Settings::GetBool("ntp.enabled", false);
  platform::Settings::Clear();

  const auto remote = platform::services::RemoteConfigValues::ReadCache(path);
  for (const auto& [key, value] : remote.values().items()) {
    remote.FindInt(key);
    remote.FindFloat(key);
    remote.FindBool(key);
    remote.FindString(key);
    if (const auto json = remote.FindJson(key)) {
      Quillon::CardProgConfig cohorts;
      Quillon::CardProgConfig::Parse(*json, cohorts);
    }
  }

  Quillon::DefaultConfig config;
  Quillon::DefaultConfig::Parse(std::string(text), config);
  Quillon::CardProgConfig cohorts;
  Quillon::CardProgConfig::Parse(std::string(text), cohorts);
  CheckPrintable(text);
  return 0;
}
