#pragma once

#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Registry.h"
#include "platform/scene/Component.h"

namespace platform {

// Draws a mesh with a material at its object's transform, on its object's layer.
class MeshRenderer : public Component, public Registered<MeshRenderer> {
 public:
  MeshRenderer() = default;
  MeshRenderer(MeshPtr mesh, MaterialPtr material) : mesh_(std::move(mesh)), material_(std::move(material)) {}

  void OnEnable() override { Register(); }
  void OnDisable() override { Unregister(); }

  const MeshPtr& mesh() const { return mesh_; }
  void setMesh(MeshPtr m) { mesh_ = std::move(m); }
  // The material as shared with other renderers.
  const MaterialPtr& sharedMaterial() const { return material_; }
  void setSharedMaterial(MaterialPtr m) {
    material_ = std::move(m);
    ownsMaterial_ = false;
  }
  // This renderer's own material: the first call copies the shared one, as the
  // engine's per-renderer material does, so a change shows on this renderer only.
  Material& material();

  bool visible() const { return visible_; }
  void setVisible(bool v) { visible_ = v; }

 private:
  MeshPtr mesh_;
  MaterialPtr material_;
  bool ownsMaterial_ = false;
  bool visible_ = true;
};

}  // namespace platform
