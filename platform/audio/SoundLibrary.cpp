/*
 * Synthesises short sound effects from code instead of loading recordings. Each recipe sizes a
 * mono float buffer, adds voices and filtered noise into it at chosen start times, and converts
 * the sum to 16-bit stereo samples. A clip is built on its first request and kept in one table
 * that preloading, counting and later requests share. The table has no lock, so requests belong on
 * one thread at a time.
 */
#include <algorithm>
#include <array>
#include <cmath>

#include "platform/audio/AudioClip.h"

namespace platform {

namespace {

constexpr float kTau = 6.2831853f;
constexpr float kRate = static_cast<float>(AudioClip::kSampleRate);

enum class Wave { Sine, Triangle, Square, Saw, Noise };

// A mono buffer the sounds are mixed into before they become stereo clips.
class Synth {
 public:
  // The extra sample makes up for the fraction that truncation drops and keeps the buffer from
  // being empty at zero seconds.
  explicit Synth(float seconds) : buffer_(static_cast<std::size_t>(seconds * kRate) + 1, 0.0f) {}

  // One voice: frequency glides from f0 to f1; attack and release shape it.
  void Tone(float start, float duration, float f0, float f1, Wave wave, float gain, float attack = 0.005f,
            float release = 0.08f) {
    const auto begin = static_cast<std::size_t>(start * kRate);
    const auto count = static_cast<std::size_t>(duration * kRate);
    float phase = 0;
    // Samples past the buffer's end are dropped, so a recipe's length must cover its latest start
    // plus duration or the release is cut off.
    for (std::size_t i = 0; i < count && begin + i < buffer_.size(); ++i) {
      const float t = static_cast<float>(i) / kRate;
      const float k = t / duration;
      // Both frequencies must be above zero. Equal ones give a steady pitch; 900 to 220 passes
      // about 445 Hz at half time, not 560.
      const float f = f0 * std::pow(f1 / f0, k);  // exponential glide sounds natural
      // Summing the phase keeps the wave continuous while the pitch moves, and dropping whole
      // turns keeps the float small enough to stay precise.
      phase += f / kRate;
      phase -= std::floor(phase);
      float v = 0;
      switch (wave) {
        case Wave::Sine: v = std::sin(kTau * phase); break;
        // Phase 0 gives 1, phase 0.5 gives -1, and the value climbs back to 1 as the phase nears
        // 1.
        case Wave::Triangle: v = 4.0f * std::abs(phase - 0.5f) - 1.0f; break;
        case Wave::Square:
          // A few odd harmonics: square-ish without the harsh edge.
          v = (std::sin(kTau * phase) + std::sin(3 * kTau * phase) / 3 + std::sin(5 * kTau * phase) / 5) * 0.8f;
          break;
        case Wave::Saw:
          v = (std::sin(kTau * phase) - std::sin(2 * kTau * phase) / 2 + std::sin(3 * kTau * phase) / 3 -
               std::sin(4 * kTau * phase) / 4) * 0.6f;
          break;
        case Wave::Noise: v = Noise(); break;
      }
      // The two ramps multiply, so a voice shorter than attack plus release never reaches full
      // gain. The lower limits avoid dividing by zero.
      const float env = std::min(1.0f, t / std::max(attack, 1e-4f)) * std::min(1.0f, (duration - t) / std::max(release, 1e-4f));
      buffer_[begin + i] += v * gain * std::max(0.0f, env);
    }
  }
  // Noise through a one-pole low-pass whose cut-off glides from c0 to c1 (0..1).
  void Noise(float start, float duration, float c0, float c1, float gain) {
    const auto begin = static_cast<std::size_t>(start * kRate);
    const auto count = static_cast<std::size_t>(duration * kRate);
    float y = 0;
    for (std::size_t i = 0; i < count && begin + i < buffer_.size(); ++i) {
      const float k = static_cast<float>(i) / static_cast<float>(count);
      const float cutoff = c0 + (c1 - c0) * k;
      // Moves y a fraction of the way to a fresh random value: a cut-off of 1 passes the noise
      // unchanged, a small one leaves a duller and quieter rumble.
      y += cutoff * (Noise() - y);
      // Half a sine wave rises from 0 to full level midway and falls back to about 0, so the burst
      // has no click at either end.
      const float env = std::sin(3.14159f * k);
      buffer_[begin + i] += y * gain * env;
    }
  }
  std::vector<std::int16_t> Stereo() const {
    float peak = 1e-6f;
    for (float v : buffer_) peak = std::max(peak, std::abs(v));
    // Loud mixes are scaled to peak at 0.7 of full range, quieter ones keep their level: a peak of
    // 1.4 is halved, a peak of 0.5 stays. The tiny starting peak keeps silence from dividing by
    // zero.
    const float scale = std::min(1.0f, 0.7f / peak) * 32767.0f;
    std::vector<std::int16_t> out(buffer_.size() * 2);
    for (std::size_t i = 0; i < buffer_.size(); ++i) {
      const auto s = static_cast<std::int16_t>(std::lround(std::clamp(buffer_[i] * scale, -32767.0f, 32767.0f)));
      out[2 * i] = out[2 * i + 1] = s;
    }
    return out;
  }

