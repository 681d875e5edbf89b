// Particles out of the camera's view are left out before they reach the driver; those
// in view, and those reaching into it from just outside, are drawn. Needs a display
// for its GL context: without one it skips, and CTest runs it again under Xvfb.
#include <memory>

#include <gtest/gtest.h>

#include "platform/core/FrameLoop.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleBurst.h"
#include "platform/render/RenderModule.h"
#include "platform/scene/GameObject.h"
#include "support/GlContext.h"
#include "support/OffscreenCamera.h"

namespace platform {
namespace {

TEST(ParticleCulling, OnlyParticlesThatReachIntoTheViewAreDrawn) {
  testing_support::GlContext gl;
  if (!gl.ok()) GTEST_SKIP() << "no display to make a GL context on";
  FrameLoop engine;
  engine.AddModule(std::make_unique<RenderModule>());
  RenderModule* renderer = engine.FindModule<RenderModule>();
  Scene& scene = engine.scene();
  // An orthographic view two units high and wide round the origin, looking along +z.
  Camera& camera = testing_support::OffscreenCamera(scene, RenderTexture::Create(32, 32, 1));

  const struct {
    float x;  // the burst's place across the view; its particles are 0.2 or so wide
    int drawn;
  } bursts[] = {{0.0f, 5}, {1.05f, 7}, {3.0f, 0}, {-40.0f, 0}};
  int expected = 0;
  for (const auto& b : bursts) {
    ParticleBurstSettings settings;
    settings.size = 0.2f;
    GameObject& go = scene.CreateObject("Burst");
    go.transform().setPosition({b.x, 0, 0});
    go.AddComponent<ParticleBurst>(settings).Emit(b.drawn ? b.drawn : 9);
    expected += b.drawn;
  }
  ASSERT_TRUE(renderer->AttachContext());
  ASSERT_TRUE(renderer->RenderToTexture(camera));
  EXPECT_EQ(renderer->stats().particles, expected);
  renderer->DetachContext();
}

}  // namespace
}  // namespace platform
