// The pictures of the levels: flat where nothing draws, the rendered models where GL
// does. The GL cases need a display to make a context on: without one they skip, and
// CTest runs them again under Xvfb.
#include <cstdint>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "game/ui/CharacterPortrait.h"
#include "game/ui/PortraitStudio.h"
#include "platform/core/FrameLoop.h"
#include "platform/render/RenderModule.h"
#include "support/GlContext.h"

namespace Quillon {
namespace {

// The sprite's pixels as the atlas holds them (premultiplied RGBA, top row first).
std::vector<std::uint8_t> PixelsOf(const platform::Sprite& sprite) {
  const platform::Texture2D& page = *sprite.texture;
  const int x0 = static_cast<int>(sprite.uvMin.x * static_cast<float>(page.width()) + 0.5f);
  const int y0 = static_cast<int>(sprite.uvMax.y * static_cast<float>(page.height()) + 0.5f);
  const int w = static_cast<int>(sprite.size.x), h = static_cast<int>(sprite.size.y);
  std::vector<std::uint8_t> out;
  for (int y = 0; y < h; ++y) {
    const auto* row = &page.pixels()[(static_cast<std::size_t>(y0 + y) * static_cast<std::size_t>(page.width()) +
                                      static_cast<std::size_t>(x0)) * 4];
    out.insert(out.end(), row, row + static_cast<std::size_t>(w) * 4);
  }
  return out;
}

int OpaqueShare(const std::vector<std::uint8_t>& rgba) {  // per cent of pixels more than half covered
  int opaque = 0;
  for (std::size_t i = 3; i < rgba.size(); i += 4) opaque += rgba[i] > 128;
  return static_cast<int>(100 * opaque / static_cast<int>(rgba.size() / 4));
}

TEST(CharacterPortrait, WithoutARendererEachLevelKeepsItsFlatPicture) {
  platform::FrameLoop engine;
  const platform::SpritePtr first = CharacterPortrait::Sprite(2);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(CharacterPortrait::Sprite(2), first) << "drawn once";
  EXPECT_NE(CharacterPortrait::Sprite(9), first);
  EXPECT_FALSE(CharacterPortrait::IsModelled(2));
  EXPECT_EQ(first->size, glm::vec2(PortraitStudio::kSize));
  EXPECT_GT(OpaqueShare(PixelsOf(*first)), 20);
}

class CharacterPortraitGl : public testing::Test {
 protected:
  void SetUp() override {
    if (!gl.ok()) GTEST_SKIP() << "no display to make a GL context on";
    engine.AddModule(std::make_unique<platform::RenderModule>());
    renderer = engine.FindModule<platform::RenderModule>();
  }
  void TearDown() override {
    if (renderer) renderer->DetachContext();
  }

  testing_support::GlContext gl;
  platform::FrameLoop engine;
  platform::RenderModule* renderer = nullptr;
};

TEST_F(CharacterPortraitGl, ALevelsPictureIsItsModelRenderedOnAClearBackground) {
  ASSERT_TRUE(renderer->AttachContext());
  const platform::SpritePtr small = CharacterPortrait::Sprite(1);
  const platform::SpritePtr big = CharacterPortrait::Sprite(14);
  ASSERT_TRUE(CharacterPortrait::IsModelled(1));
  ASSERT_TRUE(CharacterPortrait::IsModelled(14));

  const std::vector<std::uint8_t> a = PixelsOf(*small), b = PixelsOf(*big);
  // The creature fills the middle; the corners stay clear for the card beneath.
  EXPECT_GT(OpaqueShare(a), 25);
  EXPECT_GT(OpaqueShare(b), 25);
  for (const auto* rgba : {&a, &b}) {
    EXPECT_EQ((*rgba)[3], 0);
    EXPECT_EQ(rgba->back(), 0);
  }
  int differing = 0;
  for (std::size_t i = 0; i < a.size(); i += 4)
    differing += std::abs(static_cast<int>(a[i]) - b[i]) + std::abs(static_cast<int>(a[i + 1]) - b[i + 1]) > 60;
  EXPECT_GT(differing, static_cast<int>(a.size() / 4 / 10)) << "two levels, two creatures";
}

TEST_F(CharacterPortraitGl, APictureAskedBeforeTheContextIsDrawnOverAtTheFirstFrame) {
  const platform::SpritePtr asked = CharacterPortrait::Sprite(6);
  const std::vector<std::uint8_t> flat = PixelsOf(*asked);
  EXPECT_FALSE(CharacterPortrait::IsModelled(6));

  ASSERT_TRUE(renderer->AttachContext());
  renderer->Render();
  EXPECT_TRUE(CharacterPortrait::IsModelled(6));
  EXPECT_EQ(CharacterPortrait::Sprite(6), asked) << "the images that show it keep the same sprite";
  EXPECT_NE(PixelsOf(*asked), flat);
}

}  // namespace
}  // namespace Quillon
