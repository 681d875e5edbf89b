/*
 * Makes grid cells live as they enter this trigger volume and idle as they leave, so the contacts
 * alone drive each cell's state.
 */
#include "game/arena/GridCellDetector.h"

#include "game/arena/GridCell.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/GameObject.h"

namespace Quillon {

void GridCellDetector::setIsEnabled(bool value) {
  // Recorded even when the object has no box, so the flag tells what was asked for.
  isEnabled_ = value;
  if (!boxCollider) boxCollider = GetComponent<platform::BoxCollider>();
  if (boxCollider) boxCollider->setEnabled(value);
}

void GridCellDetector::OnTriggerEnter(platform::Collider& other) {
  if (!other.CompareTag("GridCell")) return;
  if (GridCell* cell = other.GetComponent<GridCell>()) cell->setActive(true);
}

void GridCellDetector::OnTriggerExit(platform::Collider& other) {
  if (!other.CompareTag("GridCell")) return;
  if (GridCell* cell = other.GetComponent<GridCell>()) cell->setActive(false);
}

}  // namespace Quillon
