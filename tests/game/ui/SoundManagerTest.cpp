/*
 * Checks how sound events become playback: the manager looks up the clips listed for an event,
 * picks one and plays it on a single audio source. One group of tests hands it ready-made clips,
 * another builds it through the game's own builder with no sound device, and the last calls the
 * clip synthesiser directly. Events go through the static sound event of the bus, so the bus
 * object must exist before one is raised.
 */
#include <memory>
#include <set>

#include <gtest/gtest.h>

#include "game/core/EventManager.h"
#include "game/ui/HudWidgets.h"
#include "game/ui/SoundClips.h"
#include "game/ui/SoundManager.h"
#include "platform/audio/AudioModule.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/GameObject.h"
#include "support/GameFixture.h"

namespace Quillon {
namespace {

platform::AudioClipPtr Clip(const char* name) {
  // A constant non-zero level is enough here, because the manager tests compare clips by pointer
  // and never by their samples.
  return std::make_shared<platform::AudioClip>(name, std::vector<std::int16_t>(2 * 4410, 1000));
}

class SoundManagerTest : public testing_support::GameFixture {
 protected:
  SoundManager& Make(std::vector<SoundClipList> sounds) {
    auto& scene = Loop().scene();
    scene.CreateObject("EventManager").AddComponent<EventManager>();
    platform::GameObject& object = scene.CreateObject("SoundManager");
    SoundManager& manager = object.AddComponent<SoundManager>();
    manager.audioSource = &object.AddComponent<platform::AudioSource>();
    manager.sounds = std::move(sounds);
    // The source and the sound list are in place before this frame, so the manager starts with
    // both.
    Loop().RunFrames(1);
    return manager;
  }
};

TEST_F(SoundManagerTest, EachSoundPicksOneOfItsClipsOnTheOneSource) {
  const std::vector<platform::AudioClipPtr> pops = {Clip("pop-1"), Clip("pop-2"), Clip("pop-3")};
  const platform::AudioClipPtr tap = Clip("tap");
  SoundManager& manager = Make({{SoundEventType::CollectStandard, pops}, {SoundEventType::ButtonTap, {tap}}});
  platform::AudioSource& source = *manager.audioSource;

  std::set<const platform::AudioClip*> heard;
  // Sixty raises make a missed clip very unlikely: with even picks among three, the chance is 3 ×
  // (2/3)^60, less than one in ten billion. The play count also shows that no raise was dropped.
  for (int i = 0; i < 60; ++i) {
    EventManager::soundEvent.Raise(SoundEventType::CollectStandard);
    heard.insert(source.clip().get());
  }
  EXPECT_EQ(heard, (std::set<const platform::AudioClip*>{pops[0].get(), pops[1].get(), pops[2].get()}));
  EXPECT_EQ(source.playCount(), 60);

  EventManager::soundEvent.Raise(SoundEventType::ButtonTap);
  EXPECT_EQ(source.clip(), tap) << "a new sound cuts the one playing";
  EXPECT_TRUE(source.isPlaying());
  // GemCollect has no entry in the list, so the count stays at 60 + 1 and the source keeps the tap
  // clip.
  EventManager::soundEvent.Raise(SoundEventType::GemCollect);
  EXPECT_EQ(source.playCount(), 61) << "a sound without clips plays nothing";
  EXPECT_EQ(source.clip(), tap);
}

TEST_F(SoundManagerTest, WithoutASoundDeviceNoClipIsSynthesised) {
  // The count comes from a static call and may already include clips made earlier in the run, so
  // later readings are compared with this one and not with zero.
  const int before = platform::SoundLibrary::SynthesisedCount();
  Loop().AddModule(std::make_unique<platform::AudioModule>(false));
  EXPECT_EQ(platform::SoundLibrary::SynthesisedCount(), before) << "the engine made none up front";
  Loop().scene().CreateObject("EventManager").AddComponent<EventManager>();
  SoundManager& manager = BuildSoundManager(Loop().scene().CreateObject("Hud").transform(),
                                            {{SoundEventType::CollectStandard, {"pop-1", "pop-2"}}});
  Loop().RunFrames(1);
  EXPECT_TRUE(manager.sounds.empty());
  EXPECT_EQ(platform::SoundLibrary::SynthesisedCount(), before);
  EventManager::soundEvent.Raise(SoundEventType::CollectStandard);
  EXPECT_EQ(manager.audioSource->playCount(), 0);
}

// A name is a kind with an optional variant number. A higher variant plays faster, which shortens
// the clip, so its length stands in for its pitch; an unknown kind gives null.
TEST(SoundClips, KindsMakeTheirSoundAndVariantsRaiseItsPitch) {
  const platform::AudioClipPtr first = SynthesiseSoundClip("pop-1");
  const platform::AudioClipPtr plain = SynthesiseSoundClip("pop");
  const platform::AudioClipPtr third = SynthesiseSoundClip("pop-3");
  ASSERT_TRUE(first && plain && third);
  EXPECT_EQ(first->samples(), plain->samples()) << "variant 1 is the kind's own";
  EXPECT_LT(third->length(), first->length()) << "higher, so shorter";
  EXPECT_GT(third->length(), first->length() * 0.85f) << "still the same sound";
  EXPECT_EQ(third->name(), "pop-3");
  EXPECT_EQ(SynthesiseSoundClip("kazoo-1"), nullptr);
  for (const char* kind : {"crunch", "levelup", "stomp", "hit", "zap", "whoosh", "shield", "tap", "coin", "merge",
                           "gem", "card", "unlock", "fanfare", "alarm", "sparkle"})
    EXPECT_NE(SynthesiseSoundClip(kind), nullptr) << kind;
}

}  // namespace
}  // namespace Quillon