 private:
  float Noise() {
    // Unsigned overflow wraps by definition, and each Synth starts from the same seed, so a recipe
    // yields the same noise on every run.
    seed_ = seed_ * 1664525u + 1013904223u;
    // The upper 24 bits fit a float exactly; dividing by 2^23 gives 0 to just under 2, then the
    // shift makes it -1 to just under 1.
    return static_cast<float>(seed_ >> 8) / static_cast<float>(1u << 23) - 1.0f;
  }
  std::vector<float> buffer_;
  std::uint32_t seed_ = 22222u;
};

// Twelve semitones double the frequency: 0 gives 440 Hz, 12 gives 880 Hz and -12 gives 220 Hz.
float Note(int semitonesFromA4) { return 440.0f * std::pow(2.0f, static_cast<float>(semitonesFromA4) / 12.0f); }

std::vector<std::int16_t> Make(SynthSound sound) {
  switch (sound) {
    case SynthSound::Coin: {
      Synth s(0.35f);
      s.Tone(0.0f, 0.07f, Note(14), Note(14), Wave::Square, 0.5f, 0.002f, 0.01f);
      // Starts 0.01 s before the first note ends, so the two overlap without a gap.
      s.Tone(0.06f, 0.28f, Note(19), Note(19), Wave::Square, 0.5f, 0.002f, 0.22f);
      return s.Stereo();
    }
    case SynthSound::Gem: {
      Synth s(0.45f);
      // The last note starts at 0.1 s and lasts 0.35 s, which ends it right at the buffer's 0.45
      // s.
      for (int i = 0; i < 3; ++i)
        s.Tone(0.05f * static_cast<float>(i), 0.35f, Note(24 + 4 * i), Note(24 + 4 * i), Wave::Sine, 0.4f, 0.002f, 0.3f);
      return s.Stereo();
    }
    case SynthSound::Pop: {
      Synth s(0.14f);
      s.Tone(0.0f, 0.11f, 900, 220, Wave::Sine, 0.9f, 0.001f, 0.06f);
      s.Noise(0.0f, 0.02f, 0.6f, 0.2f, 0.3f);
      return s.Stereo();
    }
    case SynthSound::LevelUp: {
      Synth s(0.75f);
      const int notes[] = {3, 7, 10, 15, 19};
      for (int i = 0; i < 5; ++i)
        s.Tone(0.075f * static_cast<float>(i), i == 4 ? 0.4f : 0.12f, Note(notes[i]), Note(notes[i]), Wave::Triangle,
               0.55f, 0.003f, i == 4 ? 0.35f : 0.05f);
      s.Tone(0.3f, 0.4f, Note(27), Note(27), Wave::Sine, 0.15f, 0.01f, 0.35f);
      return s.Stereo();
    }
    case SynthSound::Hit: {
      Synth s(0.25f);
      s.Tone(0.0f, 0.2f, 160, 60, Wave::Sine, 1.0f, 0.001f, 0.15f);
      s.Noise(0.0f, 0.09f, 0.5f, 0.05f, 0.6f);
      return s.Stereo();
    }
    case SynthSound::Alarm: {
      Synth s(0.9f);
      // Beeps start every 0.2 s and last 0.18 s, leaving 0.02 s of silence between the alternating
      // pitches.
      for (int i = 0; i < 4; ++i)
        s.Tone(0.2f * static_cast<float>(i), 0.18f, i % 2 ? 660.0f : 880.0f, i % 2 ? 660.0f : 880.0f, Wave::Square,
               0.45f, 0.01f, 0.04f);
      return s.Stereo();
    }
    case SynthSound::Whoosh: {
      Synth s(0.45f);
      s.Noise(0.0f, 0.42f, 0.02f, 0.35f, 1.0f);
      return s.Stereo();
    }
    case SynthSound::Click: {
      Synth s(0.06f);
      s.Tone(0.0f, 0.045f, 1500, 1100, Wave::Sine, 0.7f, 0.001f, 0.035f);
      return s.Stereo();
    }
    case SynthSound::Chime: {
      Synth s(0.8f);
      s.Tone(0.0f, 0.75f, Note(15), Note(15), Wave::Sine, 0.5f, 0.002f, 0.7f);
      // This overtone is not a whole multiple of the base note, which gives a bell-like ring, and
      // it fades out sooner.
      s.Tone(0.0f, 0.5f, Note(15) * 2.76f, Note(15) * 2.76f, Wave::Sine, 0.15f, 0.002f, 0.45f);
      return s.Stereo();
    }
    case SynthSound::Thud: {
      Synth s(0.18f);
      s.Tone(0.0f, 0.16f, 130, 70, Wave::Sine, 1.0f, 0.001f, 0.12f);
      s.Noise(0.0f, 0.04f, 0.3f, 0.05f, 0.3f);
      return s.Stereo();
    }
    case SynthSound::Fanfare: {
      Synth s(1.0f);
      const int chord[] = {3, 7, 10};
      // The three notes sound together, then again five semitones higher after a 0.02 s gap.
      for (int n : chord) {
        s.Tone(0.0f, 0.16f, Note(n), Note(n), Wave::Saw, 0.25f, 0.01f, 0.05f);
        s.Tone(0.18f, 0.7f, Note(n + 5), Note(n + 5), Wave::Saw, 0.25f, 0.01f, 0.5f);
      }
      return s.Stereo();
    }
    case SynthSound::Defeat: {
      Synth s(0.6f);
      s.Tone(0.0f, 0.55f, 330, 90, Wave::Saw, 0.6f, 0.01f, 0.25f);
      return s.Stereo();
    }
    case SynthSound::Sparkle: {
      Synth s(0.5f);
      const int notes[] = {27, 31, 34, 29, 36};
      for (int i = 0; i < 5; ++i)
        s.Tone(0.06f * static_cast<float>(i), 0.18f, Note(notes[i]), Note(notes[i]), Wave::Sine, 0.35f, 0.002f, 0.15f);
      return s.Stereo();
    }
    case SynthSound::Unlock: {
      Synth s(0.5f);
      s.Tone(0.0f, 0.06f, 700, 700, Wave::Square, 0.4f, 0.001f, 0.02f);
      s.Tone(0.08f, 0.35f, Note(19), Note(19), Wave::Triangle, 0.5f, 0.002f, 0.3f);
      return s.Stereo();
    }
    case SynthSound::Merge: {
      Synth s(0.45f);
      s.Tone(0.0f, 0.3f, 300, 900, Wave::Triangle, 0.6f, 0.005f, 0.1f);
      s.Tone(0.22f, 0.2f, Note(22), Note(22), Wave::Sine, 0.35f, 0.002f, 0.18f);
      return s.Stereo();
    }
    case SynthSound::Count: break;
  }
  return {};
}

std::array<AudioClipPtr, static_cast<int>(SynthSound::Count)>& Clips() {
  static std::array<AudioClipPtr, static_cast<int>(SynthSound::Count)> clips;
  return clips;
}

}  // namespace

namespace SoundLibrary {

const char* Name(SynthSound sound) {
  // Indexed by the enum's value, so the order here must match the order of SynthSound.
  static constexpr const char* names[] = {"Coin",  "Gem",     "Pop",    "LevelUp", "Hit",     "Alarm",  "Whoosh", "Click",
                                          "Chime", "Thud",    "Fanfare", "Defeat", "Sparkle", "Unlock", "Merge"};
  const int i = static_cast<int>(sound);
  return i >= 0 && i < static_cast<int>(SynthSound::Count) ? names[i] : "None";
}

void Preload() {
  for (int i = 0; i < static_cast<int>(SynthSound::Count); ++i) Get(static_cast<SynthSound>(i));
}

int SynthesisedCount() {
  int count = 0;
  // Looks at the table directly, because going through Get would synthesise the very clips being
  // counted.
  for (const AudioClipPtr& clip : Clips()) count += clip != nullptr;
  return count;
}

AudioClipPtr Get(SynthSound sound) {
  const int i = static_cast<int>(sound);
  if (i < 0 || i >= static_cast<int>(SynthSound::Count)) return nullptr;
  // A reference into the table, so the assignment below stores the clip for later calls.
  AudioClipPtr& clip = Clips()[static_cast<std::size_t>(i)];
  if (!clip) clip = std::make_shared<AudioClip>(Name(sound), Make(sound));
  return clip;
}

}  // namespace SoundLibrary

}  // namespace platform
