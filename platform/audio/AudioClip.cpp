/*
 * Wraps the samples in a mixer chunk on demand and keeps it while the same device opening lasts.
 * The device's generation tells openings apart, so a chunk from an earlier one is dropped and made
 * anew.
 */
#include "platform/audio/AudioClip.h"

#include <SDL_mixer.h>

#include "platform/audio/AudioDevice.h"

namespace platform {

AudioClip::AudioClip(std::string name, std::vector<std::int16_t> stereoSamples)
    : name_(std::move(name)), samples_(std::move(stereoSamples)) {}

AudioClip::~AudioClip() { ReleaseChunk(); }

void* AudioClip::chunk() const {
  if (!AudioDevice::isOpen() || samples_.empty()) return nullptr;
  if (chunk_ && chunkDevice_ != AudioDevice::generation()) chunk_ = nullptr;  // its device is gone
  if (!chunk_) {
    // The chunk points into our samples, which live as long as the clip.
    chunk_ = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(const_cast<std::int16_t*>(samples_.data())),
                               static_cast<Uint32>(samples_.size() * sizeof(std::int16_t)));
    chunkDevice_ = AudioDevice::generation();
  }
  return chunk_;
}

void AudioClip::ReleaseChunk() const {
  // The chunk is freed only under the opening that made it; otherwise just the pointer is
  // forgotten.
  if (chunk_ && AudioDevice::isOpen() && chunkDevice_ == AudioDevice::generation())
    Mix_FreeChunk(static_cast<Mix_Chunk*>(chunk_));
  chunk_ = nullptr;
}

}  // namespace platform
