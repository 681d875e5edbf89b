// The integer-list codec of the profile store (formation, deck, medals, calendar): any
// text either is refused or reads as a list that writes back to a text reading the same.
#include <cstdint>

#include "fuzz/targets/FuzzSupport.h"
#include "game/util/Utilities.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzing::QuietLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto values = Quillon::Utilities::ParseInts(fuzzing::TextOf(data, size));
  if (!values) return 0;
  const std::string written = Quillon::Utilities::JoinInts(*values);
  const auto again = Quillon::Utilities::ParseInts(written);
  if (!again || *again != *values) fuzzing::Fail("a parsed list does not survive writing and reading back");
  return 0;
}
