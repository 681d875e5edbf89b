/*
 * Runs the engine in an SDL window, turning window-system events into engine input and drawing
 * frame after frame until the window closes, the engine quits or a frame limit is reached. A pass
 * of the loop drains the event queue, refreshes the screen size, advances the engine, takes any
 * screenshot, swaps buffers and then waits for the next frame's time. Pointer positions are
 * converted with the sizes stored by the last size refresh, so one refresh happens before the loop
 * starts. Teardown follows a fixed order: the renderer lets go of the context, the close callback
 * runs, then the window is destroyed.
 */
#include "app/common/WindowDriver.h"

#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include <SDL.h>

#include "app/common/FrontEnd.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/render/PngWriter.h"
#include "platform/render/RenderModule.h"
#include "platform/time/Time.h"

namespace stompfest {

namespace {

using Clock = std::chrono::steady_clock;

// Maps physical key positions, not the letters printed on them, so the W, A, S, D cluster stays in
// place on other keyboard layouts. Both Enter keys give Return, and a key without an entry gives
// None, which Dispatch still queues.
platform::KeyCode KeyOf(SDL_Scancode code) {
  using platform::KeyCode;
  switch (code) {
    case SDL_SCANCODE_W: return KeyCode::W;
    case SDL_SCANCODE_A: return KeyCode::A;
    case SDL_SCANCODE_S: return KeyCode::S;
    case SDL_SCANCODE_D: return KeyCode::D;
    case SDL_SCANCODE_UP: return KeyCode::UpArrow;
    case SDL_SCANCODE_DOWN: return KeyCode::DownArrow;
    case SDL_SCANCODE_LEFT: return KeyCode::LeftArrow;
    case SDL_SCANCODE_RIGHT: return KeyCode::RightArrow;
    case SDL_SCANCODE_SPACE: return KeyCode::Space;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER: return KeyCode::Return;
    case SDL_SCANCODE_ESCAPE: return KeyCode::Escape;
    case SDL_SCANCODE_BACKSPACE: return KeyCode::Backspace;
    case SDL_SCANCODE_DELETE: return KeyCode::Delete;
    case SDL_SCANCODE_TAB: return KeyCode::Tab;
    case SDL_SCANCODE_HOME: return KeyCode::Home;
    case SDL_SCANCODE_END: return KeyCode::End;
    case SDL_SCANCODE_F11: return KeyCode::F11;
    default: return KeyCode::None;
  }
}

// The window: SDL video, a GL 3.3 core context (with multisampling when the
// driver gives it) and the open game controllers.
class Window {
 public:
  // Returns false when SDL or the window cannot start. What was opened by then stays in the
  // members for Close to release, so the caller need not know how far this got.
  bool Open(const WindowOptions& options) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
      platform::Log::Error("cannot start the video system: ", SDL_GetError());
      return false;
    }
    // Set as soon as SDL_Init succeeds, so Close calls SDL_Quit even when a later step fails.
    videoStarted_ = true;
    // Failure here is only logged: keyboard, mouse and touch work without controllers.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
      platform::Log::Info("no game controller support: ", SDL_GetError());
    // Tries 4 samples per pixel first, then none. The attributes are set before the window is
    // created because SDL chooses the window's pixel format at creation and later changes would
    // not reach it.
    for (int samples : {4, 0}) {
      SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
      SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
      SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
      SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
      SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
      SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
      SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
      SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
      window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                 options.height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
      if (!window_) continue;
      context_ = SDL_GL_CreateContext(window_);
      if (context_) break;
      // This window was made for the format that just failed, so the next round needs a new one.
      // Nulling the pointer also lets the check after the loop tell that both rounds failed.
      SDL_DestroyWindow(window_);
      window_ = nullptr;
    }
    if (!window_) {
      // No GL at all: a plain window still lets the game run and take input.
      platform::Log::Error("no OpenGL 3.3 context: ", SDL_GetError(), "; running without drawing");
      window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                 options.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    }
    if (!window_) {
      platform::Log::Error("cannot open the window: ", SDL_GetError());
      return false;
    }
    // The smallest size, 180 x 320, has the same 9:16 shape as the default 540 x 960.
    SDL_SetWindowMinimumSize(window_, 180, 320);
    return true;
  }

  // Releases in reverse order of creation: pads and context before the window, SDL itself last.
  // Each handle is cleared afterwards, so the destructor finds nothing left to do after
  // RunWindowed has already closed the window.
  void Close() {
    for (SDL_GameController* pad : pads_) SDL_GameControllerClose(pad);
    pads_.clear();
    if (context_) SDL_GL_DeleteContext(context_);
    context_ = nullptr;
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    if (videoStarted_) SDL_Quit();
    videoStarted_ = false;
  }

