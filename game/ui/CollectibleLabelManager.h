#pragma once

#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "game/core/Subscription.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"
#include "platform/scene/Prefab.h"

namespace platform {
class Camera;
class RectTransform;
}  // namespace platform

namespace Quillon {

class CollectibleLabel;

// The point labels of collections: each catch shows "+n" over the place it happened for
// a second. Labels are pooled; a few are made up front so a match's first catches
// build nothing.
class CollectibleLabelManager : public platform::Component {
 public:
  static constexpr int kInitialLabels = 5;
  static constexpr float kHeightAboveCatch = 2;  // world units
  static constexpr float kLabelSeconds = 1;

  // Where labels are projected from and onto (the screen's root rectangle).
  platform::Camera* camera = nullptr;
  platform::RectTransform* canvasRt = nullptr;
  platform::Prefab labelTemplate;
  // The rotation every label is given, as the template has it.
  glm::quat labelRotation{1, 0, 0, 0};
  std::vector<CollectibleLabel*> collectibleLabelPool;

  void Start() override;
  // Labels on screen go back to the pool: their routines stopped with the manager.
  void OnDisable() override;
  void OnDestroy() override;

  // The collection channel: a world position and the points gained there.
  void CollectionEventHandler(glm::vec3 pos, int point);

  // Labels made so far, shown or pooled.
  int madeCount() const { return made_; }

 private:
  CollectibleLabel* Make();
  platform::Routine ShowLabel(glm::vec3 pos, int point);

  std::vector<CollectibleLabel*> shown_;
  Subscription subscription_;
  int made_ = 0;
};

}  // namespace Quillon
