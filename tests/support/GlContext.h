#pragma once

#include <cstdlib>

#include <SDL.h>

namespace testing_support {

// A hidden window's GL 3.3 core context for tests that draw. Without a display there is
// none (ok() false): such tests skip, and CTest runs them again under a virtual X server.
class GlContext {
 public:
  GlContext() {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display || SDL_Init(SDL_INIT_VIDEO) != 0) return;
    videoStarted_ = true;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    window_ = SDL_CreateWindow("test", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (window_) context_ = SDL_GL_CreateContext(window_);
  }
  ~GlContext() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    if (videoStarted_) SDL_Quit();
  }
  GlContext(const GlContext&) = delete;
  GlContext& operator=(const GlContext&) = delete;

  bool ok() const { return context_ != nullptr; }

 private:
  bool videoStarted_ = false;
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
};

}  // namespace testing_support