  ~Window() { Close(); }

  bool hasContext() const { return context_ != nullptr; }
  SDL_Window* handle() const { return window_; }

  // Stores the size in points, which SDL uses for mouse positions, and in pixels, which the game
  // draws in; on high-DPI screens they differ. It runs every frame, so a resize or a fullscreen
  // switch is picked up without handling a resize event.
  void UpdateScreenSize() {
    int w = 0, h = 0;
    if (context_) {
      SDL_GL_GetDrawableSize(window_, &w, &h);
    } else {
      SDL_GetWindowSizeInPixels(window_, &w, &h);
    }
    SDL_GetWindowSize(window_, &pointsW_, &pointsH_);
    pixelsW_ = w;
    pixelsH_ = h;
    platform::Screen::SetSize(w, h);
    float ddpi = 0;
    // The display's DPI is scaled by pixels per point: 96 with a 540-point window drawn at 1080
    // pixels becomes 192. When the DPI is unknown the earlier value stays.
    if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window_), &ddpi, nullptr, nullptr) == 0 && ddpi > 0)
      platform::Screen::SetDpi(ddpi * (pointsW_ > 0 ? static_cast<float>(w) / static_cast<float>(pointsW_) : 1.0f));
  }

  // Window points (y down) to screen pixels (y up).
  glm::vec2 ToScreen(int x, int y) const {
    // With 540 x 960 points drawn at 1080 x 1920 pixels both scales are 2, so the point (270, 240)
    // becomes (540, 1440): 240 down from the top is 720 up from the bottom, doubled. A zero size
    // falls back to scale 1 instead of dividing by zero.
    const float sx = pointsW_ > 0 ? static_cast<float>(pixelsW_) / static_cast<float>(pointsW_) : 1.0f;
    const float sy = pointsH_ > 0 ? static_cast<float>(pixelsH_) / static_cast<float>(pointsH_) : 1.0f;
    return {static_cast<float>(x) * sx, static_cast<float>(pointsH_ - y) * sy};
  }
  // SDL gives fingers as fractions of the window, so no point size is needed: fy 0.25 on a
  // 1920-pixel height gives 1440, the same height as in the mouse case.
  glm::vec2 TouchToScreen(float fx, float fy) const {
    return {fx * static_cast<float>(pixelsW_), (1.0f - fy) * static_cast<float>(pixelsH_)};
  }

  // Fullscreen is a borderless window over the whole display, the desktop's own mode kept.
  // SDL's desktop fullscreen asks the window manager for it and assumes the display's size
  // at once: without a manager that obeys (Xvfb, a bare X server, some kiosks) the window
  // stays as it was while the game draws for the display, a corner of it at best. Moving
  // and sizing the window ourselves needs no manager, and a manager treats a borderless
  // window over its display as fullscreen anyway.
  void ToggleFullscreen() {
    SDL_Rect display{};
    if (!fullscreen_) {
      // On failure fullscreen_ is still false, so the next press simply tries again.
      if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window_), &display) != 0 || display.w <= 0 || display.h <= 0) {
        platform::Log::Info("the display's size is unknown: ", SDL_GetError(), "; staying in the window");
        return;
      }
      // Saved before the border, position and size change, since afterwards the old placement can
      // no longer be read back.
      SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
      SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
      fullscreen_ = true;
      SDL_SetWindowBordered(window_, SDL_FALSE);
      SDL_SetWindowPosition(window_, display.x, display.y);
      SDL_SetWindowSize(window_, display.w, display.h);
    } else {
      fullscreen_ = false;
      SDL_SetWindowBordered(window_, SDL_TRUE);
      SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
      SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
    }
    SDL_RaiseWindow(window_);
  }

  // SDL sends button and axis events only for controllers that have been opened. The index is a
  // device index, as carried by the device-added event, and joysticks without a controller mapping
  // are skipped.
  void OpenPad(int index) {
    if (!SDL_IsGameController(index)) return;
    if (SDL_GameController* pad = SDL_GameControllerOpen(index)) pads_.push_back(pad);
  }

  void ApplySwapInterval() {
    const int vsync = platform::Time::vSync() ? 1 : 0;
    if (!context_ || vsync == vsyncApplied_) return;
    // Recorded before the call, so a driver that refuses is asked and logged once, not on every
    // frame.
    vsyncApplied_ = vsync;
    if (SDL_GL_SetSwapInterval(vsync ? 1 : 0) != 0 && vsync)
      platform::Log::Info("vertical sync is not available: ", SDL_GetError());
  }

 private:
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  std::vector<SDL_GameController*> pads_;
  int pointsW_ = 0, pointsH_ = 0, pixelsW_ = 0, pixelsH_ = 0;
  bool fullscreen_ = false;
  SDL_Rect windowed_{};  // where the window was before it filled the display
  bool videoStarted_ = false;
  int vsyncApplied_ = -1;  // not yet set: the driver's default is unknown
};

