/*
 * Builds the joystick as three nested rectangles, touch area, ring and handle, and hands the inner
 * two to the component on the outer one.
 */
#include "game/ui/UiBuild.h"

#include "platform/input/FloatingJoystick.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprites.h"

namespace Quillon::UiBuild {

using namespace platform;

platform::FloatingJoystick& FloatingJoystick(Transform& root, glm::vec2 position, glm::vec2 sizeDelta) {
  RectTransform& area = Rect("JoystickArea", root, {0, 0}, {1, 1}, {0.5f, 0.5f}, position, sizeDelta);
  // The image is invisible but still needed: it is the raycast target through which the area
  // receives touches.
  AddImage(area, Sprites::White(), Color::Clear()).setRaycastTarget(true);
  platform::FloatingJoystick& joystick = area.gameObject().AddComponent<platform::FloatingJoystick>();
  RectTransform& background = Rect("JoystickBackground", area.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f},
                                   {0, 0}, {300, 300});
  AddImage(background, Sprites::Circle(), Color(1, 1, 1, 0.28f));
  // As a child of the ring the handle moves with it; centred, it leaves (300 − 130) / 2 = 85 units
  // on each side.
  RectTransform& handle = Rect("JoystickHandle", background.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f},
                               {0, 0}, {130, 130});
  AddImage(handle, Sprites::Circle(), Color(1, 1, 1, 0.85f));
  joystick.setBackground(&background);
  joystick.setHandle(&handle);
  return joystick;
}

}  // namespace Quillon::UiBuild
