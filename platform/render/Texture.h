#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/render/GpuResources.h"

namespace platform {

enum class TextureFormat { Rgba8, R8 };

// An image in memory that the renderer uploads when its version changes. The UI
// atlases (sprites, glyphs) are textures of this kind, filled on the CPU, so the
// same program builds them with or without a GL context.
class Texture2D {
 public:
  Texture2D(int width, int height, TextureFormat format);
  ~Texture2D();
  Texture2D(const Texture2D&) = delete;
  Texture2D& operator=(const Texture2D&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  TextureFormat format() const { return format_; }
  int bytesPerPixel() const { return format_ == TextureFormat::Rgba8 ? 4 : 1; }
  std::vector<std::uint8_t>& pixels() { return pixels_; }
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }

  void MarkChanged() { ++version_; }
  std::uint64_t version() const { return version_; }
  bool mipmaps() const { return mipmaps_; }
  void setMipmaps(bool on) { mipmaps_ = on; }

  gpu::Names& gpuNames() const { return gpu_; }
  std::uint64_t& gpuVersion() const { return gpuVersion_; }

 private:
  int width_, height_;
  TextureFormat format_;
  std::vector<std::uint8_t> pixels_;
  std::uint64_t version_ = 1;
  bool mipmaps_ = true;
  mutable gpu::Names gpu_;
  mutable std::uint64_t gpuVersion_ = 0;
};

// A colour target a camera can render into and an image can show. With more than one
// sample per pixel the camera draws into a multisampled buffer that is resolved into
// the texture after the camera, so edges come out smooth; a driver that cannot give
// the samples asked for gives the most it can.
class RenderTexture {
 public:
  RenderTexture(int width, int height, int antiAliasing = 1)
      : width_(width), height_(height), antiAliasing_(antiAliasing < 1 ? 1 : antiAliasing) {}
  ~RenderTexture() {
    gpu::Release(gpu_);
    gpu::Release(multisampled_);
    gpu::Release(multisampledDepth_);
  }
  RenderTexture(const RenderTexture&) = delete;
  RenderTexture& operator=(const RenderTexture&) = delete;

  static std::shared_ptr<RenderTexture> Create(int width, int height, int antiAliasing = 1) {
    return std::make_shared<RenderTexture>(width, height, antiAliasing);
  }

  int width() const { return width_; }
  int height() const { return height_; }
  int antiAliasing() const { return antiAliasing_; }  // samples per pixel asked for
  gpu::Names& gpuNames() const { return gpu_; }
  // The multisampled framebuffer and its colour buffer, and its depth buffer.
  gpu::Names& multisampledNames() const { return multisampled_; }
  gpu::Names& multisampledDepthNames() const { return multisampledDepth_; }

 private:
  int width_, height_;
  int antiAliasing_;
  mutable gpu::Names gpu_;
  mutable gpu::Names multisampled_;
  mutable gpu::Names multisampledDepth_;
};

using RenderTexturePtr = std::shared_ptr<RenderTexture>;

}  // namespace platform