// Sint16 reaches -32768, which divides to slightly below -1, hence the clamp. Values inside the
// dead zone become 0 and the rest pass unscaled: 4915 gives 0, 4916 gives about 0.15.
float StickAxis(Sint16 value) {
  const float v = static_cast<float>(value) / 32767.0f;
  // A small dead zone: resting sticks rarely sit exactly at zero.
  return std::abs(v) < 0.15f ? 0.0f : std::clamp(v, -1.0f, 1.0f);
}

// Hands one SDL event to the engine; false when the window was closed.
bool Dispatch(const SDL_Event& event, Window& window, platform::FrameLoop& engine, glm::vec2& stick) {
  using platform::Input;
  using platform::PointerPhase;
  switch (event.type) {
    case SDL_QUIT: return false;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) engine.SetApplicationFocus(true);
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) engine.SetApplicationFocus(false);
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) return false;
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      // Auto-repeat is dropped, so a held key is one press and one release. Repeated characters
      // still arrive through the text events.
      if (event.key.repeat) break;
      // The window switches here, and the key is still queued below for the game.
      if (event.type == SDL_KEYDOWN && event.key.keysym.scancode == SDL_SCANCODE_F11) window.ToggleFullscreen();
      Input::QueueKey(KeyOf(event.key.keysym.scancode), event.type == SDL_KEYDOWN);
      break;
    case SDL_TEXTINPUT: Input::QueueText(event.text.text); break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // SDL also reports touches as mouse events; those are skipped because the finger events
      // below already queue them, and one tap would otherwise count twice.
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
      // The mouse uses pointer id -1. Finger ids are masked to 31 bits below and so cannot be
      // negative, which keeps the two apart.
      Input::QueuePointer(-1, event.type == SDL_MOUSEBUTTONDOWN ? PointerPhase::Began : PointerPhase::Ended,
                          window.ToScreen(event.button.x, event.button.y));
      break;
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID) break;
      Input::QueueMouseMove(window.ToScreen(event.motion.x, event.motion.y));
      // Hovering updates the mouse position alone; a pointer move is queued while the left button
      // is held, as a continuation of its Began.
      if (event.motion.state & SDL_BUTTON_LMASK)
        Input::QueuePointer(-1, PointerPhase::Moved, window.ToScreen(event.motion.x, event.motion.y));
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      const PointerPhase phase = event.type == SDL_FINGERDOWN   ? PointerPhase::Began
                                 : event.type == SDL_FINGERUP ? PointerPhase::Ended
                                                              : PointerPhase::Moved;
      Input::QueuePointer(static_cast<int>(event.tfinger.fingerId & 0x7fffffff), phase,
                          window.TouchToScreen(event.tfinger.x, event.tfinger.y));
      break;
    }
    case SDL_CONTROLLERDEVICEADDED: window.OpenPad(event.cdevice.which); break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      // A pad's Start pauses as Esc does: the game reads one key for both.
      if (event.cbutton.button == SDL_CONTROLLER_BUTTON_START)
        Input::QueueKey(platform::KeyCode::Escape, event.type == SDL_CONTROLLERBUTTONDOWN);
      break;
    case SDL_CONTROLLERAXISMOTION:
      // An event carries one axis, so the caller keeps the stick between events and the other axis
      // holds its last value. SDL's Y grows downwards, so it is negated to make up positive.
      if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) stick.x = StickAxis(event.caxis.value);
      if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) stick.y = -StickAxis(event.caxis.value);
      Input::SetGamepadStick(stick);
      break;
    default: break;
  }
  return true;
}

}  // namespace

// Looks at the environment alone and opens no connection. A variable that is set but empty counts
// as missing.
bool DisplayAvailable() {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x11 && *x11) || (wayland && *wayland);
}

