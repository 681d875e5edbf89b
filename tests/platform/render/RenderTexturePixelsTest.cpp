// Cameras drawn into render textures outside the frame, read back, with and without
// multisampling. They need a display to make a context on: without one they skip, and
// CTest runs them again under Xvfb.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/FrameLoop.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderModule.h"
#include "platform/scene/GameObject.h"
#include "support/GlContext.h"
#include "support/OffscreenCamera.h"

namespace platform {
namespace {

constexpr int kTextureSize = 48;
constexpr int kLayer = 20;

class RenderTexturePixels : public testing::Test {
 protected:
  void SetUp() override {
    if (!gl.ok()) GTEST_SKIP() << "no display to make a GL context on";
    engine.AddModule(std::make_unique<RenderModule>());
    renderer = engine.FindModule<RenderModule>();
  }
  void TearDown() override {
    if (renderer) renderer->DetachContext();
  }

  // A white disc (an unlit sphere) in the middle of an orthographic view of its layer,
  // and a red one beside it on another layer.
  Camera& Stage(int antiAliasing) {
    Scene& scene = engine.scene();
    GameObject& ball = scene.CreateObject("Ball");
    ball.setLayer(kLayer);
    ball.AddComponent<MeshRenderer>(Meshes::Sphere(), SharedColorMaterial(Color::White(), 0, ShaderKind::Unlit));
    GameObject& other = scene.CreateObject("Other");
    other.transform().setPosition({0.8f, 0, 0});
    other.AddComponent<MeshRenderer>(Meshes::Sphere(), SharedColorMaterial(Color::Hex(0xff0000), 0, ShaderKind::Unlit));
    Camera& camera =
        testing_support::OffscreenCamera(scene, RenderTexture::Create(kTextureSize, kTextureSize, antiAliasing));
    camera.setCullingMask(1u << kLayer);
    camera.setClearFlags(CameraClearFlags::SolidColor);
    camera.setBackgroundColor(Color(0, 0, 0, 0));
    return camera;
  }

  static const std::uint8_t* At(const std::vector<std::uint8_t>& rgba, int x, int y) {
    return &rgba[(static_cast<std::size_t>(y) * kTextureSize + static_cast<std::size_t>(x)) * 4];
  }

  testing_support::GlContext gl;
  FrameLoop engine;
  RenderModule* renderer = nullptr;
};

TEST_F(RenderTexturePixels, ACameraDrawnOnItsOwnShowsItsLayerOverAClearBackground) {
  for (const int antiAliasing : {1, 4}) {
    SCOPED_TRACE(antiAliasing);
    engine.scene().Clear();
    Camera& camera = Stage(antiAliasing);
    std::vector<std::uint8_t> rgba;
    EXPECT_FALSE(renderer->RenderToTexture(camera)) << "nothing is drawn without a context";
    ASSERT_TRUE(renderer->AttachContext());
    ASSERT_TRUE(renderer->RenderToTexture(camera));
    ASSERT_TRUE(renderer->ReadTexturePixels(*camera.targetTexture(), rgba));
    ASSERT_EQ(rgba.size(), static_cast<std::size_t>(kTextureSize * kTextureSize * 4));

    const std::uint8_t* centre = At(rgba, kTextureSize / 2, kTextureSize / 2);
    EXPECT_EQ(centre[0], 255);
    EXPECT_EQ(centre[3], 255);
    EXPECT_EQ(At(rgba, 0, 0)[3], 0);
    EXPECT_EQ(At(rgba, kTextureSize - 1, kTextureSize - 1)[3], 0);
    // The red ball on another layer would cover one side of the view.
    EXPECT_EQ(At(rgba, kTextureSize / 2 + 18, kTextureSize / 2)[3], 0);
    EXPECT_EQ(At(rgba, kTextureSize / 2 - 18, kTextureSize / 2)[3], 0);

    // Multisampling leaves partly covered pixels along the outline, premultiplied.
    int partial = 0;
    for (int i = 0; i < kTextureSize * kTextureSize; ++i) {
      const std::uint8_t* p = &rgba[static_cast<std::size_t>(i) * 4];
      if (p[3] > 0 && p[3] < 255) {
        ++partial;
        EXPECT_LE(p[0], p[3]);
      }
    }
    if (antiAliasing > 1) {
      EXPECT_GT(partial, 20);
    } else {
      EXPECT_EQ(partial, 0);
    }
    renderer->DetachContext();
  }
}

// A ball a few pixels across is lit at its corners, a large one at every pixel: where
// each faces the camera square on, both show the same colour, and not the flat one.
TEST_F(RenderTexturePixels, ABallSmallOnScreenIsLitLikeALargeOne) {
  const Color albedo = Color::Hex(0x3366cc);
  Scene& scene = engine.scene();
  Camera& camera = Stage(1);
  scene.Find("Ball")->SetActive(false);
  // 24 pixels a unit: the large ball 19 pixels in radius, the small one 2.4, each
  // centred on the pixel looked at (columns 20 and 43 of row 24, counted from the top).
  auto ball = [&](const char* name, int column, float diameter) {
    GameObject& go = scene.CreateObject(name);
    go.setLayer(kLayer);
    go.transform().setPosition({(static_cast<float>(column) + 0.5f) / 24.0f - 1.0f, -0.5f / 24.0f, 0});
    go.transform().setLocalScale(glm::vec3(diameter));
    go.AddComponent<MeshRenderer>(Meshes::Sphere(), SharedColorMaterial(albedo, 0));
  };
  ball("Large", 20, 1.6f);
  ball("Small", 43, 0.2f);
  ASSERT_TRUE(renderer->AttachContext());
  ASSERT_TRUE(renderer->RenderToTexture(camera));
  std::vector<std::uint8_t> rgba;
  ASSERT_TRUE(renderer->ReadTexturePixels(*camera.targetTexture(), rgba));
  const std::uint8_t* large = At(rgba, 20, 24);
  const std::uint8_t* small = At(rgba, 43, 24);
  const std::uint8_t flat[3] = {0x33, 0x66, 0xcc};
  int unlike = 0;
  for (int c = 0; c < 3; ++c) {
    SCOPED_TRACE(c);
    EXPECT_NEAR(small[c], large[c], 12);
    unlike = std::max(unlike, std::abs(large[c] - flat[c]));
  }
  EXPECT_EQ(small[3], 255);
  EXPECT_GT(unlike, 20) << "the light changes the colour";
}

TEST_F(RenderTexturePixels, JobsWaitForTheContextAndThenRunAtOnce) {
  int ran = 0;
  renderer->RunWithContext([&] { ++ran; });
  renderer->Render();
  EXPECT_EQ(ran, 0);
  ASSERT_TRUE(renderer->AttachContext());
  EXPECT_EQ(ran, 0);
  renderer->Render();
  EXPECT_EQ(ran, 1);
  renderer->Render();
  EXPECT_EQ(ran, 1) << "a job runs once";
  renderer->RunWithContext([&] { ran += 10; });
  EXPECT_EQ(ran, 11);

  // Work a job leaves for later waits for the next frame.
  std::function<void()> step = [&] {
    ++ran;
    if (ran < 14) renderer->RunWithContext(step);
  };
  renderer->RunWithContext(step);
  EXPECT_EQ(ran, 12);
  renderer->Render();
  EXPECT_EQ(ran, 13);
  renderer->Render();
  renderer->Render();
  EXPECT_EQ(ran, 14);
}

}  // namespace
}  // namespace platform
