#pragma once

#include "platform/core/Application.h"

namespace Quillon {

// The game as the engine names it: the product's name in messages, the folder of the
// player's profiles (~/.local/share/stompfest3d), the STOMPFEST_DATA override of the
// data folder, the version, and the source tree's data/ for a build run in place.
platform::AppIdentity GameIdentity();

// Gives the engine the game's identity. Every program of the game, and every test
// process, calls it first, before anything asks for a path or the version.
void InstallGameIdentity();

}  // namespace Quillon
