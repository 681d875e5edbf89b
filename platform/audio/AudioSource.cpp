/*
 * Starts and stops a clip on a lazily allocated mixer channel and stamps engine time, so that
 * playback can be judged by the clock when no device is open.
 */
#include "platform/audio/AudioSource.h"

#include <SDL_mixer.h>

#include "platform/audio/AudioDevice.h"
#include "platform/time/Time.h"

namespace platform {

void AudioSource::Play() {
  if (!clip_) return;
  if (channel_ < 0) channel_ = AudioDevice::AllocateChannel();
  startedAt_ = Time::timeAsDouble();
  ++playCount_;
  // The start time and count are already recorded, so a silent run counts as playing until the
  // clip's length has passed.
  if (!AudioDevice::isOpen()) return;
  Mix_HaltChannel(channel_);
  if (auto* chunk = static_cast<Mix_Chunk*>(clip_->chunk())) {
    Mix_Volume(channel_, mute_ ? 0 : static_cast<int>(volume_ * MIX_MAX_VOLUME));
    Mix_PlayChannel(channel_, chunk, 0);
  }
}

void AudioSource::Stop() {
  startedAt_ = -1;
  if (channel_ >= 0 && AudioDevice::isOpen()) Mix_HaltChannel(channel_);
}

bool AudioSource::isPlaying() const {
  if (!clip_ || startedAt_ < 0) return false;
  if (AudioDevice::isOpen() && channel_ >= 0) return Mix_Playing(channel_) != 0;
  return Time::timeAsDouble() - startedAt_ < clip_->length();
}

}  // namespace platform
