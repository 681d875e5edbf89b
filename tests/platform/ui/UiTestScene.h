/*
 * Sets up a small UI scene for tests: the constructor sizes the screen and creates the event
 * system and canvas, then Add and Box hang rectangles under that canvas. The objects are created
 * in the engine's scene, so the raw pointers and returned references must not be used after the
 * UiScene is gone.
 */
#pragma once

#include <string>

#include <glm/vec2.hpp>

#include "platform/core/Application.h"
#include "platform/core/FrameLoop.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace ui_test {

// A headless engine with one canvas, an event system and a screen of a chosen size.
struct UiScene {
  // The screen gets its size before the canvas is created.
  explicit UiScene(int width = 1080, int height = 1920) {
    platform::Screen::SetSize(width, height);
    events = &engine.scene().CreateObject("EventSystem").AddComponent<platform::EventSystem>();
    platform::GameObject& c = engine.scene().CreateObject("Canvas");
    canvas = &c.AddComponent<platform::Canvas>();
  }
  // The screen size is static state, so it is put back to the default arguments' values for
  // whatever runs next.
  ~UiScene() { platform::Screen::SetSize(1080, 1920); }

  platform::RectTransform& Add(const std::string& name, platform::Transform* parent, glm::vec2 anchorMin,
                               glm::vec2 anchorMax, glm::vec2 pivot, glm::vec2 position, glm::vec2 size,
                               bool raycastTarget = true) {
    // A null parent means directly under the canvas.
    platform::GameObject& go = engine.scene().CreateObject(name, parent ? parent : &canvas->transform());
    platform::RectTransform& rt = go.AddComponent<platform::RectTransform>();
    rt.setAnchors(anchorMin, anchorMax);
    rt.setPivot(pivot);
    rt.setAnchoredPosition(position);
    rt.setSizeDelta(size);
    // The Image gives the rectangle a graphic; pass false for a bare one.
    if (raycastTarget) go.AddComponent<platform::Image>();
    return rt;
  }
  // A centred box of the given size at a position relative to the canvas centre.
  platform::RectTransform& Box(const std::string& name, glm::vec2 position, glm::vec2 size,
                               platform::Transform* parent = nullptr) {
    return Add(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
  }

  platform::FrameLoop engine;
  platform::EventSystem* events = nullptr;
  platform::Canvas* canvas = nullptr;
};

}  // namespace ui_test
