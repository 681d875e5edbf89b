/*
 * Makes sound clips out of names by resampling the engine's built-in sounds. BuildSoundList walks
 * the tuning data and asks SynthesiseSoundClip for each name, which finds the kind in a table,
 * multiplies its pitch by the variant's and resamples the base samples. A higher pitch therefore
 * also makes a shorter clip.
 */
#include "game/ui/SoundClips.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/audio/AudioDevice.h"
#include "platform/core/Log.h"

namespace Quillon {

namespace {

struct Kind {
  std::string_view name;
  platform::SynthSound sound;
  float pitch;
};

// The kinds the tuning data names, each on the engine sound that fits it best.
constexpr Kind kKinds[] = {
    {"pop", platform::SynthSound::Pop, 1.0f},         {"crunch", platform::SynthSound::Thud, 1.35f},
    {"levelup", platform::SynthSound::LevelUp, 1.0f}, {"stomp", platform::SynthSound::Hit, 1.0f},
    {"hit", platform::SynthSound::Defeat, 1.0f},      {"zap", platform::SynthSound::Defeat, 1.5f},
    {"whoosh", platform::SynthSound::Whoosh, 1.0f},   {"shield", platform::SynthSound::Chime, 0.8f},
    {"tap", platform::SynthSound::Click, 1.0f},       {"coin", platform::SynthSound::Coin, 1.0f},
    {"merge", platform::SynthSound::Merge, 1.0f},     {"gem", platform::SynthSound::Gem, 1.0f},
    {"card", platform::SynthSound::Whoosh, 1.4f},     {"unlock", platform::SynthSound::Unlock, 1.0f},
    {"fanfare", platform::SynthSound::Fanfare, 1.0f}, {"alarm", platform::SynthSound::Alarm, 1.0f},
    {"sparkle", platform::SynthSound::Sparkle, 1.0f},
};

// Each variant a semitone above the last: near enough to be the same sound, far enough
// that repeats do not drone.
constexpr float kVariantStep = 1.0594631f;

// Stereo samples played `pitch` times as fast (linear interpolation between frames).
std::vector<std::int16_t> Repitched(const std::vector<std::int16_t>& stereo, float pitch) {
  // Left and right samples alternate, so a frame is two values.
  const std::size_t frames = stereo.size() / 2;
  // Fewer than two frames leave nothing to interpolate, and `frames - 2` below would wrap around.
  if (frames < 2 || pitch == 1.0f) return stereo;
  // Five frames at pitch 2 give 4 / 2 + 1 = 3, read from positions 0, 2 and 4.
  const auto outFrames = static_cast<std::size_t>(static_cast<float>(frames - 1) / pitch) + 1;
  std::vector<std::int16_t> out(outFrames * 2);
  for (std::size_t i = 0; i < outFrames; ++i) {
    const float at = static_cast<float>(i) * pitch;
    // Held to the last pair so that `left + 1` stays in range: position 4 of five frames uses left
    // = 3 and k = 1, which is exactly the last frame.
    const auto left = std::min(static_cast<std::size_t>(at), frames - 2);
    const float k = at - static_cast<float>(left);
    for (std::size_t channel = 0; channel < 2; ++channel) {
      const float a = stereo[left * 2 + channel];
      const float b = stereo[(left + 1) * 2 + channel];
      out[i * 2 + channel] = static_cast<std::int16_t>(std::lround(a + (b - a) * k));
    }
  }
  return out;
}

}  // namespace

platform::AudioClipPtr SynthesiseSoundClip(const std::string& name) {
  const std::size_t dash = name.find('-');
  // Without a dash, find returns npos and substr takes the whole name.
  const std::string_view kindName = std::string_view(name).substr(0, dash);
  int variant = 1;
  // atoi gives 0 for text that is no number, so "pop-x" and "pop-0" both become variant 1.
  if (dash != std::string::npos) variant = std::max(1, std::atoi(name.c_str() + dash + 1));
  for (const Kind& kind : kKinds) {
    if (kind.name != kindName) continue;
    const platform::AudioClipPtr base = platform::SoundLibrary::Get(kind.sound);
    if (!base) return nullptr;
    // "crunch-3" plays at 1.35 × 1.0594631², about 1.515.
    const float pitch = kind.pitch * std::pow(kVariantStep, static_cast<float>(variant - 1));
    return std::make_shared<platform::AudioClip>(name, Repitched(base->samples(), pitch));
  }
  platform::Log::Warning("sound clip \"", name, "\" names no kind of sound; it stays silent");
  return nullptr;
}

std::vector<SoundClipList> BuildSoundList(const std::vector<Sound>& sounds) {
  std::vector<SoundClipList> list;
  if (!platform::AudioDevice::isOpen()) return list;
  for (const Sound& sound : sounds) {
    SoundClipList entry{sound.soundType, {}};
    for (const std::string& clipName : sound.clips)
      if (platform::AudioClipPtr clip = SynthesiseSoundClip(clipName)) entry.clips.push_back(std::move(clip));
    // Names that gave no clip are left out, but the entry is added even when its clip list is
    // empty.
    list.push_back(std::move(entry));
  }
  return list;
}

}  // namespace Quillon
