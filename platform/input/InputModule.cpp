/*
 * Starts and ends the module's life with cleared input, and applies the queues each frame.
 */
#include "platform/input/InputModule.h"

#include "platform/input/Input.h"

namespace platform {

InputModule::InputModule() { Input::Reset(); }
InputModule::~InputModule() { Input::Reset(); }
void InputModule::BeginFrame() { Input::BeginFrame(); }

}  // namespace platform
