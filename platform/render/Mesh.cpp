#include "platform/render/Mesh.h"

#include <cmath>

#include <glm/geometric.hpp>

namespace platform {

namespace {
constexpr float kPi = 3.14159265358979f;

void AddTriangle(Mesh& m, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  m.indices().push_back(a);
  m.indices().push_back(b);
  m.indices().push_back(c);
}

std::uint32_t AddVertex(Mesh& m, const glm::vec3& p, const glm::vec3& n) {
  m.vertices().push_back({p, n});
  return static_cast<std::uint32_t>(m.vertices().size() - 1);
}

// A lathe: rings of (radius, height, normal radial part, normal y) revolved about y.
struct Profile {
  float radius, y, nr, ny;
};

void Revolve(Mesh& m, const std::vector<Profile>& profile, int segments) {
  const auto base = static_cast<std::uint32_t>(m.vertices().size());
  for (const Profile& p : profile) {
    for (int s = 0; s <= segments; ++s) {
      const float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
      const float sx = std::sin(a), cz = std::cos(a);
      AddVertex(m, {p.radius * sx, p.y, p.radius * cz}, glm::normalize(glm::vec3(p.nr * sx, p.ny, p.nr * cz)));
    }
  }
  const auto stride = static_cast<std::uint32_t>(segments + 1);
  for (std::uint32_t r = 0; r + 1 < profile.size(); ++r) {
    for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
      const std::uint32_t a = base + r * stride + s, b = a + 1, c = a + stride, d = c + 1;
      // Profiles run bottom to top; counter-clockwise on screen seen from outside.
      AddTriangle(m, a, c, b);
      AddTriangle(m, b, c, d);
    }
  }
}

void Cap(Mesh& m, float radius, float y, bool up, int segments) {
  const glm::vec3 n(0, up ? 1.0f : -1.0f, 0);
  const std::uint32_t center = AddVertex(m, {0, y, 0}, n);
  const auto first = static_cast<std::uint32_t>(m.vertices().size());
  for (int s = 0; s <= segments; ++s) {
    const float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
    AddVertex(m, {radius * std::sin(a), y, radius * std::cos(a)}, n);
  }
  for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
    if (up) {
      AddTriangle(m, center, first + s + 1, first + s);
    } else {
      AddTriangle(m, center, first + s, first + s + 1);
    }
  }
}

MeshPtr Finish(MeshPtr m) {
  m->MarkChanged();
  return m;
}
}  // namespace

Mesh::~Mesh() { gpu::Release(gpu_); }

void Mesh::MarkChanged() {
  ++version_;
  if (vertices_.empty()) {
    boundsCenter_ = glm::vec3(0);
    boundsRadius_ = 0;
    return;
  }
  glm::vec3 lo = vertices_[0].position, hi = lo;
  for (const auto& v : vertices_) {
    lo = glm::min(lo, v.position);
    hi = glm::max(hi, v.position);
  }
  boundsCenter_ = (lo + hi) * 0.5f;
  boundsRadius_ = glm::length(hi - lo) * 0.5f;
}

