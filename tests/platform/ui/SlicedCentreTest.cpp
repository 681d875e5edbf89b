#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "platform/render/DrawList2D.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "tests/platform/ui/UiTestScene.h"

namespace platform {
namespace {

constexpr int kSide = 40;
constexpr float kBorder = 12;

// A kSide × kSide picture of one value everywhere, but `odd` at (x, y) from the top left.
std::vector<std::uint8_t> Pixels(std::uint8_t value, int x = -1, int y = -1, std::uint8_t odd = 128) {
  std::vector<std::uint8_t> rgba(kSide * kSide * 4, value);
  if (x >= 0) rgba[(static_cast<std::size_t>(y) * kSide + x) * 4 + 3] = odd;
  return rgba;
}

// What filtering reads around the middle decides: a texel four beyond its edge counts,
// one five beyond does not.
TEST(SlicedCentre, TheAtlasTellsAPlainMiddleByItsTexelsAndTheTexelsFilteringReaches) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> rgba;
    float border;
    SpriteCentre centre;
  };
  const int edge = static_cast<int>(kBorder);
  const Case cases[] = {
      {"white", Pixels(255), kBorder, SpriteCentre::White},
      {"empty", Pixels(0), kBorder, SpriteCentre::Transparent},
      {"grey", Pixels(200), kBorder, SpriteCentre::Mixed},
      {"an odd texel in the middle", Pixels(255, 20, 20), kBorder, SpriteCentre::Mixed},
      {"an odd texel four left of the middle", Pixels(255, edge - 4, 20), kBorder, SpriteCentre::Mixed},
      {"an odd texel five left of the middle", Pixels(255, edge - 5, 20), kBorder, SpriteCentre::White},
      {"an odd texel four below the middle", Pixels(255, 20, kSide - edge + 3), kBorder, SpriteCentre::Mixed},
      {"an odd texel five below the middle", Pixels(255, 20, kSide - edge + 4), kBorder, SpriteCentre::White},
      {"borders too thin for filtering", Pixels(255), 3, SpriteCentre::Mixed},
      {"no middle", Pixels(255), kSide / 2, SpriteCentre::Mixed},
  };
  for (const Case& c : cases) {
    SpriteAtlas atlas;
    const SpritePtr sprite = atlas.Add("Panel", kSide, kSide, c.rgba, glm::vec4(c.border));
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->centre, c.centre) << c.what;
  }
  SpriteAtlas atlas;
  const SpritePtr sprite = atlas.Add("Panel", kSide, kSide, Pixels(255), glm::vec4(kBorder));
  ASSERT_TRUE(atlas.Replace(*sprite, Pixels(255, 20, 20)));
  EXPECT_EQ(sprite->centre, SpriteCentre::Mixed) << "drawn anew, the middle is no longer plain";
}

// One command per texture use, with its quads.
struct Batch {
  TextureUse use;
  std::size_t quads;
  bool operator==(const Batch&) const = default;
};

std::vector<Batch> Batches(const SpritePtr& sprite, glm::vec2 size) {
  ui_test::UiScene scene;  // canvas units are screen pixels
  RectTransform& box = scene.Box("Panel", {0, 0}, size);
  Image& image = *box.gameObject().GetComponent<Image>();
  image.setSprite(sprite);
  image.setType(ImageType::Sliced);
  DrawList2D list;
  scene.canvas->BuildOverlay(list, 1080, 1920);
  std::vector<Batch> batches;
  for (const DrawCommand2D& c : list.commands()) batches.push_back({c.use, c.indexCount / 6});
  return batches;
}

TEST(SlicedCentre, APlainMiddleIsLeftOutOrDrawnSolidOnlyWhereItsTexelsAreKnown) {
  SpriteAtlas atlas;
  const SpritePtr white = atlas.Add("White", kSide, kSide, Pixels(255), glm::vec4(kBorder));
  const SpritePtr empty = atlas.Add("Frame", kSide, kSide, Pixels(0, 2, 2, 255), glm::vec4(kBorder));
  const SpritePtr mixed = atlas.Add("Mixed", kSide, kSide, Pixels(255, 20, 20), glm::vec4(kBorder));
  using U = TextureUse;
  // The middle is 16 texels; a 152-pixel box has a middle of 128 × 128 pixels, the smallest drawn solid.
  EXPECT_EQ(Batches(white, {152, 152}), (std::vector<Batch>{{U::Image, 8}, {U::Solid, 1}}));
  EXPECT_EQ(Batches(white, {151, 151}), (std::vector<Batch>{{U::Image, 9}})) << "too small to pay a draw";
  EXPECT_EQ(Batches(mixed, {300, 300}), (std::vector<Batch>{{U::Image, 9}}));
  EXPECT_EQ(Batches(empty, {300, 300}), (std::vector<Batch>{{U::Image, 8}}));
  // At less than half size filtering reads smaller levels, which reach past the known texels.
  EXPECT_EQ(Batches(empty, {24 + 8, 300}), (std::vector<Batch>{{U::Image, 8}}));
  EXPECT_EQ(Batches(empty, {24 + 7, 300}), (std::vector<Batch>{{U::Image, 9}}));
}

}  // namespace
}  // namespace platform