namespace {
// The frame just drawn, as a PNG at the drawable's pixel size.
bool WriteFrame(platform::RenderModule* renderer, const std::string& path) {
  std::vector<std::uint8_t> rgb;
  int w = 0, h = 0;
  // The checks run in order and stop at the first failure, so pixels are written only after a
  // successful read; a null renderer ends in the same error.
  if (renderer && renderer->ReadPixels(rgb, w, h) && platform::WritePng(path, rgb.data(), w, h)) {
    platform::Log::Info("screenshot ", path, " (", w, " x ", h, ")");
    return true;
  }
  platform::Log::Error("no screenshot written to ", path);
  return false;
}
}  // namespace

int RunWindowed(platform::FrameLoop& engine, const WindowOptions& options) {
  Window window;
  if (!window.Open(options)) {
    window.Close();
    // The callback also runs when the window never opened, so the caller's cleanup does not depend
    // on how this function returns.
    if (options.onClose) options.onClose();
    return 1;
  }
  InstallFrontEnd(engine, {});
  platform::RenderModule* renderer = engine.FindModule<platform::RenderModule>();
  // A renderer that cannot attach is logged and the loop still runs, so the game goes on without a
  // picture.
  if (renderer && window.hasContext() && !renderer->AttachContext())
    platform::Log::Error("the renderer cannot run on this GL context; the window stays blank");
  // Gives the first events a valid point-to-pixel scale; the loop polls before it refreshes the
  // size.
  window.UpdateScreenSize();

  int exitCode = 0;
  int frames = 0;
  bool running = true;
  glm::vec2 stick(0.0f);
  auto last = Clock::now();
  auto nextFrame = last;
  // A negative limit never stops the loop, while 0 draws nothing at all.
  while (running && !engine.quitRequested() && (options.frames < 0 || frames < options.frames)) {
    SDL_Event event;
    // The queue is emptied even after a close event, then the loop ends without drawing another
    // frame.
    while (SDL_PollEvent(&event))
      if (!Dispatch(event, window, engine, stick)) running = false;
    if (!running) break;
    window.UpdateScreenSize();
    window.ApplySwapInterval();

    const auto now = Clock::now();
    engine.Frame(options.frameSeconds > 0 ? options.frameSeconds : std::chrono::duration<double>(now - last).count());
    last = now;
    ++frames;

    const bool lastFrame = options.frames >= 0 && frames >= options.frames;
    // Pixels are read before the swap because the back buffer's contents are undefined after it.
    // Without a frame limit there is no last frame, so screenshotPath has no effect.
    if (lastFrame && !options.screenshotPath.empty() && !WriteFrame(renderer, options.screenshotPath)) exitCode = 1;
    if (options.captureRequest) {
      if (const std::string path = options.captureRequest(); !path.empty()) {
        // A failed capture is reported through the callback and leaves the exit code alone, unlike
        // the final screenshot.
        const bool written = WriteFrame(renderer, path);
        if (options.captureWritten) options.captureWritten(written);
      }
    }
    if (window.hasContext()) SDL_GL_SwapWindow(window.handle());
    // Runs after the first swap; the new size reaches the engine at the next UpdateScreenSize.
    if (frames == 1 && options.fullscreen) window.ToggleFullscreen();

    // With vsync off (as the game sets it) the loop itself keeps the target rate.
    const int fps = platform::Time::targetFrameRate();
    if (fps > 0 && !platform::Time::vSync()) {
      const auto interval = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
      // The deadline moves by a fixed step instead of sleeping a full interval after the work. At
      // 60 frames a second the step is about 16.7 ms, so a frame that took 6 ms sleeps roughly
      // 10.7.
      nextFrame += interval;
      const auto after = Clock::now();
      if (nextFrame < after - interval) nextFrame = after;  // fell behind: don't try to catch up
      std::this_thread::sleep_until(nextFrame);
    } else {
      // Keeps the deadline current while unpaced, so pacing that starts later counts from now, not
      // from an old time.
      nextFrame = Clock::now();
    }
  }

  // Done while the context still exists and before onClose, which may shut the engine down and
  // take the renderer with it.
  if (renderer) renderer->DetachContext();
  if (options.onClose) options.onClose();
  window.Close();
  return exitCode;
}

int RunWindowed(GameSession& session, const WindowOptions& options) {
  WindowOptions withClose = options;
  // The caller's own callback runs first, while the session is still open. The session is held by
  // reference, which works because the lambda is used within the call below.
  withClose.onClose = [&session, close = options.onClose] {
    if (close) close();
    session.Close();
  };
  return RunWindowed(session.frameLoop(), withClose);
}

}  // namespace stompfest
