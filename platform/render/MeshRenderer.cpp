/*
 * Gives a renderer a material of its own on first request, a default one if none was set.
 */
#include "platform/render/MeshRenderer.h"

namespace platform {

Material& MeshRenderer::material() {
  if (!material_) {
    material_ = std::make_shared<Material>();
    ownsMaterial_ = true;
  } else if (!ownsMaterial_) {
    material_ = std::make_shared<Material>(*material_);
    ownsMaterial_ = true;
  }
  return *material_;
}

}  // namespace platform
