/*
 * Builds the same two sprites in two atlases, first with picture drawing on and then with it off,
 * and compares them pair by pair. The drawn set is the reference for size, texture coordinates and
 * border.
 */
#include <gtest/gtest.h>

#include "platform/render/Texture.h"
#include "platform/ui/Pictures.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/VectorCanvas.h"

namespace platform {
namespace {

// A headless run makes the same sprites as a windowed one, in the same places, without
// drawing a pixel or holding an atlas page.
TEST(PicturesOff, SpritesKeepTheirPlacesAndSizesWithoutPixelsOrPages) {
  auto make = [](SpriteAtlas& atlas) {
    VectorCanvas canvas(40, 30);
    canvas.Fill(VectorCanvas::RoundedRect(2, 2, 36, 26, 6), Color::White());
    canvas.Shadow(VectorCanvas::Circle({20, 15}, 8), {0, 2}, 4, Color(0, 0, 0, 0.5f));
    std::vector<SpritePtr> made;
    made.push_back(atlas.Add("First", canvas.width(), canvas.height(), canvas.ToBytes()));
    made.push_back(atlas.Add("Second", canvas.width(), canvas.height(), canvas.ToBytes(), {4, 4, 4, 4}));
    return made;
  };
  SpriteAtlas drawnAtlas;
  const std::vector<SpritePtr> drawn = make(drawnAtlas);
  // Without pixels in the reference, the comparison below would show nothing about drawing.
  ASSERT_FALSE(drawn[0]->texture->pixels().empty());

  // The switch is static and outlives this test. It goes back on before the next ASSERT, since a
  // failed ASSERT returns at once and would leave it off.
  Pictures::SetDrawn(false);
  VectorCanvas blank(40, 30);
  blank.Fill(VectorCanvas::Circle({20, 15}, 10), Color::White());
  EXPECT_TRUE(blank.ToBytes().empty());
  SpriteAtlas atlas;
  const std::vector<SpritePtr> placed = make(atlas);
  EXPECT_TRUE(atlas.Replace(*placed[0], {})) << "nothing to draw anew";
  Pictures::SetDrawn(true);

  ASSERT_EQ(placed.size(), drawn.size());
  for (std::size_t i = 0; i < placed.size(); ++i) {
    ASSERT_NE(placed[i], nullptr);
    EXPECT_EQ(placed[i]->size, drawn[i]->size);
    EXPECT_EQ(placed[i]->uvMin, drawn[i]->uvMin);
    EXPECT_EQ(placed[i]->uvMax, drawn[i]->uvMax);
    EXPECT_EQ(placed[i]->border, drawn[i]->border);
    // Four bytes are a single RGBA texel.
    EXPECT_LE(placed[i]->texture->pixels().size(), 4u) << "a page without pictures holds no pixels";
  }
  EXPECT_EQ(atlas.Find("Second"), placed[1]);
}

}  // namespace
}  // namespace platform
