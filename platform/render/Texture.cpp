#include "platform/render/Texture.h"

namespace platform {

Texture2D::Texture2D(int width, int height, TextureFormat format)
    : width_(width), height_(height), format_(format),
      pixels_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) *
                  (format == TextureFormat::Rgba8 ? 4u : 1u),
              0) {}

Texture2D::~Texture2D() { gpu::Release(gpu_); }

}  // namespace platform
