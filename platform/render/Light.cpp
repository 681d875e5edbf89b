#include "platform/render/Light.h"

namespace platform {

void RenderSettings::Reset() {
  ambientSkyColor = Color::Hex(0xa9c8ff);
  ambientGroundColor = Color::Hex(0x8a7a6a);
  ambientIntensity = 0.5f;
  shadowStrength = 0.5f;
  rimStrength = 0.35f;
}

}  // namespace platform
