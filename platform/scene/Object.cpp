#include "platform/scene/Object.h"

namespace platform {

namespace {
int nextInstanceId = 1;
}

Object::Object() : alive_(std::make_shared<bool>(true)), instanceId_(nextInstanceId++) {}

Object::~Object() { *alive_ = false; }

}  // namespace platform
