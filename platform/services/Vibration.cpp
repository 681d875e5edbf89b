/*
 * Records each vibration request as given, then rumbles the open game controllers if its duration
 * is positive. Amplitude and duration are fitted to SDL's ranges only on the way to the pads, so
 * the stored request keeps the caller's numbers.
 */
#include "platform/services/Vibration.h"

#include <algorithm>
#include <cstdint>

#include <SDL.h>

#include "platform/core/Log.h"

namespace platform::services {

namespace {
constexpr int kMaxAmplitude = 255;
constexpr int kDefaultAmplitude = 128;
constexpr std::int64_t kLongestRumbleMs = 10000;

std::uint16_t RumbleStrength(int amplitude) {
  const int level = amplitude <= 0 ? kDefaultAmplitude : std::min(amplitude, kMaxAmplitude);
  // Maps 255 to 65535 and the default 128 to 128 * 65535 / 255 = 32896; multiplying first keeps
  // the precision.
  return static_cast<std::uint16_t>(level * 0xFFFF / kMaxAmplitude);
}

// Only pads the input layer already opened: opening one here would take it over.
void RumbleOpenControllers(std::int64_t milliseconds, int amplitude) {
  if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) return;
  const std::uint16_t strength = RumbleStrength(amplitude);
  // Clamped while still 64-bit, so a huge duration becomes 10000 instead of wrapping in the cast.
  const auto duration = static_cast<std::uint32_t>(std::clamp<std::int64_t>(milliseconds, 1, kLongestRumbleMs));
  for (int index = 0; index < SDL_NumJoysticks(); ++index) {
    if (!SDL_IsGameController(index)) continue;
    SDL_GameController* pad = SDL_GameControllerFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
    if (pad) SDL_GameControllerRumble(pad, strength, strength, duration);
  }
}
}  // namespace

void Vibration::Vibrate(std::int64_t milliseconds, int amplitude) {
  state_.last = VibrationRequest{milliseconds, amplitude};
  ++state_.count;
  Log::Debug("vibration: ", milliseconds, " ms at amplitude ", amplitude);
  if (milliseconds > 0) RumbleOpenControllers(milliseconds, amplitude);
}

}  // namespace platform::services
