/*
 * Builds UI objects in code: Rect creates a child object with its rectangle, and the other helpers
 * add a component to that object and set it up, so Rect comes first. They return references so the
 * caller can adjust the result further.
 */
#include "platform/ui/UiBuild.h"

#include <utility>

#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"

namespace platform::UiBuild {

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

// Turns raycasts back on for the face, which AddImage had switched off. The face may sit on
// another object than the button.
Button& MakeButton(RectTransform& rect, Image& face, std::function<void()> onClick) {
  face.setRaycastTarget(true);
  Button& button = rect.gameObject().AddComponent<Button>();
  button.setTargetGraphic(&face);
  // The wrapper drops the event's GameObject argument. onClick must hold a function, since calling
  // an empty std::function throws.
  button.onClick().AddListener([fn = std::move(onClick)](GameObject&) { fn(); });
  return button;
}

}  // namespace platform::UiBuild
