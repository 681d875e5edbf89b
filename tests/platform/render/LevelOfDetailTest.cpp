#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "platform/render/LevelOfDetail.h"
#include "platform/render/Mesh.h"

namespace platform {
namespace {

TEST(LevelOfDetail, ScreenRadiusFollowsDepthFieldOfViewAndViewportHeight) {
  const float inf = std::numeric_limits<float>::infinity();
  const float fov60 = 1.0f / std::tan(glm::radians(30.0f));
  const struct {
    const char* name;
    float radius, clipW, scaleY;
    int height;
    float pixels;
  } cases[] = {
      // A unit sphere 10 in front of a 60° camera on 1920 rows: 1 / (10 tan 30°) of half the height.
      {"perspective", 1.0f, 10.0f, fov60, 1920, 960.0f * fov60 / 10.0f},
      {"twice as far", 1.0f, 20.0f, fov60, 1920, 480.0f * fov60 / 10.0f},
      {"half the rows", 1.0f, 10.0f, fov60, 960, 480.0f * fov60 / 10.0f},
      // An orthographic camera 8 units high each way: w is 1, the scale 1 / 8.
      {"orthographic", 2.0f, 1.0f, 0.125f, 960, 120.0f},
      {"at the eye", 1.0f, 0.0f, fov60, 960, inf},
      {"behind the eye", 1.0f, -3.0f, fov60, 960, inf},
  };
  for (const auto& c : cases)
    EXPECT_FLOAT_EQ(LevelOfDetail::ScreenRadius(c.radius, c.clipW, c.scaleY, c.height), c.pixels) << c.name;
}

// The deepest any point of the mesh's triangles lies below a round surface of `radius`
// about `center`, found by sampling each triangle finely.
float DeepestSampledSag(const Mesh& mesh, const glm::vec3& center, float radius) {
  constexpr int kSteps = 24;
  float deepest = 0;
  const auto& v = mesh.vertices();
  const auto& idx = mesh.indices();
  for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
    const glm::vec3 a = v[idx[i]].position, b = v[idx[i + 1]].position, c = v[idx[i + 2]].position;
    for (int u = 0; u <= kSteps; ++u)
      for (int w = 0; u + w <= kSteps; ++w) {
        const glm::vec3 p = a + (b - a) * (static_cast<float>(u) / kSteps) + (c - a) * (static_cast<float>(w) / kSteps);
        deepest = std::max(deepest, radius - glm::length(p - center));
      }
  }
  return deepest;
}

// Every stand-in is drawn only while its outline keeps within half a pixel of the true
// curve, each is coarser than the one before, and the finest draws whenever it is big.
TEST(LevelOfDetail, RoundPrimitivesSwapToCoarserStandInsOnlyWhereTheOutlineHolds) {
  const struct {
    const char* name;
    MeshPtr mesh;
    glm::vec3 center;  // of the round end the sag is measured on
    float radius;
    float bounds;  // the bounding radius the renderer's screen size goes by
  } cases[] = {{"sphere", Meshes::Sphere(), {0, 0, 0}, 0.5f, 0.5f},
               {"small sphere", MeshBuilder::Sphere(12, 8), {0, 0, 0}, 0.5f, 0.5f},
               // The capsule's top cap; its whole bounding sphere is twice the cap's.
               {"capsule", Meshes::Capsule(), {0, 0.5f, 0}, 0.5f, 1.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(c.mesh->boundsRadius(), c.bounds, 1e-3f);
    const Mesh* finer = c.mesh.get();
    ASSERT_NE(finer->coarser(), nullptr);
    EXPECT_EQ(&c.mesh->ForScreenRadius(1000.0f), c.mesh.get());
    int levels = 0;
    for (; finer->coarser(); finer = finer->coarser(), ++levels) {
      const Mesh& coarser = *finer->coarser();
      const float below = finer->coarserBelowPixels();
      EXPECT_LT(coarser.indices().size(), finer->indices().size());
      if (coarser.coarser()) {
        EXPECT_LT(coarser.coarserBelowPixels(), below);
      }
      // Just above its threshold the finer mesh draws; just below, the stand-in.
      EXPECT_NE(&c.mesh->ForScreenRadius(below * 1.01f), &coarser);
      EXPECT_EQ(&c.mesh->ForScreenRadius(below * 0.99f), &coarser);
      // At the threshold a unit of the mesh spans below / bounds pixels: its deepest facet
      // strays at most half a pixel, and not so little that a coarser one was wasted.
      const float strays = DeepestSampledSag(coarser, c.center, c.radius) * below / c.bounds;
      EXPECT_LE(strays, LevelOfDetail::kMaxOutlineError);
      EXPECT_GE(strays, 0.5f * LevelOfDetail::kMaxOutlineError);
    }
    EXPECT_GE(levels, 2);
  }
}

}  // namespace
}  // namespace platform
