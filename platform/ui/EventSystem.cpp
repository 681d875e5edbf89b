/*
 * Turns raw pointer events into presses, clicks, drags and selection on UI objects. Each pointer
 * id keeps its own state from Began to Ended or Canceled, and Process raycasts the canvases and
 * passes events to the nearest handler at or above the object hit. Raycasts walk each canvas in
 * drawing order and then reverse the results, so the first is the topmost graphic. TapAt and Tap
 * feed made-up events through the same path.
 */
#include "platform/ui/EventSystem.h"

#include <algorithm>

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace platform {

namespace {
// Inactive objects and disabled components are passed over, but the walk goes on to their parents.
// A null object gives null, so a raycast that missed can be passed straight in.
template <class Handler>
Handler* HandlerAbove(GameObject* object) {
  for (GameObject* o = object; o;) {
    if (o->activeInHierarchy())
      for (const auto& c : o->components())
        if (auto* h = dynamic_cast<Handler*>(c.get()); h && c->enabled()) return h;
    Transform* parent = o->transform().parent();
    o = parent ? &parent->gameObject() : nullptr;
  }
  return nullptr;
}

template <class Handler>
GameObject* ObjectOf(Handler* h) {
  // Handler interfaces do not derive from Component, so this casts across to the object's
  // component side.
  auto* c = dynamic_cast<Component*>(h);
  return c ? &c->gameObject() : nullptr;
}

bool ToLocal(const glm::mat3& toScreen, glm::vec2 screen, glm::vec2& local) {
  // A matrix that is flattened, such as by a scale of zero, has no inverse; the point then counts
  // as outside.
  if (std::abs(glm::determinant(toScreen)) < 1e-12f) return false;
  local = glm::vec2(glm::inverse(toScreen) * glm::vec3(screen, 1.0f));
  return true;
}
}  // namespace

void EventSystem::OnEnable() {
  // The first system enabled stays current; a later one does not replace it.
  if (!current_) current_ = this;
  // Process holds a reference into this vector while handlers run. The reserve lets the first
  // eight pointer ids be added without moving the entries.
  pointers_.reserve(8);
  scratch_.reserve(64);
}

void EventSystem::OnDisable() {
  if (current_ == this) current_ = nullptr;
}

void EventSystem::Update() {
  for (const PointerEvent& e : Input::pointerEvents()) Process(e);
}

EventSystem::PointerState& EventSystem::StateFor(int id) {
  for (PointerState& p : pointers_)
    if (p.id == id) return p;
  pointers_.push_back({id, {}, false});
  return pointers_.back();
}

void EventSystem::Collect(Transform& node, glm::vec2 screen, std::vector<RaycastResult>& out, int order) const {
  // Walks in drawing order; the caller reverses, so the last drawn comes first.
  struct Frame {
    Transform* node;
    glm::mat3 toScreen;
    Rect rect;
  };
  const RectTransform* rootRect = node.gameObject().GetComponent<RectTransform>();
  if (!rootRect) return;
  std::vector<Frame> stack;
  stack.push_back({&node, rootRect->localToScreenMatrix(), rootRect->rect()});
  while (!stack.empty()) {
    Frame f = stack.back();
    stack.pop_back();
    GameObject& go = f.node->gameObject();
    // Skips the group's children as well as its own graphics.
    if (const CanvasGroup* g = go.GetComponent<CanvasGroup>(); g && g->enabled() && !g->blocksRaycasts()) continue;
    glm::vec2 local;
    const bool inside = ToLocal(f.toScreen, screen, local) && f.rect.Contains(local);
    for (const auto& c : go.components()) {
      auto* graphic = dynamic_cast<Graphic*>(c.get());
      if (graphic && graphic->enabled() && graphic->raycastTarget() && inside && graphic->AcceptsHit(local, f.rect))
        out.push_back({&go, graphic, order});
    }
    // Children of a mask can be hit only inside its rectangle. Without a mask, children that stick
    // out of their parent are still tested.
    if (const Mask* m = go.GetComponent<Mask>(); m && m->enabled() && !inside) continue;
    // Children go on the stack last first, so they pop in order.
    const auto& children = f.node->children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
      GameObject& child = (*it)->gameObject();
      if (!child.activeSelf()) continue;
      const RectTransform* rt = child.GetComponent<RectTransform>();
      if (!rt) continue;
      Rect childRect;
      const glm::mat3 m = f.toScreen * rt->LocalMatrix(f.rect, childRect);
      stack.push_back({*it, m, childRect});
    }
  }
}

void EventSystem::RaycastAll(glm::vec2 screen, std::vector<RaycastResult>& results) const {
  results.clear();
  // Sorts a copy, leaving the registry's own order alone.
  canvases_.assign(Registered<Canvas>::All().begin(), Registered<Canvas>::All().end());
  // Canvases with equal sorting order keep their registry order, so after the final reverse the
  // later one is hit first.
  std::stable_sort(canvases_.begin(), canvases_.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortingOrder() < b->sortingOrder(); });
  for (Canvas* canvas : canvases_) {
    if (!canvas->enabled() || !canvas->gameObject().activeInHierarchy()) continue;
    // Only root canvases draw; nested ones are part of their root's tree.
    if (canvas->transform().parent() && canvas->transform().parent()->gameObject().GetComponentInParent<Canvas>()) continue;
    Collect(canvas->transform(), screen, results, canvas->sortingOrder());
  }
  std::reverse(results.begin(), results.end());
}

GameObject* EventSystem::RaycastTop(glm::vec2 screen) const {
  // Overwrites scratch_ on each call, so only the returned object outlasts the next raycast.
  RaycastAll(screen, scratch_);
  return scratch_.empty() ? nullptr : scratch_.front().gameObject;
}

