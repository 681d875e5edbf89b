/*
 * Collects device reports and turns them into a picture of input that holds still for one frame.
 * Key, pointer and text reports wait in queues inside one shared state; BeginFrame replays them in
 * arrival order and replaces the previous frame's edges, events and text. Mouse moves and the
 * stick skip the queues and show at once. Nothing here locks, so queueing, BeginFrame and reads
 * belong on one thread.
 */
#include "platform/input/Input.h"

#include <algorithm>

#include <glm/common.hpp>

namespace platform {

Input::State::State() {
  pointers.reserve(16);
  events.reserve(64);
  queuedPointers.reserve(64);
  queuedKeys.reserve(64);
}

Input::State& Input::state() {
  static State s;
  return s;
}

bool Input::GetKey(KeyCode key) { return state().held[static_cast<int>(key)]; }
bool Input::GetKeyDown(KeyCode key) { return state().down[static_cast<int>(key)]; }
bool Input::GetKeyUp(KeyCode key) { return state().up[static_cast<int>(key)]; }

void Input::QueueKey(KeyCode key, bool down) {
  // Count would index one past the end of the key arrays.
  if (key == KeyCode::None || key == KeyCode::Count) return;
  state().queuedKeys.push_back({key, down});
}

void Input::QueuePointer(int pointerId, PointerPhase phase, glm::vec2 position) {
  state().queuedPointers.push_back({pointerId, phase, position});
}

void Input::QueueMouseMove(glm::vec2 position) { state().mouse = position; }

void Input::QueueText(const std::string& utf8) { state().queuedText += utf8; }

void Input::SetGamepadStick(glm::vec2 stick) { state().stick = glm::clamp(stick, glm::vec2(-1.0f), glm::vec2(1.0f)); }

void Input::BeginFrame() {
  State& s = state();
  std::fill(std::begin(s.down), std::end(s.down), false);
  std::fill(std::begin(s.up), std::end(s.up), false);
  for (const KeyEvent& e : s.queuedKeys) {
    const int k = static_cast<int>(e.key);
    // Only a change of held raises an edge, so repeated down reports count once. Down then up in
    // one frame sets both edges and leaves held false.
    if (e.down && !s.held[k]) s.down[k] = true;
    if (!e.down && s.held[k]) s.up[k] = true;
    s.held[k] = e.down;
  }
  s.queuedKeys.clear();

  s.events.clear();
  // Swapping rather than copying lets both vectors keep their reserved room.
  std::swap(s.events, s.queuedPointers);
  for (const PointerEvent& e : s.events) {
    auto it = std::find_if(s.pointers.begin(), s.pointers.end(),
                           [&](const Pointer& p) { return p.pointerId == e.pointerId; });
    if (e.pointerId < 0) s.mouse = e.position;
    switch (e.phase) {
      case PointerPhase::Began:
        // A second Began for a held id moves that pointer, so an id is never listed twice.
        if (it == s.pointers.end()) {
          s.pointers.push_back({e.pointerId, e.position, true});
        } else {
          it->position = e.position;
        }
        if (e.pointerId < 0) s.mouseDown = true;
        break;
      case PointerPhase::Moved:
        if (it != s.pointers.end()) it->position = e.position;
        break;
      case PointerPhase::Ended:
      case PointerPhase::Canceled:
        if (it != s.pointers.end()) s.pointers.erase(it);
        if (e.pointerId < 0) s.mouseDown = false;
        break;
    }
  }
  s.text.clear();
  std::swap(s.text, s.queuedText);
}

// Reports still queued are dropped too.
void Input::Reset() { state() = State{}; }

}  // namespace platform
