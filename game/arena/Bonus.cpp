/*
 * Collecting swaps the body for the effect, and a coroutine later undoes the swap and switches the
 * object off, so reactivating it gives a collectable bonus.
 */
#include "game/arena/Bonus.h"

#include "platform/physics/CapsuleCollider.h"
#include "platform/scene/GameObject.h"

namespace Quillon {

void Bonus::CollectHandler() {
  // Off before the wait begins, so the collider cannot register another touch while the effect
  // plays.
  if (auto* capsule = GetComponent<platform::CapsuleCollider>()) capsule->setEnabled(false);
  if (body) body->SetActive(false);
  if (fx) fx->SetActive(true);
  StartCoroutine(FinishCollect());
}

void Bonus::Reset() {
  if (auto* capsule = GetComponent<platform::CapsuleCollider>()) capsule->setEnabled(true);
  if (body) body->SetActive(true);
  if (fx) fx->SetActive(false);
}

platform::Routine Bonus::FinishCollect() {
  co_await platform::WaitForSeconds(kFxDuration);
  if (fx) fx->SetActive(false);
  // Restored before the object goes off: deactivating it ends this routine.
  if (auto* capsule = GetComponent<platform::CapsuleCollider>()) capsule->setEnabled(true);
  if (body) body->SetActive(true);
  gameObject().SetActive(false);
}

}  // namespace Quillon
