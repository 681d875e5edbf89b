#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "game/util/InsertionOrderedMap.h"

namespace Quillon {
namespace {

// Keys go in from the highest address down: an address-ordered map would walk them the
// other way round.
TEST(InsertionOrderedMap, WalksInTheOrderKeysWentInWhateverTheirAddresses) {
  std::array<int, 5> objects{};
  InsertionOrderedMap<int*, int> map;
  for (int i = 4; i >= 0; --i) map[&objects[static_cast<std::size_t>(i)]] = i;
  map[&objects[2]] = 20;  // an update keeps its place
  map.erase(map.find(&objects[3]));
  map[&objects[3]] = 30;  // back in, now last

  std::vector<int> walked;
  for (const auto& [key, value] : map) walked.push_back(value);
  EXPECT_EQ(walked, (std::vector<int>{4, 20, 1, 0, 30}));
  EXPECT_TRUE(map.contains(&objects[0]));
  EXPECT_EQ(map.at(&objects[2]), 20);
  EXPECT_THROW(map.at(nullptr), std::out_of_range);
  EXPECT_EQ(map.find(nullptr), map.end());
}

}  // namespace
}  // namespace Quillon
