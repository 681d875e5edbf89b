#include "game/ui/UiBuild.h"

#include "platform/input/FloatingJoystick.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprites.h"

namespace Quillon::UiBuild {

using namespace platform;

RectTransform& Rect(const char* name, Transform& parent, glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 pivot,
                    glm::vec2 position, glm::vec2 size) {
  GameObject& go = GameObject::Create(name, &parent);
  RectTransform& rt = go.AddComponent<RectTransform>();
  rt.setAnchors(anchorMin, anchorMax);
  rt.setPivot(pivot);
  rt.setAnchoredPosition(position);
  rt.setSizeDelta(size);
  return rt;
}

Image& AddImage(RectTransform& rect, SpritePtr sprite, Color color, ImageType type) {
  Image& image = rect.gameObject().AddComponent<Image>();
  image.setSprite(std::move(sprite));
  image.setColor(color);
  image.setType(type);
  image.setRaycastTarget(false);
  return image;
}

Text& AddText(RectTransform& rect, const std::string& text, float size, Color color, TextAnchor align) {
  Text& label = rect.gameObject().AddComponent<Text>();
  label.setText(text);
  label.setFontSize(size);
  label.setColor(color);
  label.setAlignment(align);
  return label;
}

platform::FloatingJoystick& FloatingJoystick(Transform& root, glm::vec2 position, glm::vec2 sizeDelta) {
  RectTransform& area = Rect("JoystickArea", root, {0, 0}, {1, 1}, {0.5f, 0.5f}, position, sizeDelta);
  AddImage(area, Sprites::White(), Color::Clear()).setRaycastTarget(true);
  platform::FloatingJoystick& joystick = area.gameObject().AddComponent<platform::FloatingJoystick>();
  RectTransform& background = Rect("JoystickBackground", area.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f},
                                   {0, 0}, {300, 300});
  AddImage(background, Sprites::Circle(), Color(1, 1, 1, 0.28f));
  RectTransform& handle = Rect("JoystickHandle", background.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f},
                               {0, 0}, {130, 130});
  AddImage(handle, Sprites::Circle(), Color(1, 1, 1, 0.85f));
  joystick.setBackground(&background);
  joystick.setHandle(&handle);
  return joystick;
}

}  // namespace Quillon::UiBuild
