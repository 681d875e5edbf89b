/*
 * Checks the creature preview of the merge board: the layer and camera it draws with, the
 * creature's place and turning, the upgrade effect and the texture it renders into. Build prepares
 * the scene and has to run first in each test, with a renderer where models or a texture are
 * needed. ShowLevel then sets the creature under characterContainer, while Show and Leave hand the
 * drawing back and forth between the preview camera and the main camera.
 */
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "../progression/GameStateFixture.h"
#include "game/arena/CreatureModel.h"
#include "game/arena/LevelModels.h"
#include "game/merge/MergePreview.h"
#include "platform/anim/Animator.h"
#include "platform/core/Application.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleBurst.h"
#include "platform/render/RenderModule.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/TweenRunner.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiBuild.h"

namespace Quillon {
namespace {

using platform::Camera;
using platform::GameObject;
using platform::Screen;

// The board's preview area on a canvas, over the game state, with the arena's main camera.
class MergePreviewTest : public GameStateTest {
 protected:
  // With `renderer` the loop carries a renderer (without a context, as before a window
  // opens): models come with their meshes and the preview keeps a texture.
  MergePreview& Build(bool renderer) {
    if (renderer) Loop().AddModule(std::make_unique<platform::RenderModule>());
    platform::TweenRunner::Install(Loop());
    game = &Create();
    if (renderer)
      for (int level = 1; level <= 30; ++level) {
        // Models are stored under the template name that the game gives for the level, so a
        // level's creature is found by that name.
        const std::string& name = game->GetCharacterTemplateName(level);
        game->characterTemplates[name] = LevelModels::Make(level, name, true);
      }
    GameObject& cameraObject = Loop().scene().CreateObject("Main Camera");
    // MergePreview::Build receives just the area, yet the tests expect it to change this camera's
    // culling mask, so the camera is created and tagged beforehand.
    cameraObject.setTag("MainCamera");
    mainCamera = &cameraObject.AddComponent<Camera>();
    GameObject& canvas = Loop().scene().CreateObject("Canvas");
    canvas.AddComponent<platform::Canvas>();
    // Stretched over the canvas's full width and 700 units high, which gives the 1080 × 700
    // texture expected further down.
    platform::RectTransform& area = platform::UiBuild::Rect("PreviewArea", canvas.transform(), {0, 1}, {1, 1},
                                                            {0.5f, 1}, {0, -300}, {0, 700});
    MergePreview& preview = MergePreview::Build(area);
    Loop().RunFrames(1);
    return preview;
  }

  // The creatures under the container: the stage's own parts are not among them.
  static std::vector<GameObject*> Creatures(const MergePreview& preview) {
    std::vector<GameObject*> found;
    for (platform::Transform* child : preview.characterContainer->children())
      if (child->gameObject().activeSelf() && child->gameObject().GetComponent<platform::Animator>())
        found.push_back(&child->gameObject());
    return found;
  }

  // Turns the forward axis by the creature's rotation and measures its angle about the vertical:
  // (0, 0, 1) gives 0 and (1, 0, 0) gives 90. The result stays within -180 to 180, so it suits
  // short turns, not several rounds.
  static float Yaw(const GameObject& creature) {
    const glm::vec3 f = creature.transform().localRotation() * glm::vec3(0, 0, 1);
    return glm::degrees(std::atan2(f.x, f.z));
  }

