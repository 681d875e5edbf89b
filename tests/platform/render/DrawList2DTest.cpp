#include <vector>

#include <gtest/gtest.h>

#include "platform/render/DrawList2D.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprites.h"
#include "tests/platform/ui/UiTestScene.h"

namespace platform {
namespace {

constexpr std::uint32_t kOpaque = 0xff0000ffu;

void Rect(DrawList2D& list, glm::vec2 min, glm::vec2 max, std::uint32_t color = kOpaque) {
  list.AddRect(min, max, {0, 0}, {1, 1}, color);
}

// A quad is kept while its rectangle holds a pixel centre of the screen and of the clip
// rectangle; one that only touches their edge paints nothing.
TEST(DrawList2D, LeavesOutQuadsThatReachNoPixelOfTheScreenOrTheClipRectangle) {
  struct Case {
    const char* what;
    glm::vec2 min, max;
    ScissorRect scissor;
    std::uint32_t color;
    bool kept;
  };
  const ScissorRect none;
  const ScissorRect box{20, 30, 40, 50};  // x 20..60, y 30..80
  const Case cases[] = {
      {"inside", {10, 10}, {20, 20}, none, kOpaque, true},
      {"over the left edge", {-10, 10}, {0.5f, 20}, none, kOpaque, true},
      {"ends on the left edge", {-10, 10}, {0, 20}, none, kOpaque, false},
      {"starts on the right edge", {100, 10}, {120, 20}, none, kOpaque, false},
      {"over the top edge", {10, 199.5f}, {20, 260}, none, kOpaque, true},
      {"above the top", {10, 200}, {20, 260}, none, kOpaque, false},
      {"covers the whole screen", {-50, -50}, {500, 500}, none, kOpaque, true},
      {"fully transparent", {10, 10}, {20, 20}, none, 0x00ffffffu, false},
      {"inside the clip", {30, 40}, {40, 50}, box, kOpaque, true},
      {"ends on the clip's left edge", {0, 40}, {20, 50}, box, kOpaque, false},
      {"over the clip's right edge", {59.5f, 40}, {90, 50}, box, kOpaque, true},
      {"on the screen, under the clip", {30, 0}, {40, 30}, box, kOpaque, false},
      {"empty clip", {30, 40}, {40, 50}, {30, 40, 0, 10}, kOpaque, false},
  };
  for (const Case& c : cases) {
    DrawList2D list;
    list.SetScreenSize(100, 200);
    list.SetTexture(nullptr, TextureUse::Image);
    list.SetScissor(c.scissor);
    Rect(list, c.min, c.max, c.color);
    EXPECT_EQ(list.quadCount(), c.kept ? 1u : 0u) << c.what;
    EXPECT_EQ(list.commands().size(), c.kept ? 1u : 0u) << c.what;
  }
}

TEST(DrawList2D, WithoutAScreenSizeOnlyTheClipRectangleBounds) {
  DrawList2D list;
  list.SetScreenSize(100, 100);
  list.Clear();  // forgets the screen
  Rect(list, {-500, -500}, {-400, -400});
  Rect(list, {5000, 10}, {6000, 20});
  EXPECT_EQ(list.quadCount(), 2u);
}

TEST(DrawList2D, TheStencilBoundsHoldEveryQuadThatMarksOrReadsAShapeClippedToTheScreen) {
  DrawList2D list;
  list.SetScreenSize(100, 100);
  Rect(list, {0, 0}, {100, 100});  // a backdrop outside every mask
  EXPECT_EQ(list.stencilBounds().width, 0);

  list.BeginMaskShape();
  Rect(list, {10.5f, 20.25f}, {30, 40});
  list.EndMaskShape();
  Rect(list, {-20, 25}, {15, 35});  // clipped by the shape, partly off the screen
  list.BeginMaskRelease();
  Rect(list, {10.5f, 20.25f}, {30, 40});
  list.EndMaskRelease();
  Rect(list, {50, 50}, {99, 99});  // after the mask: no stencil
  EXPECT_EQ(list.stencilBounds(), (ScissorRect{0, 20, 30, 20}));
}

// The plain white picture takes the solid-colour path from 64 × 64 pixels on; smaller
// ones and every other picture read their texture.
TEST(DrawList2D, LargePlainWhitePicturesTakeTheSolidPath) {
  struct Case {
    glm::vec2 size;
    bool white;
    TextureUse use;
  };
  const Case cases[] = {
      {{64, 64}, true, TextureUse::Solid},
      {{1080, 1920}, true, TextureUse::Solid},
      {{63, 64}, true, TextureUse::Image},
      {{16, 256}, true, TextureUse::Solid},
      {{400, 400}, false, TextureUse::Image},
  };
  for (const Case& c : cases) {
    ui_test::UiScene scene;  // canvas pixels are screen pixels at 1080 × 1920
    RectTransform& box = scene.Box("Box", {0, 0}, c.size);
    if (!c.white) box.gameObject().GetComponent<Image>()->setSprite(Sprites::Circle());
    DrawList2D list;
    scene.canvas->BuildOverlay(list, 1080, 1920);
    ASSERT_EQ(list.commands().size(), 1u);
    EXPECT_EQ(list.commands()[0].use, c.use) << c.size.x << " x " << c.size.y;
  }
}

}  // namespace
}  // namespace platform
