#include "app/common/WindowDriver.h"

#include <chrono>
#include <cstdlib>
#include <thread>

#include <SDL.h>

#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/time/Time.h"

namespace stompfest {

bool DisplayAvailable() {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x11 && *x11) || (wayland && *wayland);
}

int RunWindowed(GameSession& session, const WindowOptions& options) {
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    platform::Log::Error("cannot open the window: ", SDL_GetError());
    return 1;
  }
  SDL_Window* window = SDL_CreateWindow("Stompfest 3D", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                        options.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window) {
    platform::Log::Error("cannot open the window: ", SDL_GetError());
    SDL_Quit();
    return 1;
  }
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);

  platform::Engine& engine = session.engine();
  using Clock = std::chrono::steady_clock;
  auto last = Clock::now();
  bool running = true;
  bool fullscreen = false;
  int frames = 0;
  while (running && !engine.quitRequested() && (options.frames < 0 || frames < options.frames)) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      if (event.type == SDL_QUIT) running = false;
      if (event.type == SDL_WINDOWEVENT) {
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) engine.SetApplicationFocus(true);
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) engine.SetApplicationFocus(false);
      }
      if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F11) {
        fullscreen = !fullscreen;
        SDL_SetWindowFullscreen(window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
      }
    }
    int w = 0, h = 0;
    SDL_GetWindowSizeInPixels(window, &w, &h);
    platform::Screen::SetSize(w, h);

    const auto now = Clock::now();
    engine.Frame(std::chrono::duration<double>(now - last).count());
    last = now;
    ++frames;

    if (renderer) {
      SDL_SetRenderDrawColor(renderer, 92, 196, 255, 255);
      SDL_RenderClear(renderer);
      SDL_RenderPresent(renderer);
    }

    const int fps = platform::Time::targetFrameRate();
    if (fps > 0) {
      const auto frameEnd = last + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
      std::this_thread::sleep_until(frameEnd);
    }
  }
  if (renderer) SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}

}  // namespace stompfest
