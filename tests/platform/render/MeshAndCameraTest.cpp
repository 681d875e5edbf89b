#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "platform/core/Application.h"
#include "platform/core/FrameLoop.h"
#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"
#include "platform/scene/GameObject.h"

namespace platform {
namespace {

// The renderer culls back faces; every primitive must wind the same way (its
// triangles' right-handed normals pointing inward, which the camera's z flip
// turns into counter-clockwise on screen) or a face vanishes.
TEST(Meshes, EveryPrimitiveIsWoundConsistentlyWithNormalsOutward) {
  const struct {
    const char* name;
    MeshPtr mesh;
    bool flat;
  } cases[] = {{"sphere", Meshes::Sphere(), false},     {"capsule", Meshes::Capsule(), false},
               {"cylinder", Meshes::Cylinder(), false}, {"cone", Meshes::Cone(), false},
               {"box", Meshes::Box(), false},           {"disc", Meshes::Disc(), true},
               {"plane", Meshes::Plane(), true}};
  for (const auto& c : cases) {
    const Mesh& m = *c.mesh;
    ASSERT_FALSE(m.indices().empty()) << c.name;
    int wrong = 0, normalsInward = 0;
    for (std::size_t i = 0; i + 2 < m.indices().size(); i += 3) {
      const MeshVertex& a = m.vertices()[m.indices()[i]];
      const MeshVertex& b = m.vertices()[m.indices()[i + 1]];
      const MeshVertex& d = m.vertices()[m.indices()[i + 2]];
      const glm::vec3 cross = glm::cross(b.position - a.position, d.position - a.position);
      if (glm::length(cross) < 1e-9f) continue;
      const glm::vec3 centroid = (a.position + b.position + d.position) / 3.0f;
      const glm::vec3 outward = c.flat ? glm::vec3(0, 1, 0) : centroid - m.boundsCenter();
      if (glm::dot(cross, outward) >= 0) ++wrong;
      if (glm::dot(a.normal, outward) < 0) ++normalsInward;
    }
    EXPECT_EQ(wrong, 0) << c.name;
    EXPECT_EQ(normalsInward, 0) << c.name;
  }
}

TEST(Camera, LooksAlongItsForwardWithRightOnTheRight) {
  Screen::SetSize(540, 960);
  FrameLoop engine;
  GameObject& go = engine.scene().CreateObject("Main Camera");
  go.setTag("MainCamera");
  Camera& camera = go.AddComponent<Camera>();
  go.transform().setPosition({0, 10, -10});
  go.transform().LookAt({0, 0, 0});
  EXPECT_EQ(Camera::main(), &camera);

  const glm::vec3 center = camera.WorldToViewportPoint({0, 0, 0});
  EXPECT_NEAR(center.x, 0.5f, 1e-4f);
  EXPECT_NEAR(center.y, 0.5f, 1e-4f);
  EXPECT_NEAR(center.z, std::sqrt(200.0f), 1e-3f);
  EXPECT_GT(camera.WorldToViewportPoint({1, 0, 0}).x, 0.5f);
  EXPECT_GT(camera.WorldToViewportPoint({0, 0, 1}).y, 0.5f);  // farther away is higher on screen

  // A ray through a screen point meets the ground where that point was projected from.
  const glm::vec3 p(3, 0, 2);
  const glm::vec3 screen = camera.WorldToScreenPoint(p);
  const Ray ray = camera.ScreenPointToRay({screen.x, screen.y});
  const float t = -ray.origin.y / ray.direction.y;
  EXPECT_NEAR(glm::length(ray.GetPoint(t) - p), 0.0f, 1e-3f);

  camera.setOrthographic(true);
  camera.setOrthographicSize(5);
  EXPECT_NEAR(camera.WorldToViewportPoint(glm::vec3(0, 0, 0) + camera.transform().up() * 5.0f).y, 1.0f, 1e-4f);
  Screen::SetSize(1080, 1920);
}

}  // namespace
}  // namespace platform