  Gamification* game = nullptr;
  Camera* mainCamera = nullptr;
};

TEST_F(MergePreviewTest, OnlyThePreviewCameraDrawsItsLayerAndTheCamerasTakeTurns) {
  MergePreview& preview = Build(false);
  // Culling masks hold one bit per layer, so layer 5 would be 1 << 5 = 32.
  const std::uint32_t layerBit = 1u << static_cast<unsigned>(MergePreview::Layer());
  EXPECT_EQ(platform::LayerMask::LayerToName(MergePreview::Layer()), "MergeUI");
  // If the main camera kept this bit, it would draw the preview's creature as well.
  EXPECT_EQ(mainCamera->cullingMask() & layerBit, 0u);
  EXPECT_NE(mainCamera->cullingMask() & 1u, 0u) << "the main camera still draws everything else";
  EXPECT_EQ(preview.characterCamera->cullingMask(), layerBit);
  EXPECT_FALSE(preview.characterCamera->enabled()) << "nothing is drawn before the board shows";

  preview.Show();
  EXPECT_TRUE(preview.characterCamera->enabled());
  // The background object takes the opposite state of the preview camera: on while the camera is
  // off, off while it draws.
  EXPECT_FALSE(preview.characterCameraBg->activeSelf());
  EXPECT_FALSE(mainCamera->enabled());

  preview.Leave();
  EXPECT_FALSE(preview.characterCamera->enabled());
  EXPECT_TRUE(preview.characterCameraBg->activeSelf());
  EXPECT_TRUE(mainCamera->enabled());
  EXPECT_EQ(preview.texture(), nullptr) << "without a renderer no texture is made";
}

TEST_F(MergePreviewTest, TheCameraSizeFollowsTheCanvasHeightFromTheAuthoredSize) {
  MergePreview& preview = Build(false);
  // Taken before the first Show, which changes the camera's size.
  const float authored = preview.cameraDefaultSize;
  EXPECT_FLOAT_EQ(authored, preview.characterCamera->orthographicSize());
  struct Case {
    int width, height;
    float canvasHeight;  // the canvas matches the width up to 9:16 and the height beyond
  };
  // At 720 × 1600 the width is matched, so the canvas is 1600 * 1080 / 720 = 2400 high and the
  // camera size grows by 2400 / 1920 = 1.25. 1200 × 1600 is wider than 9:16, so the height stays
  // at 1920 and the size as authored.
  const Case cases[] = {{1080, 2400, 2400}, {540, 960, 1920}, {720, 1600, 2400}, {1200, 1600, 1920}};
  for (const Case& c : cases) {
    Screen::SetSize(c.width, c.height);
    // Called for each size with no Leave in between, so Show must work out the camera size anew
    // each time.
    preview.Show();
    ASSERT_NEAR(preview.previewArea->canvas()->size().y, c.canvasHeight, 0.5f);
    EXPECT_NEAR(preview.characterCamera->orthographicSize(), c.canvasHeight * authored / 1920, 1e-4f)
        << c.width << " x " << c.height;
  }
}

TEST_F(MergePreviewTest, ShowLevelReplacesTheCreatureWithTheLevelsModelPlacedByItsData) {
  MergePreview& preview = Build(true);
  preview.ShowLevel(3, false);
  // No frame lies between the two calls, so the second has to replace a creature that was only
  // just made.
  preview.ShowLevel(12, false);
  Loop().RunFrames(1);

  const std::vector<GameObject*> creatures = Creatures(preview);
  ASSERT_EQ(creatures.size(), 1u);
  GameObject& creature = *creatures[0];
  EXPECT_EQ(preview.character(), &creature);
  EXPECT_EQ(preview.level(), 12);
  const CreatureModel* model = creature.GetComponentInChildren<CreatureModel>();
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->look().body, CreatureLooks::Variant(12).body);
  // With a scale of 1 the next check would pass even if the scale were not applied.
  EXPECT_NE(game->CharacterBoxScale(12), 1.0f) << "the data scales this level";
  EXPECT_EQ(creature.transform().localScale(), glm::vec3(game->CharacterBoxScale(12)));
  EXPECT_EQ(creature.transform().localPosition(), game->CharacterBoxPos(12));

  std::vector<platform::MeshRenderer*> meshes;
  creature.GetComponentsInChildren(meshes, true);
  ASSERT_FALSE(meshes.empty());
  // A mesh on another layer would be missing from the preview camera's picture.
  for (const platform::MeshRenderer* mesh : meshes) EXPECT_EQ(mesh->gameObject().layer(), MergePreview::Layer());
  std::vector<platform::Collider*> colliders;
  creature.GetComponentsInChildren(colliders, true);
  ASSERT_FALSE(colliders.empty());
  for (const platform::Collider* c : colliders) EXPECT_FALSE(c->enabled()) << "a picture, not a body in the arena";

  // With a renderer the preview draws into a texture of the area's pixel size.
  preview.Show();
  // The asserted pointer is dereferenced below for the width and height.
  ASSERT_NE(preview.texture(), nullptr);
  EXPECT_EQ(preview.texture()->width(), 1080);
  EXPECT_EQ(preview.texture()->height(), 700);
  EXPECT_EQ(preview.characterCamera->targetTexture(), preview.texture());
}

TEST_F(MergePreviewTest, TheUpgradeEffectShowsForHalfASecondAndTheCreatureTurnsSlowly) {
  MergePreview& preview = Build(true);  // the camera takes the texture's shape
  preview.Show();
  preview.ShowLevel(1, false);
  EXPECT_FALSE(preview.upgradeFX->activeSelf()) << "the first preview comes without the effect";
  EXPECT_FLOAT_EQ(Yaw(*preview.character()), 0.0f);

  Loop().RunSeconds(1.0);
  // One second of turning equals the rate per second; the degree of tolerance covers the frame
  // steps.
  EXPECT_NEAR(Yaw(*preview.character()), MergePreview::kTurnDegreesPerSecond, 1.0f);

  preview.ShowLevel(2, true);
  EXPECT_TRUE(preview.upgradeFX->activeSelf());
  EXPECT_FLOAT_EQ(Yaw(*preview.character()), 0.0f) << "a new creature starts unturned";
  // The waits add up to 0.15, 0.40 and 0.55 seconds, so the effect is seen on shortly before half
  // a second and off shortly after.
  Loop().RunSeconds(0.15);
  // The sparks fly where the preview camera sees them.
  ASSERT_GT(preview.sparks->particleCount(), 0);
  for (int i = 0; i < preview.sparks->particleCount(); ++i) {
    // Viewport coordinates run from 0 to 1 across the picture, and a positive z lies in front of
    // the camera.
    const glm::vec3 seen = preview.characterCamera->WorldToViewportPoint(preview.sparks->particles()[i].position);
    EXPECT_TRUE(seen.x > 0 && seen.x < 1 && seen.y > 0 && seen.y < 1 && seen.z > 0) << seen.x << ", " << seen.y;
  }
  Loop().RunSeconds(0.25);
  EXPECT_TRUE(preview.upgradeFX->activeSelf());
  Loop().RunSeconds(0.15);
  EXPECT_FALSE(preview.upgradeFX->activeSelf());
  // Compared exactly, so the hop must end on the position from the data and not merely near it.
  EXPECT_EQ(preview.character()->transform().localPosition(), game->CharacterBoxPos(2)) << "the hop lands";
}

}  // namespace
}  // namespace Quillon
