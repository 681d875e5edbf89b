#include "platform/render/Mesh.h"

#include <cmath>

#include <algorithm>
#include <limits>
#include <utility>

#include <glm/geometric.hpp>

#include "platform/render/LevelOfDetail.h"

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
  // A ring of no radius (a pole) is one point: the triangles with an edge along it
  // cover nothing and are left out.
  auto isPoint = [&profile](std::size_t r) { return std::abs(profile[r].radius) < 1e-6f; };
  for (std::uint32_t r = 0; r + 1 < profile.size(); ++r) {
    for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
      const std::uint32_t a = base + r * stride + s, b = a + 1, c = a + stride, d = c + 1;
      // Profiles run bottom to top; counter-clockwise on screen seen from outside.
      if (!isPoint(r)) AddTriangle(m, a, c, b);
      if (!isPoint(r + 1)) AddTriangle(m, b, c, d);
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

// Capsule stand-ins keep three quarters of the facets around and along at each step.
constexpr int kFewestSegments = 4;
constexpr int kFewestRings = 2;
int Coarser(int count, int fewest) { return std::max(fewest, count * 3 / 4); }

// A sphere's or cone's next stand-in has at most this share of the finer one's triangles.
constexpr float kStandInShare = 0.75f;

// How deep below a round surface of `radius` the mesh's flat triangles sink at most,
// each measured from the centre of its own curve (`CentreOf` its centroid): the
// distance from there to the triangle's plane, which no point of the triangle is nearer.
template <typename CentreOf>
float DeepestSag(const Mesh& m, float radius, CentreOf&& centreOf) {
  float deepest = 0;
  const auto& v = m.vertices();
  const auto& idx = m.indices();
  for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
    const glm::vec3 a = v[idx[i]].position, b = v[idx[i + 1]].position, c = v[idx[i + 2]].position;
    const glm::vec3 n = glm::cross(b - a, c - a);
    if (glm::dot(n, n) < 1e-12f) continue;
    const glm::vec3 centre = centreOf((a + b + c) / 3.0f);
    deepest = std::max(deepest, radius - std::abs(glm::dot(glm::normalize(n), a - centre)));
  }
  return deepest;
}

MeshPtr BuildSphere(int segments, int rings) {
  auto m = std::make_shared<Mesh>();
  std::vector<Profile> profile;
  for (int r = 0; r <= rings; ++r) {
    const float phi = kPi * static_cast<float>(r) / static_cast<float>(rings) - kPi * 0.5f;
    profile.push_back({0.5f * std::cos(phi), 0.5f * std::sin(phi), std::cos(phi), std::sin(phi)});
  }
  Revolve(*m, profile, segments);
  return Finish(m);
}

// Below a triangle across the outline is no longer round at all.
constexpr int kFewestConeSegments = 3;

MeshPtr BuildCone(float radius, float height, int segments) {
  auto m = std::make_shared<Mesh>();
  // The side's normal leans up by the slope; the apex ring is tiny so it shades smoothly.
  const float len = std::sqrt(radius * radius + height * height);
  const float nr = height / len, ny = radius / len;
  Revolve(*m, {{radius, 0, nr, ny}, {radius * 0.001f, height * 0.999f, nr, ny}}, segments);
  Cap(*m, radius, 0, false, segments);
  return Finish(m);
}

int SphereTriangles(int segments, int rings) { return 2 * segments * (rings - 1); }

// How deep the facets of a sphere of diameter 1 built by BuildSphere sink below it. The
// quads of a band between two rings are congruent and flat, so one plane per band tells.
float SphereSag(int segments, int rings) {
  auto at = [](float phi, float around) {
    return 0.5f * glm::vec3(std::cos(phi) * std::sin(around), std::sin(phi), std::cos(phi) * std::cos(around));
  };
  const float step = 2.0f * kPi / static_cast<float>(segments);
  float deepest = 0;
  for (int r = 0; r < rings; ++r) {
    float wide = kPi * static_cast<float>(r) / static_cast<float>(rings) - kPi * 0.5f;
    float narrow = kPi * static_cast<float>(r + 1) / static_cast<float>(rings) - kPi * 0.5f;
    // Two corners on the wider ring (a pole is one point) and one on the other.
    if (std::cos(narrow) > std::cos(wide)) std::swap(wide, narrow);
    const glm::vec3 a = at(wide, 0), b = at(wide, step), c = at(narrow, 0);
    const glm::vec3 n = glm::normalize(glm::cross(b - a, c - a));
    deepest = std::max(deepest, 0.5f - std::abs(glm::dot(n, a)));
  }
  return deepest;
}

