#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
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

// The deepest any point of the mesh's triangles lies below the true surface (`depthBelow`
// of a point: how far inside it the point is), found by sampling each triangle finely.
// `skip` leaves out triangles that stand for no curve.
template <typename DepthBelow, typename Skip>
float DeepestSampledDepth(const Mesh& mesh, DepthBelow&& depthBelow, Skip&& skip) {
  constexpr int kSteps = 24;
  float deepest = 0;
  const auto& v = mesh.vertices();
  const auto& idx = mesh.indices();
  for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
    const glm::vec3 a = v[idx[i]].position, b = v[idx[i + 1]].position, c = v[idx[i + 2]].position;
    if (skip(a, b, c)) continue;
    for (int u = 0; u <= kSteps; ++u)
      for (int w = 0; u + w <= kSteps; ++w) {
        const glm::vec3 p = a + (b - a) * (static_cast<float>(u) / kSteps) + (c - a) * (static_cast<float>(w) / kSteps);
        deepest = std::max(deepest, depthBelow(p));
      }
  }
  return deepest;
}

float DeepestSampledSag(const Mesh& mesh, const glm::vec3& center, float radius) {
  return DeepestSampledDepth(
      mesh, [&](const glm::vec3& p) { return radius - glm::length(p - center); },
      [](const glm::vec3&, const glm::vec3&, const glm::vec3&) { return false; });
}

// A cone's side below the cone of radius 0.5 and height 1 it stands for; the flat base
// is no curve.
float DeepestSampledConeSag(const Mesh& mesh) {
  return DeepestSampledDepth(
      mesh, [](const glm::vec3& p) { return 0.5f * (1.0f - p.y) - glm::length(glm::vec2(p.x, p.z)); },
      [](const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) { return a.y == 0 && b.y == 0 && c.y == 0; });
}

// Every stand-in is drawn only while its outline keeps within half a pixel of the true
// curve, each is coarser than the one before, and the finest draws whenever it is big.
TEST(LevelOfDetail, RoundPrimitivesSwapToCoarserStandInsOnlyWhereTheOutlineHolds) {
  auto round = [](glm::vec3 center, float radius) {
    return [center, radius](const Mesh& m) { return DeepestSampledSag(m, center, radius); };
  };
  const struct {
    const char* name;
    MeshPtr mesh;
    std::function<float(const Mesh&)> sag;  // how deep a stand-in's facets sink below the true shape
    float bounds;  // the bounding radius the renderer's screen size goes by
  } cases[] = {{"sphere", Meshes::Sphere(), round({0, 0, 0}, 0.5f), 0.5f},
               {"small sphere", MeshBuilder::Sphere(12, 8), round({0, 0, 0}, 0.5f), 0.5f},
               // The capsule's top cap; its whole bounding sphere is twice the cap's.
               {"capsule", Meshes::Capsule(), round({0, 0.5f, 0}, 0.5f), 1.0f},
               // From the middle of its axis the base's rim is farthest.
               {"cone", MeshBuilder::Cone(0.5f, 1.0f, 8), DeepestSampledConeSag, std::sqrt(0.5f)}};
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
      // strays at most half a pixel (but for rounding: the samples hit the deepest points),
      // and not so little that a coarser one was wasted.
      const float strays = c.sag(coarser) * below / c.bounds;
      EXPECT_LE(strays, LevelOfDetail::kMaxOutlineError * (1 + 1e-5f));
      EXPECT_GE(strays, 0.5f * LevelOfDetail::kMaxOutlineError);
    }
    EXPECT_GE(levels, 2);
  }
}

// At every size a sphere draws within a stand-in's step (three quarters) of the fewest
// triangles any sphere of no more segments and rings needs to keep its outline there.
TEST(LevelOfDetail, ASphereDrawsCloseToTheFewestTrianglesItsSizeAllows) {
  constexpr int kSegments = 12, kRings = 8;
  const MeshPtr sphere = MeshBuilder::Sphere(kSegments, kRings);
  struct Shape {
    std::size_t triangles;
    float sag;
  };
  std::vector<Shape> shapes;
  for (int s = 4; s <= kSegments; ++s)
    for (int r = 2; r <= kRings; ++r) {
      const MeshPtr m = MeshBuilder::Sphere(s, r);
      shapes.push_back({m->indices().size() / 3, DeepestSampledSag(*m, glm::vec3(0), 0.5f)});
    }
  for (const float pixels : {0.8f, 1.3f, 2.2f, 3.0f, 4.5f, 6.0f, 7.5f, 9.0f}) {
    SCOPED_TRACE(pixels);
    // A unit spans pixels / 0.5 on screen.
    auto holds = [pixels](float sag) { return sag * pixels / 0.5f <= LevelOfDetail::kMaxOutlineError; };
    std::size_t fewest = sphere->indices().size() / 3;
    for (const Shape& shape : shapes)
      if (holds(shape.sag)) fewest = std::min(fewest, shape.triangles);
    const Mesh& drawn = sphere->ForScreenRadius(pixels);
    EXPECT_TRUE(holds(DeepestSampledSag(drawn, glm::vec3(0), 0.5f)));
    EXPECT_LE(static_cast<float>(drawn.indices().size() / 3), static_cast<float>(fewest) / 0.75f);
  }
}

// Lit per vertex only while the longest edge spans at most four pixels: a unit box's
// face diagonal (its longest edge, 1.633 of its bounding radius) and a quad's diagonal
// (twice its bounding radius).
TEST(LevelOfDetail, MeshesAreLitPerVertexOnlyWhileTheirEdgesSpanAFewPixels) {
  const MeshPtr box = MeshBuilder::Box({1, 1, 1}), quad = Meshes::Quad();
  EXPECT_NEAR(box->longestEdge(), std::sqrt(2.0f), 1e-5f);
  const struct {
    const char* name;
    const Mesh& mesh;
    float pixels;
    bool perVertex;
  } cases[] = {{"box just below", *box, 2.44f, true}, {"box just above", *box, 2.47f, false},
               {"quad just below", *quad, 1.99f, true}, {"quad just above", *quad, 2.01f, false},
               {"quad far off", *quad, 0.1f, true},     {"quad near", *quad, 50.0f, false}};
  for (const auto& c : cases)
    EXPECT_EQ(LevelOfDetail::LitPerVertex(c.mesh.longestEdge(), c.mesh.boundsRadius(), c.pixels), c.perVertex)
        << c.name;
  EXPECT_FALSE(LevelOfDetail::LitPerVertex(0.0f, 0.0f, 1.0f)) << "a mesh of no size";
}

}  // namespace
}  // namespace platform
