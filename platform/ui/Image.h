#pragma once

#include "platform/render/Texture.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Sprite.h"

namespace platform {

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

// A sprite (or a plain colour) in the rectangle: stretched, 9-sliced by the
// sprite's borders, or filled to a share horizontally, vertically or radially.
class Image : public Graphic {
 public:
  const SpritePtr& sprite() const { return sprite_; }
  void setSprite(SpritePtr s) { sprite_ = std::move(s); }
  ImageType type() const { return type_; }
  void setType(ImageType t) { type_ = t; }
  FillMethod fillMethod() const { return fillMethod_; }
  void setFillMethod(FillMethod m) { fillMethod_ = m; }
  float fillAmount() const { return fillAmount_; }
  void setFillAmount(float v) { fillAmount_ = v < 0 ? 0 : v > 1 ? 1 : v; }
  // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial: 0 top, 1 right, 2 bottom, 3 left.
  int fillOrigin() const { return fillOrigin_; }
  void setFillOrigin(int o) { fillOrigin_ = o; }
  bool fillClockwise() const { return fillClockwise_; }
  void setFillClockwise(bool on) { fillClockwise_ = on; }
  bool preserveAspect() const { return preserveAspect_; }
  void setPreserveAspect(bool on) { preserveAspect_ = on; }
  // Sliced borders are drawn at this many canvas units per sprite pixel.
  float borderScale() const { return borderScale_; }
  void setBorderScale(float s) { borderScale_ = s; }

  void Populate(const UiDrawContext& context) override;
  bool FillsRect() const override;

 private:
  SpritePtr sprite_;
  ImageType type_ = ImageType::Simple;
  FillMethod fillMethod_ = FillMethod::Horizontal;
  float fillAmount_ = 1;
  int fillOrigin_ = 0;
  bool fillClockwise_ = true;
  bool preserveAspect_ = false;
  float borderScale_ = 1;
};

// A texture as it is: a camera's render texture, typically.
class RawImage : public Graphic {
 public:
  const RenderTexturePtr& texture() const { return texture_; }
  void setTexture(RenderTexturePtr t) { texture_ = std::move(t); }
  void Populate(const UiDrawContext& context) override;
  bool FillsRect() const override { return true; }

 private:
  RenderTexturePtr texture_;
};

}  // namespace platform
