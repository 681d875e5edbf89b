/*
 * Keeps one process-wide flag, on until SetDrawn changes it.
 */
#include "platform/ui/Pictures.h"

namespace platform::Pictures {

namespace {
bool gDrawn = true;
}  // namespace

bool drawn() { return gDrawn; }
void SetDrawn(bool value) { gDrawn = value; }

}  // namespace platform::Pictures
