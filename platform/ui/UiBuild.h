#pragma once

#include <functional>
#include <string>

#include <glm/vec2.hpp>

#include "platform/render/Color.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"

namespace platform {
class Button;
class RectTransform;
class Transform;
}  // namespace platform

// Shorthands for laying out a screen in code with the engine's widgets: the game's
// screens and the services' own screens (an ad SDK draws its overlays itself) build
// their objects through these.
namespace platform::UiBuild {

// A child rectangle anchored in its parent.
RectTransform& Rect(const char* name, Transform& parent, glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 pivot,
                    glm::vec2 position, glm::vec2 size);
// A picture that lets touches through unless it is made a raycast target.
Image& AddImage(RectTransform& rect, SpritePtr sprite, Color color, ImageType type = ImageType::Simple);
Text& AddText(RectTransform& rect, const std::string& text, float size, Color color,
              TextAnchor align = TextAnchor::MiddleCenter);
// A pressable face: the image takes the tap, the button tints and dips it.
Button& MakeButton(RectTransform& rect, Image& face, std::function<void()> onClick);

}  // namespace platform::UiBuild
