#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// A sound in memory: 16-bit stereo samples at the device rate. The mixer's chunk
// is made on first play while a device is open.
class AudioClip {
 public:
  static constexpr int kSampleRate = 44100;

  AudioClip(std::string name, std::vector<std::int16_t> stereoSamples);
  ~AudioClip();
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  const std::string& name() const { return name_; }
  float length() const { return static_cast<float>(samples_.size() / 2) / kSampleRate; }
  const std::vector<std::int16_t>& samples() const { return samples_; }
  // The mixer's chunk (null without a device).
  void* chunk() const;
  void ReleaseChunk() const;

 private:
  std::string name_;
  std::vector<std::int16_t> samples_;
  mutable void* chunk_ = nullptr;
  mutable int chunkDevice_ = 0;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

// The game's sounds, synthesised: short, distinct and soft on the ear.
enum class SynthSound {
  Coin, Gem, Pop, LevelUp, Hit, Alarm, Whoosh, Click, Chime, Thud, Fanfare, Defeat, Sparkle, Unlock, Merge,
  Count
};

namespace SoundLibrary {
// Synthesises every sound once (at start-up); later calls do nothing.
void Preload();
AudioClipPtr Get(SynthSound sound);
const char* Name(SynthSound sound);
// How many sounds have been synthesised so far in this process.
int SynthesisedCount();
}  // namespace SoundLibrary

}  // namespace platform
