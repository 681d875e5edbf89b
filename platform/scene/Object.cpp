/*
 * Hands out instance ids that rise from 1, counts live objects, and clears an object's life token
 * on destruction so that each Ref still sharing it reads null.
 */
#include "platform/scene/Object.h"

#include <stdexcept>

namespace platform {

namespace {
struct ObjectCounters {
  int nextInstanceId = 1;
  int live = 0;
};
ObjectCounters counters;
}  // namespace

Object::Object() : alive_(std::make_shared<bool>(true)), instanceId_(counters.nextInstanceId++) { ++counters.live; }

Object::~Object() {
  *alive_ = false;
  --counters.live;
}

int Object::liveCount() { return counters.live; }

void Object::ResetInstanceIds() {
  if (counters.live > 0) throw std::logic_error("instance ids reset while objects live");
  counters.nextInstanceId = 1;
}

}  // namespace platform
