// The JSON documents the game keeps in the profile store: the league records and the
// float lists, and the 64-bit amounts kept as text. Whatever a damaged or edited profile
// holds, reading it gives a value or the default, and a league document that reads
// writes back to one that reads the same.
#include <cstdint>
#include <string>

#include "fuzz/targets/FuzzSupport.h"
#include "game/progression/LeagueDocument.h"
#include "game/util/Utilities.h"
#include "platform/store/PlayerPrefs.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzing::QuietLog();
  platform::PlayerPrefs::OpenInMemory();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(fuzzing::TextOf(data, size));

  if (const auto document = Quillon::LeagueDocument::Parse(text)) {
    const std::string written = document->ToJson();
    const auto again = Quillon::LeagueDocument::Parse(written);
    if (!again || again->ToJson() != written) fuzzing::Fail("a league document does not survive writing back");
  }

  platform::PlayerPrefs::SetString("Stored", text);
  const std::vector<float> fallback = {1.0f};
  const std::vector<float> floats = Quillon::Utilities::DeserializeFloat("Stored", fallback);
  Quillon::Utilities::DeserializeInt64("Stored", -1);
  Quillon::Utilities::DeserializeInt("Stored", {});
  if (floats != fallback) {
    Quillon::Utilities::SerializeAndSaveFloat("Stored", floats);
    if (Quillon::Utilities::DeserializeFloat("Stored", fallback) != floats)
      fuzzing::Fail("a float list does not survive writing back");
  }
  return 0;
}
