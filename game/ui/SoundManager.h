#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "game/core/EventTypes.h"
#include "game/core/Subscription.h"
#include "platform/audio/AudioClip.h"
#include "platform/scene/Component.h"

namespace platform {
class AudioSource;
}  // namespace platform

namespace Quillon {

// The clips one sound event may play.
struct SoundClipList {
  SoundEventType soundType = SoundEventType::None;
  std::vector<platform::AudioClipPtr> clips;
};

// Plays the game's sounds on one audio source: each sound event picks one of its clips
// at random, and a new sound cuts off the one playing. Whether sound is on at all is the
// bus's business, which drops sound events while it is off.
class SoundManager : public platform::Component {
 public:
  static constexpr std::size_t kSoundTypes = static_cast<std::size_t>(SoundEventType::AutoMergeAward) + 1;

  // Each sound type at most once.
  std::vector<SoundClipList> sounds;
  platform::AudioSource* audioSource = nullptr;
  // The clips of each sound type, by its value.
  std::array<std::vector<platform::AudioClipPtr>, kSoundTypes> soundLib;

  void Start() override;
  void OnDestroy() override;

  // Types without clips play nothing.
  void Play(SoundEventType soundEventType);

 private:
  std::uint32_t NextDraw();

  Subscription subscription_;
  // The picks have a generator of their own, seeded from the game's seed: whether a
  // machine has a sound device never changes what a seed plays.
  std::uint64_t drawState_ = 0;
};

}  // namespace Quillon
