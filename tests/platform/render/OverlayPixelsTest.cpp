// The overlay renderer's pixels, drawn offscreen by GL. They need a display to make a
// context on: without one they skip, and CTest runs them again under Xvfb.
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/core/Application.h"
#include "platform/core/FrameLoop.h"
#include "platform/render/RenderModule.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprites.h"
#include "platform/ui/UiBuild.h"

namespace platform {
namespace {

constexpr int kSize = 256;

class OverlayPixels : public testing::Test {
 protected:
  void SetUp() override {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no display to make a GL context on";
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    window_ = SDL_CreateWindow("test", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    ASSERT_NE(window_, nullptr) << SDL_GetError();
    context_ = SDL_GL_CreateContext(window_);
    ASSERT_NE(context_, nullptr) << SDL_GetError();
    Screen::SetSize(kSize, kSize);
    engine.AddModule(std::make_unique<RenderModule>());
    renderer = engine.FindModule<RenderModule>();
    ASSERT_TRUE(renderer->AttachContext());
    renderer->SetOffscreenTarget(kSize, kSize);
    GameObject& canvasObject = engine.scene().CreateObject("Canvas");
    Canvas& canvas = canvasObject.AddComponent<Canvas>();
    canvas.setReferenceResolution({kSize, kSize});
    root = &canvasObject.transform();
  }
  void TearDown() override {
    if (renderer) renderer->DetachContext();
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
    Screen::SetSize(1080, 1920);
  }

  // Draws a frame and reads its pixel at (x, y) from the bottom left.
  std::vector<std::uint8_t> Pixel(int x, int y) {
    std::vector<std::uint8_t> rgb;
    int w = 0, h = 0;
    EXPECT_TRUE(renderer->ReadPixels(rgb, w, h));
    const std::size_t at = (static_cast<std::size_t>(h - 1 - y) * static_cast<std::size_t>(w) + x) * 3;
    return {rgb[at], rgb[at + 1], rgb[at + 2]};
  }
  static bool Green(const std::vector<std::uint8_t>& p) { return p[1] > 200 && p[0] < 60 && p[2] < 60; }

  // A disc of `diameter` at the centre whose child, a green square twice its size, it clips.
  GameObject& MaskedSquare(Transform& parent, SpritePtr sprite, float diameter, bool showGraphic) {
    RectTransform& mask = UiBuild::Rect("Mask", parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0},
                                        {diameter, diameter});
    UiBuild::AddImage(mask, std::move(sprite), Color::Hex(0x2040ff));
    mask.gameObject().AddComponent<Mask>().setShowMaskGraphic(showGraphic);
    RectTransform& child = UiBuild::Rect("Child", mask.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f},
                                         {0, 0}, {2 * diameter, 2 * diameter});
    UiBuild::AddImage(child, Sprites::White(), Color::Hex(0x00ff00));
    return mask.gameObject();
  }

  FrameLoop engine;
  RenderModule* renderer = nullptr;
  Transform* root = nullptr;

