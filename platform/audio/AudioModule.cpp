#include "platform/audio/AudioModule.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"

namespace platform {

void AudioModule::EndFrame() {
  if (!openDevice_) return;
  openDevice_ = false;
  // Without a device nobody hears a clip: a headless run synthesises none up front
  // (a clip asked for later is still made on first use).
  if (AudioDevice::Open()) SoundLibrary::Preload();
}

AudioModule::~AudioModule() {
  // Chunks go before the mixer that made them.
  if (AudioDevice::isOpen())
    for (int i = 0; i < static_cast<int>(SynthSound::Count); ++i)
      if (AudioClipPtr clip = SoundLibrary::Get(static_cast<SynthSound>(i))) clip->ReleaseChunk();
  AudioDevice::Close();
}

}  // namespace platform
