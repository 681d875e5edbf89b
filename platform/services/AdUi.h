#pragma once

#include <string>

#include <glm/vec2.hpp>

#include "platform/render/Color.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

// Layout shorthands for the advertising screens, which the service draws itself as a
// real SDK does, with the engine's own widgets.
namespace platform::services::AdUi {

inline RectTransform& Rect(const char* name, Transform& parent, glm::vec2 anchorMin, glm::vec2 anchorMax,
                           glm::vec2 position, glm::vec2 size, glm::vec2 pivot = {0.5f, 0.5f}) {
  GameObject& go = GameObject::Create(name, &parent);
  RectTransform& rt = go.AddComponent<RectTransform>();
  rt.setAnchors(anchorMin, anchorMax);
  rt.setPivot(pivot);
  rt.setAnchoredPosition(position);
  rt.setSizeDelta(size);
  return rt;
}

inline Image& AddImage(RectTransform& rect, SpritePtr sprite, Color color, ImageType type = ImageType::Simple) {
  Image& image = rect.gameObject().AddComponent<Image>();
  image.setSprite(std::move(sprite));
  image.setColor(color);
  image.setType(type);
  image.setRaycastTarget(false);
  return image;
}

inline Text& AddText(RectTransform& rect, const std::string& text, float size, Color color,
                     TextAnchor align = TextAnchor::MiddleCenter) {
  Text& label = rect.gameObject().AddComponent<Text>();
  label.setText(text);
  label.setFontSize(size);
  label.setColor(color);
  label.setAlignment(align);
  return label;
}

// A pressable face: the image takes the tap, the button tints and dips it.
inline Button& MakeButton(RectTransform& rect, Image& face, std::function<void()> onClick) {
  face.setRaycastTarget(true);
  Button& button = rect.gameObject().AddComponent<Button>();
  button.setTargetGraphic(&face);
  button.onClick().AddListener([fn = std::move(onClick)](GameObject&) { fn(); });
  return button;
}

}  // namespace platform::services::AdUi
