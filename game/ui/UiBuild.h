#pragma once

#include <string>

#include <glm/vec2.hpp>

#include "platform/ui/UiBuild.h"

namespace platform {
class FloatingJoystick;
class RectTransform;
class Transform;
}  // namespace platform

namespace Quillon::UiBuild {

// The engine's layout shorthands, under the names the game's screens use.
using platform::UiBuild::AddImage;
using platform::UiBuild::AddText;
using platform::UiBuild::MakeButton;
using platform::UiBuild::Rect;

// The floating joystick over an area of `root` (stretched, moved and resized by
// `position` and `sizeDelta`): a translucent ring that appears under the finger and a
// handle that follows it.
platform::FloatingJoystick& FloatingJoystick(platform::Transform& root, glm::vec2 position, glm::vec2 sizeDelta);

}  // namespace Quillon::UiBuild