bool EventSystem::IsPointerOverGameObject() const {
  for (const Pointer& p : Input::pointers())
    if (RaycastTop(p.position)) return true;
  return RaycastTop(Input::mousePosition()) != nullptr;
}

void EventSystem::SetSelectedGameObject(GameObject* object) {
  if (object == selected_) return;
  // selected_ still names the old object during OnDeselect and already names the new one during
  // OnSelect.
  if (selected_)
    if (auto* h = HandlerAbove<SelectHandler>(selected_)) h->OnDeselect();
  selected_ = object;
  if (selected_)
    if (auto* h = HandlerAbove<SelectHandler>(selected_)) h->OnSelect();
}

void EventSystem::Process(const PointerEvent& e) {
  PointerState& state = StateFor(e.pointerId);
  PointerEventData& d = state.data;
  switch (e.phase) {
    case PointerPhase::Began: {
      // Wipes what the pointer's last press left behind, including its drag state.
      d = {};
      d.pointerId = e.pointerId;
      d.position = d.pressPosition = e.position;
      state.active = true;
      GameObject* hit = RaycastTop(e.position);
      d.pointerCurrentRaycast = hit;
      PointerDownHandler* down = HandlerAbove<PointerDownHandler>(hit);
      PointerClickHandler* click = HandlerAbove<PointerClickHandler>(hit);
      // The press belongs to the nearest down handler, or failing that the nearest click handler.
      // Release compares this object with the click handler's, so a click needs both to be the
      // same object; a Selectable that also handles clicks satisfies this by itself.
      d.pointerPress = down ? ObjectOf(down) : click ? ObjectOf(click) : nullptr;
      DragHandler* drag = HandlerAbove<DragHandler>(hit);
      d.pointerDrag = drag ? ObjectOf(drag) : nullptr;
      GameObject* selectable = nullptr;
      if (auto* sel = HandlerAbove<SelectHandler>(hit)) selectable = ObjectOf(sel);
      // Pressing where nothing selectable lies clears the selection.
      SetSelectedGameObject(selectable);
      if (down) down->OnPointerDown(d);
      break;
    }
    case PointerPhase::Moved: {
      // Movement without a press, such as a hovering mouse, is ignored.
      if (!state.active) break;
      d.delta = e.position - d.position;
      d.position = e.position;
      if (!d.pointerDrag) break;
      // Measured from where the press began, so slow movement adds up: with a threshold of 10,
      // three moves of 4 in one direction start the drag on the third. That same event then also
      // sends OnDrag.
      if (!d.dragging && glm::length(e.position - d.pressPosition) >= dragThreshold_) {
        d.dragging = true;
        if (auto* h = HandlerAbove<BeginDragHandler>(d.pointerDrag)) h->OnBeginDrag(d);
      }
      if (d.dragging)
        if (auto* h = HandlerAbove<DragHandler>(d.pointerDrag)) h->OnDrag(d);
      break;
    }
    case PointerPhase::Ended:
    case PointerPhase::Canceled: {
      if (!state.active) break;
      state.active = false;
      d.delta = e.position - d.position;
      d.position = e.position;
      // The release goes to the object that was pressed, wherever the pointer is now and also on
      // cancel, so a button does not stay held down.
      if (d.pointerPress)
        if (auto* up = HandlerAbove<PointerUpHandler>(d.pointerPress)) up->OnPointerUp(d);
      GameObject* hit = RaycastTop(e.position);
      d.pointerCurrentRaycast = hit;
      PointerClickHandler* click = HandlerAbove<PointerClickHandler>(hit);
      // A cancelled pointer, a drag, or a release over a different object makes no click.
      if (e.phase == PointerPhase::Ended && !d.dragging && click && d.pointerPress == ObjectOf(click))
        click->OnPointerClick(d);
      if (d.dragging && d.pointerDrag)
        if (auto* h = HandlerAbove<EndDragHandler>(d.pointerDrag)) h->OnEndDrag(d);
      d.dragging = false;
      d.pointerPress = nullptr;
      d.pointerDrag = nullptr;
      break;
    }
  }
}

bool EventSystem::TapAt(glm::vec2 screen) {
  GameObject* hit = RaycastTop(screen);
  // Looked up before the tap, since its handlers may change what is on screen. The result says a
  // click handler was there, not that it was called.
  PointerClickHandler* click = HandlerAbove<PointerClickHandler>(hit);
  constexpr int kTapPointer = 1000;  // apart from the mouse and real fingers
  Process({kTapPointer, PointerPhase::Began, screen});
  Process({kTapPointer, PointerPhase::Ended, screen});
  return click != nullptr;
}

bool EventSystem::Tap(std::string_view objectName) {
  GameObject* target = GameObject::Find(objectName);
  if (!target) return false;
  const RectTransform* rt = target->GetComponent<RectTransform>();
  if (!rt) return false;
  glm::vec2 corners[4];
  rt->GetScreenCorners(corners);
  // Corners 0 and 2 are taken as opposite, so their midpoint is the centre even for a rotated
  // rectangle.
  const glm::vec2 center = (corners[0] + corners[2]) * 0.5f;
  GameObject* hit = RaycastTop(center);
  // The tap reaches the target when the topmost graphic is the target or inside it.
  bool reaches = false;
  for (GameObject* o = hit; o;) {
    if (o == target) {
      reaches = true;
      break;
    }
    Transform* parent = o->transform().parent();
    o = parent ? &parent->gameObject() : nullptr;
  }
  // The tap is sent even when something covers the target, and whatever is on top receives it; the
  // result tells the caller which case it was. It was worked out beforehand because the tap may
  // change the tree.
  TapAt(center);
  return reaches;
}

}  // namespace platform
