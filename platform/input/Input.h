#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

namespace platform {

enum class KeyCode {
  None, W, A, S, D, UpArrow, DownArrow, LeftArrow, RightArrow, Space, Return, Escape, Backspace, Delete,
  Tab, Home, End, F11, Count
};

enum class PointerPhase { Began, Moved, Ended, Canceled };

// One change of a pointer (a mouse button or a finger) as it happened, in order.
// Positions are screen pixels, origin bottom left, y up.
struct PointerEvent {
  int pointerId;  // -1 for the mouse, the finger's index for touches
  PointerPhase phase;
  glm::vec2 position;
};

struct Pointer {
  int pointerId;
  glm::vec2 position;
  bool pressed;
};

// The frame's input, as the game and the event system read it. The window driver
// (or a test) queues what the devices report; the input module applies the queue
// at the start of each frame, so "down this frame" lasts exactly one frame and a
// press and release inside one frame is still seen as a tap.
class Input {
 public:
  static bool GetKey(KeyCode key);
  static bool GetKeyDown(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  static const glm::vec2& mousePosition() { return state().mouse; }
  static bool GetMouseButton() { return state().mouseDown; }
  // The pointers held now, and every pointer change since the last frame in order.
  static const std::vector<Pointer>& pointers() { return state().pointers; }
  static const std::vector<PointerEvent>& pointerEvents() { return state().events; }
  static bool anyPointerPressed() { return !state().pointers.empty(); }
  // The first gamepad's left stick, −1 … 1 on both axes (y up).
  static const glm::vec2& gamepadLeftStick() { return state().stick; }
  // Text typed since the last frame (UTF-8), and whether keyboard text is wanted.
  static const std::string& inputString() { return state().text; }

  // Device side (window driver, tests).
  static void QueueKey(KeyCode key, bool down);
  static void QueuePointer(int pointerId, PointerPhase phase, glm::vec2 position);
  static void QueueMouseMove(glm::vec2 position);
  static void QueueText(const std::string& utf8);
  static void SetGamepadStick(glm::vec2 stick);
  // Applies the queue; called once at the start of each frame.
  static void BeginFrame();
  static void Reset();

 private:
  struct KeyEvent {
    KeyCode key;
    bool down;
  };
  // A fresh record is a machine with nothing pressed; its queues have room for a busy
  // frame so that play does not allocate.
  struct State {
    State();
    bool held[static_cast<int>(KeyCode::Count)] = {};
    bool down[static_cast<int>(KeyCode::Count)] = {};
    bool up[static_cast<int>(KeyCode::Count)] = {};
    glm::vec2 mouse{0.0f};
    bool mouseDown = false;
    std::vector<Pointer> pointers;
    std::vector<PointerEvent> events;
    std::vector<PointerEvent> queuedPointers;
    std::vector<KeyEvent> queuedKeys;
    std::string text, queuedText;
    glm::vec2 stick{0.0f};
  };
  static State& state();
};

}  // namespace platform