namespace MeshBuilder {

MeshPtr Sphere(int segments, int rings) {
  auto m = std::make_shared<Mesh>();
  std::vector<Profile> profile;
  for (int r = 0; r <= rings; ++r) {
    const float phi = kPi * static_cast<float>(r) / static_cast<float>(rings) - kPi * 0.5f;
    profile.push_back({0.5f * std::cos(phi), 0.5f * std::sin(phi), std::cos(phi), std::sin(phi)});
  }
  Revolve(*m, profile, segments);
  return Finish(m);
}

MeshPtr Capsule(float radius, float height, int segments, int rings) {
  auto m = std::make_shared<Mesh>();
  const float half = std::max(0.0f, height * 0.5f - radius);
  std::vector<Profile> profile;
  const int hemi = std::max(2, rings / 2);
  for (int r = 0; r <= hemi; ++r) {
    const float phi = -kPi * 0.5f + kPi * 0.5f * static_cast<float>(r) / static_cast<float>(hemi);
    profile.push_back({radius * std::cos(phi), -half + radius * std::sin(phi), std::cos(phi), std::sin(phi)});
  }
  for (int r = 0; r <= hemi; ++r) {
    const float phi = kPi * 0.5f * static_cast<float>(r) / static_cast<float>(hemi);
    profile.push_back({radius * std::cos(phi), half + radius * std::sin(phi), std::cos(phi), std::sin(phi)});
  }
  Revolve(*m, profile, segments);
  return Finish(m);
}

MeshPtr Cylinder(float radius, float height, int segments) {
  auto m = std::make_shared<Mesh>();
  const float h = height * 0.5f;
  Revolve(*m, {{radius, -h, 1, 0}, {radius, h, 1, 0}}, segments);
  Cap(*m, radius, h, true, segments);
  Cap(*m, radius, -h, false, segments);
  return Finish(m);
}

MeshPtr Cone(float radius, float height, int segments) {
  auto m = std::make_shared<Mesh>();
  // The side's normal leans up by the slope; the apex ring is tiny so it shades smoothly.
  const float len = std::sqrt(radius * radius + height * height);
  const float nr = height / len, ny = radius / len;
  Revolve(*m, {{radius, 0, nr, ny}, {radius * 0.001f, height * 0.999f, nr, ny}}, segments);
  Cap(*m, radius, 0, false, segments);
  return Finish(m);
}

MeshPtr Box(const glm::vec3& size) {
  auto m = std::make_shared<Mesh>();
  const glm::vec3 h = size * 0.5f;
  const glm::vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (const glm::vec3& n : normals) {
    const glm::vec3 u = std::abs(n.y) > 0.5f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
    const glm::vec3 v = glm::cross(n, u);
    const auto base = static_cast<std::uint32_t>(m->vertices().size());
    const glm::vec3 c = n * h;
    const glm::vec3 du = u * h, dv = v * h;
    AddVertex(*m, c - du - dv, n);
    AddVertex(*m, c + du - dv, n);
    AddVertex(*m, c + du + dv, n);
    AddVertex(*m, c - du + dv, n);
    AddTriangle(*m, base, base + 2, base + 1);
    AddTriangle(*m, base, base + 3, base + 2);
  }
  return Finish(m);
}

MeshPtr Disc(float radius, int segments) {
  auto m = std::make_shared<Mesh>();
  Cap(*m, radius, 0, true, segments);
  return Finish(m);
}

MeshPtr Plane(float width, float depth, int cellsX, int cellsZ) {
  auto m = std::make_shared<Mesh>();
  for (int z = 0; z <= cellsZ; ++z)
    for (int x = 0; x <= cellsX; ++x)
      AddVertex(*m,
                {width * (static_cast<float>(x) / static_cast<float>(cellsX) - 0.5f), 0,
                 depth * (static_cast<float>(z) / static_cast<float>(cellsZ) - 0.5f)},
                {0, 1, 0});
  const auto stride = static_cast<std::uint32_t>(cellsX + 1);
  for (std::uint32_t z = 0; z < static_cast<std::uint32_t>(cellsZ); ++z)
    for (std::uint32_t x = 0; x < static_cast<std::uint32_t>(cellsX); ++x) {
      const std::uint32_t a = z * stride + x, b = a + 1, c = a + stride, d = c + 1;
      AddTriangle(*m, a, b, c);
      AddTriangle(*m, b, d, c);
    }
  return Finish(m);
}

}  // namespace MeshBuilder

namespace Meshes {
MeshPtr Sphere() {
  static const MeshPtr mesh = MeshBuilder::Sphere(28, 18);
  return mesh;
}
MeshPtr Capsule() {
  static const MeshPtr mesh = MeshBuilder::Capsule(0.5f, 2.0f, 24, 16);
  return mesh;
}
MeshPtr Cylinder() {
  static const MeshPtr mesh = MeshBuilder::Cylinder(0.5f, 2.0f, 24);
  return mesh;
}
MeshPtr Cone() {
  static const MeshPtr mesh = MeshBuilder::Cone(0.5f, 1.0f, 24);
  return mesh;
}
MeshPtr Box() {
  static const MeshPtr mesh = MeshBuilder::Box({1, 1, 1});
  return mesh;
}
MeshPtr Disc() {
  static const MeshPtr mesh = MeshBuilder::Disc(0.5f, 64);
  return mesh;
}
MeshPtr Plane() {
  static const MeshPtr mesh = MeshBuilder::Plane(1, 1, 1, 1);
  return mesh;
}
MeshPtr Quad() {
  static const MeshPtr mesh = [] {
    auto m = std::make_shared<Mesh>();
    const glm::vec3 n(0, 0, 1);
    AddVertex(*m, {-0.5f, -0.5f, 0}, n);
    AddVertex(*m, {0.5f, -0.5f, 0}, n);
    AddVertex(*m, {0.5f, 0.5f, 0}, n);
    AddVertex(*m, {-0.5f, 0.5f, 0}, n);
    AddTriangle(*m, 0, 2, 1);
    AddTriangle(*m, 0, 3, 2);
    return Finish(m);
  }();
  return mesh;
}
}  // namespace Meshes

}  // namespace platform
