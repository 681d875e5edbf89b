#pragma once

#include <string>
#include <vector>

#include "game/config/Sound.h"
#include "game/ui/SoundManager.h"
#include "platform/audio/AudioClip.h"

namespace Quillon {

// A clip named "<kind>" or "<kind>-<variant>" synthesised: the kind picks the engine's
// sound and its pitch, the variant shifts the pitch a little further (variant 1 is the
// kind's own). Null, with a log line, for a kind the game does not know.
platform::AudioClipPtr SynthesiseSoundClip(const std::string& name);

// The sound manager's list from the tuning data's clip names. Sounds are made only for
// an open sound device: without one (headless, a server) nothing would hear them, so
// the list is empty and no clip is synthesised.
std::vector<SoundClipList> BuildSoundList(const std::vector<Sound>& sounds);

}  // namespace Quillon
