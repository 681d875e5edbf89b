#include <vector>

#include <gtest/gtest.h>

#include "platform/render/DrawList2D.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprites.h"
#include "tests/platform/ui/UiTestScene.h"

namespace platform {
namespace {

// One command as the renderer sees it: its stencil test and write, and its quads.
struct Step {
  int ref;
  StencilWrite write;
  std::size_t triangles;
  bool operator==(const Step&) const = default;
};

std::vector<Step> Steps(const DrawList2D& list) {
  std::vector<Step> steps;
  for (const DrawCommand2D& c : list.commands()) steps.push_back({c.stencilRef, c.stencilWrite, c.indexCount / 3});
  return steps;
}

class Masks : public testing::Test {
 protected:
  // A 200-unit mask with a picture of `sprite` at the canvas centre, and a child that
  // overflows it.
  RectTransform& MaskWith(SpritePtr sprite, RectTransform* parent = nullptr, bool showGraphic = true) {
    RectTransform& mask = scene.Box("Mask", {0, 0}, {200, 200}, parent ? &parent->transform() : nullptr);
    mask.gameObject().GetComponent<Image>()->setSprite(std::move(sprite));
    mask.gameObject().AddComponent<Mask>().setShowMaskGraphic(showGraphic);
    return mask;
  }
  RectTransform& Child(RectTransform& parent, const char* name = "Child") {
    return scene.Box(name, {0, 0}, {400, 400}, &parent.transform());
  }
  void Build() {
    list.Clear();
    scene.canvas->BuildOverlay(list, 1080, 1920);
  }

  ui_test::UiScene scene;
  DrawList2D list;
};

TEST_F(Masks, APlainRectangleClipsByScissorAloneAndADiscByItsShape) {
  RectTransform& square = MaskWith(Sprites::White());
  Child(square);
  Build();
  EXPECT_FALSE(list.usesStencil());
  for (const DrawCommand2D& c : list.commands()) EXPECT_EQ(c.stencilRef, 0);
  // The child's command is clipped to the 200 × 200 box in the middle of the screen.
  ASSERT_EQ(list.commands().size(), 2u);
  EXPECT_EQ(list.commands()[1].scissor, (ScissorRect{440, 860, 200, 200}));

  square.gameObject().GetComponent<Image>()->setSprite(Sprites::Circle());
  Build();
  EXPECT_TRUE(list.usesStencil());
  // The disc drawn, its shape marked, the child drawn inside the mark, the mark taken away.
  EXPECT_EQ(Steps(list), (std::vector<Step>{{0, StencilWrite::None, 2},
                                            {0, StencilWrite::Increment, 2},
                                            {1, StencilWrite::None, 2},
                                            {1, StencilWrite::Decrement, 2}}));
  // The scissor still bounds the shape and its children.
  for (std::size_t i = 1; i < list.commands().size(); ++i)
    EXPECT_EQ(list.commands()[i].scissor, (ScissorRect{440, 860, 200, 200}));
}

TEST_F(Masks, NestedShapesIntersectAndSiblingsAfterThemDrawUnclipped) {
  RectTransform& outer = MaskWith(Sprites::Circle(), nullptr, false);
  RectTransform& inner = MaskWith(Sprites::RoundedPanel(), &outer);
  Child(inner, "Deep");
  Child(inner, "Deeper");  // the same texture and depth: one batch with the first
  scene.Box("After", {0, 0}, {50, 50});
  Build();
  EXPECT_EQ(Steps(list), (std::vector<Step>{{0, StencilWrite::Increment, 2},  // the hidden outer disc
                                            {1, StencilWrite::None, 2},  // the inner card
                                            {1, StencilWrite::Increment, 2},
                                            {2, StencilWrite::None, 4},
                                            {2, StencilWrite::Decrement, 2},
                                            {1, StencilWrite::Decrement, 2},
                                            {0, StencilWrite::None, 2}}));
  EXPECT_EQ(list.maskDepth(), 0);
  EXPECT_FALSE(list.commands().back().scissor.enabled());
}

TEST_F(Masks, ATurnedRectangleClipsByItsShape) {
  RectTransform& square = MaskWith(Sprites::White());
  Child(square);
  square.transform().setLocalEulerAngles({0, 0, 30});
  Build();
  EXPECT_TRUE(list.usesStencil());
  EXPECT_EQ(list.commands()[2].stencilRef, 1);
}

}  // namespace
}  // namespace platform
