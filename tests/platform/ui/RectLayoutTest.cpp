#include <gtest/gtest.h>

#include "platform/ui/RectHelpers.h"
#include "tests/platform/ui/UiTestScene.h"

namespace platform {
namespace {

using ui_test::UiScene;

struct ScaleCase {
  int width, height;
  float scale;  // screen pixels per canvas unit
};

class CanvasScale : public testing::TestWithParam<ScaleCase> {};

TEST_P(CanvasScale, MatchesWidthUpToNineBySixteenAndHeightBeyond) {
  const ScaleCase c = GetParam();
  UiScene ui(c.width, c.height);
  EXPECT_NEAR(ui.canvas->scaleFactor(), c.scale, 1e-4f);
  // One side of the reference always fits exactly; the other has room to spare.
  const glm::vec2 size = ui.canvas->size();
  EXPECT_TRUE(std::abs(size.x - 1080) < 0.05f || std::abs(size.y - 1920) < 0.05f);
  EXPECT_GE(size.x, 1080 - 0.05f);
  EXPECT_GE(size.y, 1920 - 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Screens, CanvasScale,
                         testing::Values(ScaleCase{1080, 1920, 1.0f},      // the reference itself
                                         ScaleCase{540, 960, 0.5f},        // the default window
                                         ScaleCase{1080, 2400, 1.0f},      // a tall phone: by width
                                         ScaleCase{1536, 2048, 2048.0f / 1920.0f},  // a tablet: by height
                                         ScaleCase{1920, 1080, 0.5625f}));  // landscape: by height

TEST(RectLayout, AnchorsPivotAndOffsetsPlaceRectanglesOnScreen) {
  for (auto [w, h] : {std::pair{540, 960}, std::pair{1920, 1080}}) {
    UiScene ui(w, h);
    const float s = ui.canvas->scaleFactor();
    const glm::vec2 canvas = ui.canvas->size();
    // Top-left corner, pivot at its own top-left, 40 units in from both edges.
    RectTransform& badge = ui.Add("Badge", nullptr, {0, 1}, {0, 1}, {0, 1}, {40, -40}, {200, 100});
    glm::vec2 c[4];
    badge.GetScreenCorners(c);
    EXPECT_NEAR(c[3].x, 40 * s, 1e-3f);
    EXPECT_NEAR(c[3].y, static_cast<float>(h) - 40 * s, 1e-3f);
    EXPECT_NEAR(c[1].x - c[0].x, 200 * s, 1e-3f);

    // Stretched along the bottom with 20-unit margins and a fixed height.
    RectTransform& bar = ui.Add("Bar", nullptr, {0, 0}, {1, 0}, {0.5f, 0}, {0, 20}, {-40, 150});
    EXPECT_NEAR(bar.rect().width, canvas.x - 40, 1e-3f);
    bar.GetScreenCorners(c);
    EXPECT_NEAR(c[0].x, 20 * s, 1e-3f);
    EXPECT_NEAR(c[0].y, 20 * s, 1e-3f);
    EXPECT_NEAR(c[2].x, static_cast<float>(w) - 20 * s, 1e-3f);

    // A child centred in the bar, scaled by its transform about its pivot.
    RectTransform& icon = ui.Box("Icon", {0, 0}, {100, 100}, &bar.transform());
    icon.setLocalScale({1.5f, 1.5f, 1});
    icon.GetScreenCorners(c);
    EXPECT_NEAR(c[1].x - c[0].x, 150 * s, 1e-3f);
    EXPECT_NEAR((c[0].x + c[2].x) * 0.5f, static_cast<float>(w) * 0.5f, 1e-3f);
    EXPECT_NEAR((c[0].y + c[2].y) * 0.5f, (20 + 75) * s, 1e-3f);
  }
}

TEST(RectLayout, SettingTheScreenPositionMovesTheAnchoredPosition) {
  UiScene ui(540, 960);
  RectTransform& panel = ui.Add("Panel", nullptr, {0, 0}, {0, 0}, {0.5f, 0.5f}, {0, 0}, {300, 300});
  panel.setPosition({270, 480});  // the screen's centre
  EXPECT_NEAR(panel.anchoredPosition().x, 540, 1e-3f);
  EXPECT_NEAR(panel.anchoredPosition().y, 960, 1e-3f);
  glm::vec2 local;
  ASSERT_TRUE(panel.ScreenPointToLocal({270 + 50, 480}, local));
  EXPECT_NEAR(local.x, 100, 1e-3f);
}

TEST(RectHelpers, ResetZeroesTheNamedCoordinatesOnly) {
  UiScene ui;
  RectTransform& r = ui.Box("R", {30, 40}, {10, 10});
  const struct {
    const char* value;
    glm::vec2 expected;
  } cases[] = {{"z", {30, 40}}, {"x", {0, 40}}, {"y", {30, 0}}, {"", {0, 0}}};
  for (const auto& c : cases) {
    r.setAnchoredPosition({30, 40});
    Reset(r, c.value);
    EXPECT_EQ(r.anchoredPosition(), c.expected) << "value \"" << c.value << "\"";
  }
}

TEST(RectHelpers, SetSizeKeepsADimensionGivenAsZeroOrLess) {
  UiScene ui;
  RectTransform& r = ui.Box("R", {0, 0}, {100, 50});
  SetSize(r, 0, 80);
  EXPECT_EQ(r.rect().size(), glm::vec2(100, 80));
  SetSize(r, 120, -1);
  EXPECT_EQ(r.rect().size(), glm::vec2(120, 80));
  SetWidth(r, 10);
  SetHeight(r, 20);
  EXPECT_EQ(r.rect().size(), glm::vec2(10, 20));

  // On a stretched rectangle the size is the one shown, not the delta.
  RectTransform& stretched = ui.Add("S", nullptr, {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 10});
  SetWidth(stretched, 500);
  EXPECT_NEAR(stretched.rect().width, 500, 1e-3f);
}

}  // namespace
}  // namespace platform
