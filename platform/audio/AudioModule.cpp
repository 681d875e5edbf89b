#include "platform/audio/AudioModule.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"

namespace platform {

AudioModule::AudioModule(bool openDevice) {
  SoundLibrary::Preload();
  if (openDevice) AudioDevice::Open();
}

AudioModule::~AudioModule() {
  // Chunks go before the mixer that made them.
  for (int i = 0; i < static_cast<int>(SynthSound::Count); ++i)
    if (AudioClipPtr clip = SoundLibrary::Get(static_cast<SynthSound>(i))) clip->ReleaseChunk();
  AudioDevice::Close();
}

}  // namespace platform
