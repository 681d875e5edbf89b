/*
 * Shows a label above each reported catch and recycles it afterwards. The event handler starts one
 * coroutine per catch, which takes a label from the pool or makes one, places it, waits, and
 * returns it. A label in use sits in shown_ instead of the pool, which lets OnDisable recover
 * labels whose coroutines will not resume.
 */
#include "game/ui/CollectibleLabelManager.h"

#include <algorithm>

#include "game/core/EventManager.h"
#include "game/ui/CollectibleLabel.h"
#include "game/ui/ScreenProjection.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/RectTransform.h"

namespace Quillon {

void CollectibleLabelManager::Start() {
  for (int i = 0; i < kInitialLabels; ++i)
    if (CollectibleLabel* label = Make()) {
      label->gameObject().SetActive(false);
      collectibleLabelPool.push_back(label);
    }
  subscription_ = EventManager::collectionEvent.Subscribe(this, &CollectibleLabelManager::CollectionEventHandler);
}

void CollectibleLabelManager::OnDisable() {
  for (CollectibleLabel* label : shown_) {
    label->gameObject().SetActive(false);
    collectibleLabelPool.push_back(label);
  }
  shown_.clear();
}

void CollectibleLabelManager::OnDestroy() { subscription_.Reset(); }

CollectibleLabel* CollectibleLabelManager::Make() {
  if (!labelTemplate) return nullptr;
  CollectibleLabel* label = labelTemplate.Instantiate(&transform()).GetComponent<CollectibleLabel>();
  // Adds one only when the template really carried a CollectibleLabel.
  made_ += label != nullptr;
  return label;
}

void CollectibleLabelManager::CollectionEventHandler(glm::vec3 pos, int point) {
  StartCoroutine(ShowLabel(pos, point));
}

platform::Routine CollectibleLabelManager::ShowLabel(glm::vec3 pos, int point) {
  CollectibleLabel* label = nullptr;
  // With five labels made up front, a sixth catch within the same second builds another. It joins
  // the pool afterwards, so the pool grows to the largest number shown at once.
  if (!collectibleLabelPool.empty()) {
    label = collectibleLabelPool.back();
    collectibleLabelPool.pop_back();
  } else {
    label = Make();
  }
  if (!label) co_return;
  platform::GameObject& object = label->gameObject();
  if (camera && canvasRt)
    platform::RectOf(object).setAnchoredPosition(
        Convert3DPosition(*camera, *canvasRt, pos + glm::vec3(0, kHeightAboveCatch, 0)));
  object.transform().setLocalRotation(labelRotation);
  // Text and position are set while the label is still inactive, so it never appears with its
  // previous catch's values.
  label->SetPoints(point);
  object.SetActive(true);
  shown_.push_back(label);
  co_await platform::WaitForSeconds(kLabelSeconds);
  object.SetActive(false);
  shown_.erase(std::find(shown_.begin(), shown_.end(), label));
  collectibleLabelPool.push_back(label);
}

}  // namespace Quillon
