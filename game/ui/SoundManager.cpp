#include "game/ui/SoundManager.h"

#include "game/core/EventManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/time/Random.h"

namespace Quillon {

void SoundManager::Start() {
  for (auto& clips : soundLib) clips.clear();
  for (const SoundClipList& sound : sounds) {
    const auto index = static_cast<std::size_t>(sound.soundType);
    if (index < kSoundTypes) soundLib[index] = sound.clips;
  }
  drawState_ = platform::Random::seed() * 0x9E3779B97F4A7C15ull + 1;
  subscription_ = EventManager::soundEvent.Subscribe(this, &SoundManager::Play);
}

void SoundManager::OnDestroy() { subscription_.Reset(); }

std::uint32_t SoundManager::NextDraw() {
  // splitmix64: a full-period step with well-mixed output, the same on every library.
  std::uint64_t z = (drawState_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return static_cast<std::uint32_t>((z ^ (z >> 31)) >> 32);
}

void SoundManager::Play(SoundEventType soundEventType) {
  const auto index = static_cast<std::size_t>(soundEventType);
  if (index >= kSoundTypes || !audioSource) return;
  const std::vector<platform::AudioClipPtr>& clips = soundLib[index];
  if (clips.empty()) return;
  // Uniform over the clips: the draw scaled to the count, without modulo bias.
  const auto pick = static_cast<std::size_t>((static_cast<std::uint64_t>(NextDraw()) * clips.size()) >> 32);
  audioSource->PlayClip(clips[pick]);
}

}  // namespace Quillon
