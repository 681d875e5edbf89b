/*
 * Builds a fresh identity record on each call and hands it to the engine; the version and built-in
 * data folder are compile-time macros.
 */
#include "game/core/GameIdentity.h"

namespace Quillon {

platform::AppIdentity GameIdentity() {
  platform::AppIdentity identity;
  identity.displayName = "Stompfest 3D";
  identity.folderName = "stompfest3d";
  identity.dataEnvVariable = "STOMPFEST_DATA";
  identity.version = STOMPFEST_VERSION;
  identity.builtInDataDir = STOMPFEST_SOURCE_DATA_DIR;
  return identity;
}

void InstallGameIdentity() { platform::Application::SetIdentity(GameIdentity()); }

}  // namespace Quillon
