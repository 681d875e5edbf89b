#pragma once

#include <glm/vec2.hpp>

namespace platform {

class GameObject;

// What a pointer did, as the event system hands it to UI components.
struct PointerEventData {
  int pointerId = -1;
  glm::vec2 position{0.0f};       // screen pixels, origin bottom left
  glm::vec2 delta{0.0f};          // since the last event of this pointer
  glm::vec2 pressPosition{0.0f};
  GameObject* pointerPress = nullptr;  // the object that took the press
  GameObject* pointerDrag = nullptr;
  GameObject* pointerCurrentRaycast = nullptr;
  bool dragging = false;
};

// Components implement the events they want; the event system finds them on the
// object under the pointer or the nearest parent that has them.
class PointerDownHandler {
 public:
  virtual ~PointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& data) = 0;
};
class PointerUpHandler {
 public:
  virtual ~PointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& data) = 0;
};
class PointerClickHandler {
 public:
  virtual ~PointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& data) = 0;
};
class BeginDragHandler {
 public:
  virtual ~BeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& data) = 0;
};
class DragHandler {
 public:
  virtual ~DragHandler() = default;
  virtual void OnDrag(PointerEventData& data) = 0;
};
class EndDragHandler {
 public:
  virtual ~EndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& data) = 0;
};
class SelectHandler {
 public:
  virtual ~SelectHandler() = default;
  virtual void OnSelect() = 0;
  virtual void OnDeselect() = 0;
};

}  // namespace platform
