#pragma once

namespace Quillon {

// Puts the whole program back as it is at launch: the engine's process-wide state
// (platform::ResetProcessState) and the game's own: the switches, the economy, the
// developer log, the event channels, the remote values and the tuning data (empty
// until loaded). The game never calls it: it starts once, and a scene reload rebuilds
// what the scene owns. Tests start and end every case with it.
void ResetProcessState();

}  // namespace Quillon
