/*
 * Plays clips on an engine whose audio driver cannot open, then measures each synthesised sound.
 * The first test advances play state through engine frames alone, so it shows that a source keeps
 * time without a device. The second reads clips straight from the sound library and needs no
 * engine.
 */
#include <cstdlib>
#include <set>

#include <gtest/gtest.h>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioModule.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"

namespace platform {
namespace {

TEST(Audio, NoSoundDeviceIsNoErrorAndTheSourceStillKeepsTime) {
  // Has to be in place before the first frame, when the device is tried. It is process-wide, hence
  // the unset at the end.
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  LogCapture log;
  FrameLoop engine;
  engine.AddModule(std::make_unique<AudioModule>(true));
  // The device is tried once the first frame is drawn.
  EXPECT_FALSE(log.Contains("no sound device"));
  engine.RunFrames(1);
  EXPECT_FALSE(AudioDevice::isOpen());
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
  EXPECT_TRUE(log.Contains("no sound device"));

  AudioSource& source = engine.scene().CreateObject("Sound").AddComponent<AudioSource>();
  const AudioClipPtr pop = SoundLibrary::Get(SynthSound::Pop);
  const AudioClipPtr arpeggio = SoundLibrary::Get(SynthSound::LevelUp);
  source.PlayClip(arpeggio);
  engine.RunFrames(3);
  EXPECT_TRUE(source.isPlaying());
  // A new sound cuts the one playing: one clip at a time, from its start.
  source.PlayClip(pop);
  EXPECT_EQ(source.clip(), pop);
  EXPECT_TRUE(source.isPlaying());
  // The extra 0.05 s carries the clock past the end of the clip, so frame rounding cannot leave it
  // playing.
  engine.RunSeconds(pop->length() + 0.05);
  EXPECT_FALSE(source.isPlaying());
  // The arpeggio that was cut short counts as a play too.
  EXPECT_EQ(source.playCount(), 2);
  unsetenv("SDL_AUDIODRIVER");
}

TEST(Audio, EverySoundIsSynthesisedShortAudibleAndDistinct) {
  std::set<std::vector<std::int16_t>> seen;
  for (int i = 0; i < static_cast<int>(SynthSound::Count); ++i) {
    const auto sound = static_cast<SynthSound>(i);
    const AudioClipPtr clip = SoundLibrary::Get(sound);
    ASSERT_TRUE(clip) << SoundLibrary::Name(sound);
    EXPECT_GT(clip->length(), 0.03f) << clip->name();
    EXPECT_LT(clip->length(), 1.2f) << clip->name();
    int peak = 0;
    for (std::int16_t s : clip->samples()) peak = std::max(peak, std::abs(static_cast<int>(s)));
    EXPECT_GT(peak, 8000) << clip->name() << " is too quiet";
    EXPECT_LT(peak, 32000) << clip->name() << " clips";
    // Fails on a sample-for-sample copy only; two sounds that are merely similar both go in.
    EXPECT_TRUE(seen.insert(clip->samples()).second) << clip->name() << " sounds like another";
  }
}

}  // namespace
}  // namespace platform
