#pragma once

#include <cstdint>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/render/Color.h"
#include "platform/render/Registry.h"
#include "platform/render/Texture.h"
#include "platform/scene/Component.h"

namespace platform {

struct Ray {
  glm::vec3 origin;
  glm::vec3 direction;
  glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

enum class CameraClearFlags {
  SolidColor,  // fill with backgroundColor
  Gradient,    // a vertical sky gradient from backgroundColor (top) to horizonColor (bottom)
  Depth,       // keep the colour, clear depth only
  Nothing,
};

// A view of the scene from its object's transform, looking along its forward axis.
// Screen coordinates are pixels with the origin at the bottom left, y up; viewport
// coordinates run 0..1 the same way.
class Camera : public Component, public Registered<Camera> {
 public:
  void OnEnable() override { Register(); }
  void OnDisable() override { Unregister(); }

  // The enabled camera tagged "MainCamera" (else the first enabled one), or null.
  static Camera* main();

  bool orthographic() const { return orthographic_; }
  void setOrthographic(bool on) { orthographic_ = on; }
  float orthographicSize() const { return orthographicSize_; }  // half the view's height in world units
  void setOrthographicSize(float s) { orthographicSize_ = s; }
  float fieldOfView() const { return fieldOfView_; }  // vertical, degrees
  void setFieldOfView(float degrees) { fieldOfView_ = degrees; }
  float nearClipPlane() const { return near_; }
  void setNearClipPlane(float v) { near_ = v; }
  float farClipPlane() const { return far_; }
  void setFarClipPlane(float v) { far_ = v; }

  // Cameras draw in ascending depth; those with a target texture draw first.
  float depth() const { return depth_; }
  void setDepth(float d) { depth_ = d; }
  std::uint32_t cullingMask() const { return cullingMask_; }
  void setCullingMask(std::uint32_t mask) { cullingMask_ = mask; }
  CameraClearFlags clearFlags() const { return clearFlags_; }
  void setClearFlags(CameraClearFlags f) { clearFlags_ = f; }
  const Color& backgroundColor() const { return background_; }
  void setBackgroundColor(const Color& c) { background_ = c; }
  const Color& horizonColor() const { return horizon_; }
  void setHorizonColor(const Color& c) { horizon_ = c; }

  const RenderTexturePtr& targetTexture() const { return target_; }
  void setTargetTexture(RenderTexturePtr texture) { target_ = std::move(texture); }

  // The target's size in pixels: the texture's, or the screen's.
  int pixelWidth() const;
  int pixelHeight() const;
  float aspect() const;

  glm::mat4 projectionMatrix() const;
  // World to view space (GL's: looking down -z).
  glm::mat4 worldToCameraMatrix() const;
  glm::mat4 viewProjectionMatrix() const { return projectionMatrix() * worldToCameraMatrix(); }

  // x, y in 0..1 from the bottom left; z the distance in front of the camera.
  glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
  glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
  glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;
  Ray ViewportPointToRay(const glm::vec2& viewport) const;
  Ray ScreenPointToRay(const glm::vec2& screen) const;

 private:
  bool orthographic_ = false;
  float orthographicSize_ = 5;
  float fieldOfView_ = 60;
  float near_ = 0.3f;
  float far_ = 1000;
  float depth_ = 0;
  std::uint32_t cullingMask_ = 0xffffffffu;
  CameraClearFlags clearFlags_ = CameraClearFlags::SolidColor;
  Color background_ = Color::Hex(0x5ab8f0);
  Color horizon_ = Color::Hex(0xbfe8ff);
  RenderTexturePtr target_;
};

}  // namespace platform
