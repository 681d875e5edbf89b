/*
 * Tests the "+N" labels that appear where something is collected. The collection event carries a
 * world position and an amount; the manager takes a label from its pool, or makes one, and places
 * it by projecting the point through the camera onto the canvas. The test follows labels from pool
 * to screen and back, counting active children against the number ever made.
 */
#include <gtest/gtest.h>

#include "game/core/EventManager.h"
#include "game/ui/CollectibleLabel.h"
#include "game/ui/CollectibleLabelManager.h"
#include "game/ui/HudWidgets.h"
#include "game/ui/ScreenProjection.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/GameFixture.h"

namespace Quillon {
namespace {

// Point labels over a camera looking down on the arena, on a full-screen canvas.
class CollectibleLabelManagerTest : public testing_support::GameFixture {
 protected:
  void SetUp() override {
    auto& scene = Loop().scene();
    scene.CreateObject("EventManager").AddComponent<EventManager>();
    platform::GameObject& eye = scene.CreateObject("Camera");
    // The camera looks down at a slant, so raising a point also moves it on the screen. The check
    // that the label sits above the catch depends on that.
    eye.transform().setPosition({0, 20, -14});
    eye.transform().LookAt({0, 0, 0});
    camera = &eye.AddComponent<platform::Camera>();
    platform::GameObject& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<platform::Canvas>();
    root = &platform::RectOf(canvas);
    manager = &BuildCollectibleLabelManager(canvas.transform(), *camera, *root);
    Loop().RunFrames(1);
  }
  int Shown() const {
    int shown = 0;
    // Pooled labels stay children of the manager but inactive, so counting the active ones gives
    // those on show.
    for (platform::Transform* child : manager->transform().children()) shown += child->gameObject().activeSelf();
    return shown;
  }

  platform::Camera* camera = nullptr;
  platform::RectTransform* root = nullptr;
  CollectibleLabelManager* manager = nullptr;
};

TEST_F(CollectibleLabelManagerTest, LabelsShowOverTheCatchForASecondAndArePooled) {
  EXPECT_EQ(manager->madeCount(), 5) << "five made at start";
  EXPECT_EQ(manager->collectibleLabelPool.size(), 5u);
  EXPECT_EQ(Shown(), 0);

  const glm::vec3 at(3, 0, 2);
  EventManager::collectionEvent.Raise(at, 4);
  // No frame has run since the event: the label is taken and placed within the Raise call itself.
  ASSERT_EQ(Shown(), 1);
  CollectibleLabel* label = nullptr;
  for (platform::Transform* child : manager->transform().children())
    if (child->gameObject().activeSelf()) label = child->gameObject().GetComponent<CollectibleLabel>();
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->labelTxt->text(), "+4");
  const glm::vec2 placed = platform::RectOf(label->gameObject()).anchoredPosition();
  EXPECT_EQ(placed, Convert3DPosition(*camera, *root, at + glm::vec3(0, 2, 0)));
  EXPECT_NE(placed, Convert3DPosition(*camera, *root, at)) << "two units above the catch, not on it";

  // A burst beyond the pool makes what it lacks, and all of them come back.
  for (int i = 0; i < 5; ++i) EventManager::collectionEvent.Raise(at, 1);
  // One label was still showing, so four were left in the pool for five catches and one had to be
  // made: 5 + 1 = 6.
  EXPECT_EQ(Shown(), 6);
  EXPECT_EQ(manager->madeCount(), 6);
  Loop().RunSeconds(0.9);
  EXPECT_EQ(Shown(), 6);
  // 0.9 + 0.2 = 1.1 s, past the one second of life. The label made in addition is pooled like the
  // first five.
  Loop().RunSeconds(0.2);
  EXPECT_EQ(Shown(), 0);
  EXPECT_EQ(manager->collectibleLabelPool.size(), 6u);

  for (int i = 0; i < 6; ++i) EventManager::collectionEvent.Raise(at, 2);
  EXPECT_EQ(manager->madeCount(), 6) << "the pooled labels are used again";
}

}  // namespace
}  // namespace Quillon