 private:
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
};

TEST_F(OverlayPixels, ADiscMaskLeavesItsSquaresCornersUnpainted) {
  MaskedSquare(*root, Sprites::Circle(), 200, false);
  engine.RunFrames(1);
  const int c = kSize / 2;
  EXPECT_TRUE(Green(Pixel(c, c)));
  EXPECT_TRUE(Green(Pixel(c + 90, c)));  // inside the disc, near its edge
  // Inside the disc's bounding square, outside the disc: a square scissor paints these.
  EXPECT_FALSE(Green(Pixel(c + 90, c + 90)));
  EXPECT_FALSE(Green(Pixel(c - 85, c - 85)));
  // Outside the mask's bounds altogether.
  EXPECT_FALSE(Green(Pixel(c + 120, c)));
}

TEST_F(OverlayPixels, NestedMasksClipToWhereBothShapesAgreeAndFramesStayIndependent) {
  GameObject& outer = MaskedSquare(*root, Sprites::Circle(), 200, false);
  // A plain square mask inside the disc, off to the right: its child shows only where the
  // square and the disc overlap.
  RectTransform& square = UiBuild::Rect("Square", outer.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f},
                                        {80, 0}, {100, 100});
  UiBuild::AddImage(square, Sprites::White(), Color::Hex(0x000000, 0.0f));
  square.gameObject().AddComponent<Mask>().setShowMaskGraphic(false);
  RectTransform& spot = UiBuild::Rect("Spot", square.transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  UiBuild::AddImage(spot, Sprites::White(), Color::Hex(0xff0000));
  engine.RunFrames(1);
  const int c = kSize / 2;
  auto red = [](const std::vector<std::uint8_t>& p) { return p[0] > 200 && p[1] < 60; };
  EXPECT_TRUE(red(Pixel(c + 80, c)));
  EXPECT_FALSE(red(Pixel(c + 95, c + 48)));  // in the square, beyond the disc
  EXPECT_TRUE(Green(Pixel(c - 50, c)));

  // The same frame again: each frame starts from a clear stencil.
  engine.RunFrames(2);
  EXPECT_TRUE(red(Pixel(c + 80, c)));
  EXPECT_TRUE(Green(Pixel(c - 50, c)));
  EXPECT_FALSE(Green(Pixel(c + 90, c + 90)));
}

// The atlas page goes to the driver whole once; later sprites and redrawn ones go as the
// texels that changed, at every level (the shrunk images must show them too).
TEST_F(OverlayPixels, SpritesAddedOrRedrawnAfterThePageWasUploadedShowAtFullSizeAndShrunk) {
  auto solid = [](int width, int height, std::uint32_t rgb) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width * height) * 4);
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
      pixels[i] = static_cast<std::uint8_t>(rgb >> 16);
      pixels[i + 1] = static_cast<std::uint8_t>(rgb >> 8);
      pixels[i + 2] = static_cast<std::uint8_t>(rgb);
      pixels[i + 3] = 255;
    }
    return pixels;
  };
  UiBuild::AddImage(UiBuild::Rect("First", *root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {-64, 0}, {60, 60}),
                    Sprites::White(), Color::White());
  engine.RunFrames(1);  // the page is on the driver now

  // Blue sprites fill a shelf and start the next, so the one under test lies far from
  // the page's corner; odd sizes straddle the smaller levels' texels.
  SpriteAtlas::Shared().Add("test-shelf", 2000, 40, solid(2000, 40, 0x0000ff));
  SpriteAtlas::Shared().Add("test-left", 900, 21, solid(900, 21, 0x0000ff));
  const SpritePtr later = SpriteAtlas::Shared().Add("test-later", 33, 21, solid(33, 21, 0x00ff00));
  ASSERT_TRUE(later);
  UiBuild::AddImage(UiBuild::Rect("Big", *root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {48, 0}, {66, 42}), later,
                    Color::White());
  // Drawn at a third of its size, it samples the smaller levels.
  UiBuild::AddImage(UiBuild::Rect("Small", *root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 96}, {11, 7}), later,
                    Color::White());
  engine.RunFrames(1);
  const int c = kSize / 2;
  EXPECT_TRUE(Green(Pixel(c + 48, c)));
  EXPECT_TRUE(Green(Pixel(c, c + 96)));

  ASSERT_TRUE(SpriteAtlas::Shared().Replace(*later, solid(33, 21, 0xff0000)));
  engine.RunFrames(1);
  for (const auto& [x, y] : {std::pair{c + 48, c}, std::pair{c, c + 96}}) {
    const std::vector<std::uint8_t> p = Pixel(x, y);
    EXPECT_TRUE(p[0] > 200 && p[1] < 60 && p[2] < 60) << "at " << x << ", " << y << ": " << int(p[0]) << " "
                                                      << int(p[1]) << " " << int(p[2]);
  }
}

}  // namespace
}  // namespace platform
