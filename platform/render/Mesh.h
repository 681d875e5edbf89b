#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/render/GpuResources.h"

namespace platform {

class Mesh;
using MeshPtr = std::shared_ptr<Mesh>;

struct MeshVertex {
  glm::vec3 position;
  glm::vec3 normal;
};

// Triangles in object space. Changing the data after the renderer has uploaded it
// needs MarkChanged so the next frame uploads again.
class Mesh {
 public:
  Mesh() = default;
  ~Mesh();
  Mesh(const Mesh&) = delete;
  Mesh& operator=(const Mesh&) = delete;

  std::vector<MeshVertex>& vertices() { return vertices_; }
  const std::vector<MeshVertex>& vertices() const { return vertices_; }
  std::vector<std::uint32_t>& indices() { return indices_; }
  const std::vector<std::uint32_t>& indices() const { return indices_; }

  void MarkChanged();
  std::uint64_t version() const { return version_; }
  // Bounding sphere in object space (recomputed by MarkChanged).
  const glm::vec3& boundsCenter() const { return boundsCenter_; }
  float boundsRadius() const { return boundsRadius_; }
  // The longest edge of its triangles (recomputed by MarkChanged).
  float longestEdge() const { return longestEdge_; }

  // A coarser stand-in the renderer draws instead while the mesh's bounding sphere
  // covers less than `belowPixels` of radius on screen; it may have a coarser one itself,
  // whose threshold is also reckoned on the first mesh's bounding sphere.
  void SetCoarser(MeshPtr coarser, float belowPixels);
  const Mesh* coarser() const { return coarser_.get(); }
  float coarserBelowPixels() const { return coarserBelow_; }
  // The mesh to draw at this radius on screen, in pixels: this one or a stand-in.
  const Mesh& ForScreenRadius(float pixels) const;

  // The renderer's upload of this mesh.
  gpu::Names& gpuNames() const { return gpu_; }
  std::uint64_t& gpuVersion() const { return gpuVersion_; }

 private:
  std::vector<MeshVertex> vertices_;
  std::vector<std::uint32_t> indices_;
  std::uint64_t version_ = 1;
  glm::vec3 boundsCenter_{0.0f};
  float boundsRadius_ = 0;
  float longestEdge_ = 0;
  MeshPtr coarser_;
  float coarserBelow_ = 0;
  mutable gpu::Names gpu_;
  mutable std::uint64_t gpuVersion_ = 0;
};

// The engine's primitive shapes, built once and shared. Sizes follow the phone
// engine's primitives: a sphere of diameter 1, a capsule and a cylinder 2 high and
// 1 wide (along y), a unit cube; a cone 1 high on a base of diameter 1 (base at
// y = 0); a disc of diameter 1 and a 1 × 1 plane, both flat in x-z facing up.
namespace Meshes {
MeshPtr Sphere();
MeshPtr Capsule();
MeshPtr Cylinder();
MeshPtr Cone();
MeshPtr Box();
MeshPtr Disc();
MeshPtr Plane();
// A quad facing +z, 1 × 1, for billboards.
MeshPtr Quad();
}  // namespace Meshes

// Builders for meshes of other proportions. Spheres, capsules and cones come with
// coarser stand-ins for when they are small on screen, each used only while its outline
// stays within half a pixel of the true shape's (LevelOfDetail::MaxScreenRadius). A
// sphere's or cone's stand-ins each have at most three quarters of the triangles of the
// one before, the sphere's chosen from every count of segments and rings for the
// outline that holds up to the largest size.
namespace MeshBuilder {
MeshPtr Sphere(int segments, int rings);
MeshPtr Capsule(float radius, float height, int segments, int rings);
MeshPtr Cylinder(float radius, float height, int segments);
MeshPtr Cone(float radius, float height, int segments);
MeshPtr Box(const glm::vec3& size);
MeshPtr Disc(float radius, int segments);
MeshPtr Plane(float width, float depth, int cellsX, int cellsZ);
}  // namespace MeshBuilder

}  // namespace platform
