#include <gtest/gtest.h>

#include <algorithm>

#include "game/scene/ArenaRingWash.h"

namespace Quillon {
namespace {

// The shader's soft edge spans a pixel's width either side of the cut-off; the band
// must start inside it however the ring has moved since the band was last shaped.
constexpr float kSoftEdge = 0.02f;

float Follow(float builtFor, float cutoff, int& reshaped) {
  if (ArenaRingWash::Holds(builtFor, cutoff)) return builtFor;
  ++reshaped;
  return cutoff;
}

TEST(ArenaRingWash, TheBandAlwaysReachesInsideTheShrinkingCutoffAndFollowsItInSteps) {
  int reshaped = 0;
  float builtFor = Follow(-1, 1.0f, reshaped);
  for (float cutoff = 1.0f; cutoff >= 0.0f; cutoff -= 0.0007f) {
    builtFor = Follow(builtFor, cutoff, reshaped);
    ASSERT_LE(ArenaRingWash::InnerEdge(builtFor), std::max(0.0f, cutoff - kSoftEdge)) << "cut-off " << cutoff;
  }
  // Reshaped in steps, not every frame of the shrink.
  EXPECT_LE(reshaped, static_cast<int>(1.0f / ArenaRingWash::kFollowStep) + 2);
  EXPECT_GE(reshaped, 10);
}

TEST(ArenaRingWash, ARingThatGrowsAgainOrANewMatchReshapesTheBand) {
  const struct {
    float builtFor, cutoff;
    bool holds;
  } cases[] = {{-1.0f, 0.8f, false}, {0.5f, 0.5f, true}, {0.5f, 0.495f, true},
               {0.5f, 0.48f, false}, {0.5f, 0.9f, false}, {0.5f, 0.5001f, false}};
  for (const auto& c : cases)
    EXPECT_EQ(ArenaRingWash::Holds(c.builtFor, c.cutoff), c.holds) << c.builtFor << " for " << c.cutoff;
  EXPECT_FLOAT_EQ(ArenaRingWash::InnerEdge(0.01f), 0.0f);
  EXPECT_FLOAT_EQ(ArenaRingWash::InnerEdge(1.5f), 1.0f);
}

}  // namespace
}  // namespace Quillon
