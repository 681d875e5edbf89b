/*
 * Picks the scene's main camera and converts points between the world, the viewport (0 to 1 across
 * the target) and pixels. Going out, a point passes through the view matrix, the projection and
 * the divide by w, then is scaled by the target's size. Coming back, a viewport point becomes a
 * ray through the inverted matrices.
 */
#include "platform/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/matrix_inverse.hpp>

#include "platform/core/Application.h"
#include "platform/scene/GameObject.h"

namespace platform {

// An enabled camera with the tag wins wherever it stands in the list; otherwise the first enabled
// one serves, and null means none is enabled.
Camera* Camera::main() {
  Camera* first = nullptr;
  for (Camera* c : All()) {
    if (!c->enabled()) continue;
    if (c->CompareTag("MainCamera")) return c;
    if (!first) first = c;
  }
  return first;
}

int Camera::pixelWidth() const { return target_ ? target_->width() : Screen::width(); }
int Camera::pixelHeight() const { return target_ ? target_->height() : Screen::height(); }

float Camera::aspect() const {
  const int h = pixelHeight();
  return h > 0 ? static_cast<float>(pixelWidth()) / static_cast<float>(h) : 1.0f;
}

glm::mat4 Camera::projectionMatrix() const {
  const float a = aspect();
  if (orthographic_) {
    // The size is half the visible height: 5 at an aspect of 2 shows 20 by 10 units.
    const float h = orthographicSize_;
    return glm::ortho(-h * a, h * a, -h, h, near_, far_);
  }
  return glm::perspective(glm::radians(fieldOfView_), a, near_, far_);
}

glm::mat4 Camera::worldToCameraMatrix() const {
  // The scene's cameras look along +z; GL's view space looks along -z.
  const glm::mat4 flip = glm::scale(glm::mat4(1.0f), glm::vec3(1, 1, -1));
  const Transform& t = transform();
  // Scale is left out, so a scaled object does not stretch its camera's view.
  const glm::mat4 world = glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
  return flip * glm::inverse(world);
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
  const glm::vec4 view = worldToCameraMatrix() * glm::vec4(world, 1.0f);
  const glm::vec4 clip = projectionMatrix() * view;
  // In perspective, w is 0 for points level with the camera, which have no projection; they get
  // the viewport's centre.
  if (clip.w == 0) return {0.5f, 0.5f, -view.z};
  const glm::vec3 ndc = glm::vec3(clip) / clip.w;
  // View space looks along -z, so the negated z is positive ahead of the camera and negative
  // behind it.
  return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, -view.z};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
  const glm::vec3 v = WorldToViewportPoint(world);
  return {v.x * static_cast<float>(pixelWidth()), v.y * static_cast<float>(pixelHeight()), v.z};
}

glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& viewport) const {
  const Ray ray = ViewportPointToRay({viewport.x, viewport.y});
  // z is the distance along the camera's forward axis.
  const float along = glm::dot(ray.direction, transform().forward());
  return ray.GetPoint(along != 0 ? viewport.z / along : viewport.z);
}

Ray Camera::ViewportPointToRay(const glm::vec2& viewport) const {
  const glm::mat4 inv = glm::inverse(viewProjectionMatrix());
  const glm::vec2 ndc = viewport * 2.0f - 1.0f;
  glm::vec4 nearPoint = inv * glm::vec4(ndc, -1.0f, 1.0f);
  glm::vec4 farPoint = inv * glm::vec4(ndc, 1.0f, 1.0f);
  // Under perspective the inverse leaves w other than 1, so both points need the divide before
  // they are subtracted.
  nearPoint /= nearPoint.w;
  farPoint /= farPoint.w;
  return {glm::vec3(nearPoint), glm::normalize(glm::vec3(farPoint - nearPoint))};
}

Ray Camera::ScreenPointToRay(const glm::vec2& screen) const {
  return ViewportPointToRay({screen.x / static_cast<float>(pixelWidth()), screen.y / static_cast<float>(pixelHeight())});
}

}  // namespace platform
