/*
 * Forwards a component's calls to its object and the scene behind it through gameObject_, which is
 * null until GameObject::Attach sets it, so none of them may be used in a component's constructor.
 */
#include "platform/scene/Component.h"

#include "platform/routine/RoutineScheduler.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace platform {

Component::~Component() = default;

Transform& Component::transform() const { return gameObject_->transform(); }
const std::string& Component::name() const { return gameObject_->name(); }
const std::string& Component::tag() const { return gameObject_->tag(); }
bool Component::CompareTag(std::string_view tag) const { return gameObject_->CompareTag(tag); }

// Disabling delivers OnDisable but leaves the component's routines running, unlike deactivating
// its object.
void Component::setEnabled(bool value) { gameObject_->scene().SetComponentEnabled(*this, value); }

bool Component::isActiveAndEnabled() const { return enabled_ && gameObject_->activeInHierarchy(); }

// Passing this component as owner lets the scene's StopAll find the routine later.
RoutineHandle Component::StartCoroutine(Routine routine) {
  return gameObject_->scene().routines_.Start(*this, std::move(routine));
}

void Component::StopCoroutine(RoutineHandle handle) { gameObject_->scene().routines_.Stop(handle); }

void Component::StopAllCoroutines() { gameObject_->scene().routines_.StopAll(*this); }

}  // namespace platform
