/*
 * Restores the default scene lighting by overwriting the one record that the public references
 * alias.
 */
#include "platform/render/Light.h"

namespace platform {

void RenderSettings::Reset() { state_ = RenderSettingsState{}; }

}  // namespace platform
