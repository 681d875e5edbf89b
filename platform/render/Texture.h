#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/render/GpuResources.h"

namespace platform {

enum class TextureFormat { Rgba8, R8 };

// A rectangle of texels: x, y from the top-left corner.
struct TexelRegion {
  int x = 0, y = 0, width = 0, height = 0;
  bool empty() const { return width <= 0 || height <= 0; }
  // The smallest region holding both.
  TexelRegion United(const TexelRegion& other) const;
};

// An image in memory that the renderer uploads when its version changes. The UI
// atlases (sprites, glyphs) are textures of this kind, filled on the CPU, so the
// same program builds them with or without a GL context.
//
// A texture remembers which texels changed since the renderer last took them, so
// only those go to the driver again; its smaller levels are averaged here, for the
// changed texels alone, rather than asking the driver to make them anew from the whole
// picture (on a software rasteriser that took a tenth of a second for a sprite page).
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

  // The whole picture, or the texels of a region, changed.
  void MarkChanged() { MarkChanged({0, 0, width_, height_}); }
  void MarkChanged(const TexelRegion& region);
  std::uint64_t version() const { return version_; }
  bool mipmaps() const { return mipmaps_; }
  void setMipmaps(bool on) {
    if (on == mipmaps_) return;
    mipmaps_ = on;
    MarkChanged();
  }

  // The levels a mipmapped texture has below the picture itself (down to 1 × 1), none
  // without mipmaps.
  int smallerLevelCount() const;
  // Level 1 and below, each half the size of the one above (rounded down, at least 1).
  const std::vector<std::uint8_t>& level(int index) const { return levels_[static_cast<std::size_t>(index - 1)]; }
  static int LevelSize(int size, int index) { return size >> index > 0 ? size >> index : 1; }
  // For the renderer: the region changed since it last asked (the whole picture the
  // first time), with the smaller levels brought up to date over it; afterwards nothing
  // is pending until the next change.
  TexelRegion TakeChangedRegion() const;

  gpu::Names& gpuNames() const { return gpu_; }
  std::uint64_t& gpuVersion() const { return gpuVersion_; }

 private:
  int width_, height_;
  TextureFormat format_;
  void AverageLevels(const TexelRegion& region) const;

  std::vector<std::uint8_t> pixels_;
  std::uint64_t version_ = 1;
  bool mipmaps_ = true;
  mutable std::vector<std::vector<std::uint8_t>> levels_;
  mutable TexelRegion changed_;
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
