// Every test program starts as the game's programs do, with the game's identity, so
// the engine finds the shipped data (fonts, tuning) and names its messages after it.
#include <gtest/gtest.h>

#include "game/core/GameIdentity.h"

int main(int argc, char** argv) {
  Quillon::InstallGameIdentity();
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
