/*
 * Pins down how the nickname and list helpers use the shared random generator. Several tests seed
 * it, make the expected draws by hand, seed it again with the same number and run the helper, so a
 * change in the order of draws shows up. The others check properties of the result, or fixed
 * results that need no draw.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "game/util/HexText.h"
#include "game/util/Extensions.h"
#include "game/util/Utilities.h"
#include "platform/time/Random.h"

namespace Quillon {
namespace {

using platform::Random;

// The upper bound is excluded, so the draw is 0 or 1.
bool Fifty() { return Random::Range(0, 2) == 0; }

struct ExpectedName {
  std::string name;
  const char* shape;
};

// The alteration written out draw by draw, the way the generator must be consumed.
ExpectedName AlterAsExpected(std::string name) {
  // The sign is drawn only if there is a space, and one draw serves for all spaces. "Slayer"
  // therefore uses one draw fewer here than "Big Chungus Fan".
  if (name.find(' ') != std::string::npos) std::replace(name.begin(), name.end(), ' ', Fifty() ? '-' : '_');
  if (Fifty()) name = detail::LowerAscii(name);
  const float p = Random::value();
  // A single value picks the shape: 0.05 gives brackets, 0.3 a number from 1 to 998, 0.6 a mark,
  // and 0.9 leaves the name as it is.
  if (p <= 0.1f) return {Fifty() ? "(" + name + ")" : "[" + name + "]", "brackets"};
  if (p <= 0.5f) return {name + std::to_string(Random::Range(1, 999)), "number"};
  if (p <= 0.7f) {
    // The mark is drawn before its side; swapping the two draws would change the result for a
    // given seed.
    const std::string mark = Extensions::punctuation[static_cast<std::size_t>(Random::Range(0, 6))];
    return {Fifty() ? name + mark : mark + name, "mark"};
  }
  return {name, "plain"};
}

TEST(AlterNickname, ConsumesTheDrawsInOrderOverManySeeds) {
  std::set<std::string> shapes;
  for (std::uint32_t seed = 1; seed <= 300; ++seed) {
    for (const char* nickname : {"Big Chungus Fan", "Slayer"}) {
      Random::InitState(seed);
      const ExpectedName expected = AlterAsExpected(nickname);
      // One further draw records where the generator stands, so a helper that gives the right name
      // with a different number of draws still fails.
      const std::uint32_t nextDraw = Random::NextUInt();

      Random::InitState(seed);
      ASSERT_EQ(Extensions::AlterNickname(nickname), expected.name) << "seed " << seed;
      ASSERT_EQ(Random::NextUInt(), nextDraw) << "seed " << seed << ": took more or fewer draws";
      shapes.insert(expected.shape);
    }
  }
  EXPECT_EQ(shapes, (std::set<std::string>{"brackets", "number", "mark", "plain"}));
}

TEST(AlterNickname, KeepsTheNameRecognisable) {
  Random::InitState(5);
  for (int i = 0; i < 200; ++i) {
    const std::string altered = Extensions::AlterNickname("Big Chungus");
    EXPECT_EQ(altered.find(' '), std::string::npos) << altered;
    EXPECT_NE(detail::LowerAscii(altered).find("chungus"), std::string::npos) << altered;
  }
}

TEST(Shuffle, SwapsEachIndexWithADrawOverTheWholeList) {
  const std::vector<int> original = {10, 20, 30, 40, 50, 60};
  Random::InitState(99);
  std::vector<int> expected = original;
  // The partner is drawn from all six places, not just those still ahead, so an element already
  // swapped can move again.
  for (std::size_t i = 0; i < expected.size(); ++i)
    std::swap(expected[i], expected[static_cast<std::size_t>(Random::Range(0, 6))]);

  Random::InitState(99);
  std::vector<int> shuffled = original;
  Extensions::Shuffle(shuffled);
  EXPECT_EQ(shuffled, expected);
  EXPECT_TRUE(std::is_permutation(shuffled.begin(), shuffled.end(), original.begin()));

  std::vector<int> empty;
  Extensions::Shuffle(empty);
  EXPECT_TRUE(empty.empty());
}

TEST(PickRandom, DrawsAnIndexAndGivesTheDefaultForAnEmptyList) {
  const std::vector<std::string> names = {"a", "b", "c", "d"};
  Random::InitState(3);
  const int index = Random::Range(0, 4);
  Random::InitState(3);
  EXPECT_EQ(Extensions::PickRandom(names), names[static_cast<std::size_t>(index)]);
  EXPECT_EQ(Extensions::PickRandom(std::vector<int>{}), 0);
  EXPECT_EQ(Extensions::PickRandom(std::vector<std::string>{}), "");
}

TEST(RemoveFirstAndLast, RemoveLastTakesOutTheFirstCopyOfTheLastValue) {
  std::vector<int> list = {1, 2, 3, 2};
  // The last value is 2, and the first 2 from the front is at index 1, so that one goes and the
  // final 2 stays.
  EXPECT_EQ(Extensions::RemoveLast(list), 2);
  EXPECT_EQ(list, (std::vector<int>{1, 3, 2}));
  EXPECT_EQ(Extensions::RemoveFirst(list), 1);
  EXPECT_EQ(list, (std::vector<int>{3, 2}));

  std::vector<int> empty;
  EXPECT_EQ(Extensions::RemoveLast(empty), 0);
  EXPECT_EQ(Extensions::RemoveFirst(empty), 0);
}

TEST(Rand, GivesEachHorizontalDirection) {
  Random::InitState(8);
  std::set<std::array<float, 3>> seen;
  // The fixed seed makes the outcome repeatable, and 200 draws leave ample room for all four
  // directions to turn up.
  for (int i = 0; i < 200; ++i) {
    const glm::vec3 d = Extensions::Rand(glm::vec3(7.0f));
    seen.insert({d.x, d.y, d.z});
  }
  EXPECT_EQ(seen, (std::set<std::array<float, 3>>{{0, 0, 1}, {1, 0, 0}, {0, 0, -1}, {-1, 0, 0}}));
}

}  // namespace
}  // namespace Quillon
