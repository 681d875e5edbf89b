/*
 * Opens and closes SDL audio and hands out mixer channel numbers, which are counted even while no
 * device is open.
 */
#include "platform/audio/AudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include "platform/audio/AudioClip.h"
#include "platform/core/Log.h"

namespace platform {

bool AudioDevice::Open() {
  if (open_) return true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Info("no sound device (", SDL_GetError(), "); sounds are silent");
    return false;
  }
  if (Mix_OpenAudio(AudioClip::kSampleRate, AUDIO_S16SYS, 2, 1024) != 0) {
    Log::Info("no sound device (", Mix_GetError(), "); sounds are silent");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  open_ = true;
  ++generation_;
  // Covers the channels handed out before the device opened.
  Mix_AllocateChannels(channels_ > 8 ? channels_ : 8);
  return true;
}

void AudioDevice::Close() {
  if (!open_) return;
  Mix_HaltChannel(-1);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  open_ = false;
}

int AudioDevice::AllocateChannel() {
  const int channel = channels_++;
  // An argument of -1 only asks for the count: with 8 channels, the ninth source makes channels_ 9
  // and the mixer grows to 17.
  if (open_ && channels_ > Mix_AllocateChannels(-1)) Mix_AllocateChannels(channels_ + 8);
  return channel;
}

}  // namespace platform
