#pragma once

#include <string>

#include <glm/vec2.hpp>

#include "platform/render/Color.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"

namespace platform {
class FloatingJoystick;
class RectTransform;
class Transform;
}  // namespace platform

namespace Quillon::UiBuild {

// A child rectangle anchored in its parent.
platform::RectTransform& Rect(const char* name, platform::Transform& parent, glm::vec2 anchorMin, glm::vec2 anchorMax,
                              glm::vec2 pivot, glm::vec2 position, glm::vec2 size);
// A picture that lets touches through unless it is made a raycast target.
platform::Image& AddImage(platform::RectTransform& rect, platform::SpritePtr sprite, platform::Color color,
                          platform::ImageType type = platform::ImageType::Simple);
platform::Text& AddText(platform::RectTransform& rect, const std::string& text, float size, platform::Color color,
                        platform::TextAnchor align);

// The floating joystick over an area of `root` (stretched, moved and resized by
// `position` and `sizeDelta`): a translucent ring that appears under the finger and a
// handle that follows it.
platform::FloatingJoystick& FloatingJoystick(platform::Transform& root, glm::vec2 position, glm::vec2 sizeDelta);

}  // namespace Quillon::UiBuild