// The next stand-in of a sphere: of the shapes with no more segments and rings and at
// most `triangles`, the one whose outline holds up to the largest size (the shallowest
// facets), the fewer triangles on a tie. False when none has so few.
bool CoarserSphere(int& segments, int& rings, int triangles) {
  int bestSegments = 0, bestRings = 0;
  float bestSag = std::numeric_limits<float>::infinity();
  for (int s = kFewestSegments; s <= segments; ++s)
    for (int r = kFewestRings; r <= rings; ++r) {
      if (SphereTriangles(s, r) > triangles) continue;
      const float sag = SphereSag(s, r);
      if (sag < bestSag || (sag == bestSag && SphereTriangles(s, r) < SphereTriangles(bestSegments, bestRings))) {
        bestSag = sag;
        bestSegments = s;
        bestRings = r;
      }
    }
  if (bestSegments == 0) return false;
  segments = bestSegments;
  rings = bestRings;
  return true;
}

MeshPtr BuildCapsule(float radius, float height, int segments, int hemi) {
  auto m = std::make_shared<Mesh>();
  const float half = std::max(0.0f, height * 0.5f - radius);
  std::vector<Profile> profile;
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
}  // namespace

Mesh::~Mesh() { gpu::Release(gpu_); }

void Mesh::MarkChanged() {
  ++version_;
  if (vertices_.empty()) {
    boundsCenter_ = glm::vec3(0);
    boundsRadius_ = 0;
    longestEdge_ = 0;
    return;
  }
  glm::vec3 lo = vertices_[0].position, hi = lo;
  for (const auto& v : vertices_) {
    lo = glm::min(lo, v.position);
    hi = glm::max(hi, v.position);
  }
  boundsCenter_ = (lo + hi) * 0.5f;
  // The farthest vertex from the box's centre: for a round mesh far tighter than the
  // box's corner, which culling and the choice of stand-in both go by.
  float farthest = 0;
  for (const auto& v : vertices_) farthest = std::max(farthest, glm::dot(v.position - boundsCenter_, v.position - boundsCenter_));
  boundsRadius_ = std::sqrt(farthest);
  float longest = 0;
  for (std::size_t i = 0; i + 2 < indices_.size(); i += 3) {
    const glm::vec3 &a = vertices_[indices_[i]].position, &b = vertices_[indices_[i + 1]].position,
                    &c = vertices_[indices_[i + 2]].position;
    longest = std::max({longest, glm::dot(b - a, b - a), glm::dot(c - b, c - b), glm::dot(a - c, a - c)});
  }
  longestEdge_ = std::sqrt(longest);
}

void Mesh::SetCoarser(MeshPtr coarser, float belowPixels) {
  coarser_ = std::move(coarser);
  coarserBelow_ = coarser_ ? belowPixels : 0;
}

const Mesh& Mesh::ForScreenRadius(float pixels) const {
  const Mesh* mesh = this;
  while (mesh->coarser_ && pixels < mesh->coarserBelow_) mesh = mesh->coarser_.get();
  return *mesh;
}

namespace MeshBuilder {

MeshPtr Sphere(int segments, int rings) {
  MeshPtr sphere = BuildSphere(segments, rings);
  for (Mesh* finer = sphere.get();;) {
    const auto fewer = static_cast<int>(kStandInShare * static_cast<float>(SphereTriangles(segments, rings)));
    if (!CoarserSphere(segments, rings, fewer)) break;
    MeshPtr coarser = BuildSphere(segments, rings);
    finer->SetCoarser(coarser, LevelOfDetail::MaxScreenRadius(SphereSag(segments, rings), sphere->boundsRadius()));
    finer = coarser.get();
  }
  return sphere;
}

MeshPtr Capsule(float radius, float height, int segments, int rings) {
  int hemi = std::max(2, rings / 2);
  MeshPtr capsule = BuildCapsule(radius, height, segments, hemi);
  for (Mesh* finer = capsule.get();;) {
    const int s = Coarser(segments, kFewestSegments), h = Coarser(hemi, 1);
    if (s == segments && h == hemi) break;
    segments = s;
    hemi = h;
    MeshPtr coarser = BuildCapsule(radius, height, segments, hemi);
    // The ends curve about their own centres; the straight middle's facets stand upright,
    // as far from either as from the axis.
    const float half = std::max(0.0f, height * 0.5f - radius);
    const float sag = DeepestSag(*coarser, radius, [half](const glm::vec3& p) { return glm::vec3(0, p.y > 0 ? half : -half, 0); });
    finer->SetCoarser(coarser, LevelOfDetail::MaxScreenRadius(sag, capsule->boundsRadius()));
    finer = coarser.get();
  }
  return capsule;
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
  MeshPtr cone = BuildCone(radius, height, segments);
  // The outline strays most where the base circle does: its polygon's sides sink by
  // radius (1 - cos(half a segment's angle)).
  for (Mesh* finer = cone.get();;) {
    const int fewer =
        std::max(kFewestConeSegments, static_cast<int>(kStandInShare * static_cast<float>(segments)));
    if (fewer >= segments) break;
    segments = fewer;
    MeshPtr coarser = BuildCone(radius, height, segments);
    const float sag = radius * (1.0f - std::cos(kPi / static_cast<float>(segments)));
    finer->SetCoarser(coarser, LevelOfDetail::MaxScreenRadius(sag, cone->boundsRadius()));
    finer = coarser.get();
  }
  return cone;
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
