#pragma once

#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/input/Input.h"
#include "platform/ui/PointerEvents.h"
#include "platform/scene/Component.h"

namespace platform {

class Canvas;
class Graphic;
class Transform;

struct RaycastResult {
  GameObject* gameObject;
  Graphic* graphic;
  int sortingOrder;
};

// Turns pointer input into UI events: a raycast into every canvas finds the
// graphics under the pointer (topmost first); down, drag (begin, move, end), up
// and click go to the nearest object that handles each. Works without a window:
// tests tap by position or by object name.
class EventSystem : public Component {
 public:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  static EventSystem* current() { return current_; }

  // The raycast targets under a screen point, topmost first. Objects under a
  // canvas group that does not block raycasts, or clipped by a mask, are skipped.
  void RaycastAll(glm::vec2 screen, std::vector<RaycastResult>& results) const;
  GameObject* RaycastTop(glm::vec2 screen) const;

  // Delivers one pointer change now (the frame loop does it for queued input).
  void Process(const PointerEvent& event);
  // A press and release at a point; true when something took the click.
  bool TapAt(glm::vec2 screen);
  // Taps the centre of the active object of that name, through the raycast as a
  // finger would (so a covered button is not hit); false when the tap missed it.
  bool Tap(std::string_view objectName);

  GameObject* currentSelectedGameObject() const { return selected_; }
  void SetSelectedGameObject(GameObject* object);
  // Pixels a pointer must travel before a press becomes a drag.
  float dragThreshold() const { return dragThreshold_; }
  void setDragThreshold(float px) { dragThreshold_ = px; }
  bool IsPointerOverGameObject() const;

 private:
  struct PointerState {
    int id;
    PointerEventData data;
    bool active;
  };
  PointerState& StateFor(int id);
  void Collect(Transform& node, glm::vec2 screen, std::vector<RaycastResult>& out, int order) const;

  std::vector<PointerState> pointers_;
  mutable std::vector<Canvas*> canvases_;
  mutable std::vector<RaycastResult> scratch_;
  GameObject* selected_ = nullptr;
  float dragThreshold_ = 12.0f;
  static inline EventSystem* current_ = nullptr;
};

}  // namespace platform
