/*
 * Builds a merge board in the test's own loop, lets a test play it by screen positions, and
 * gathers what it sends out. BuildBoard has to come first, since it fills the pointers that the
 * other helpers dereference; Show then switches the board on. Drag and Tap feed the event system
 * and run frames in between, so the board has reacted by the time they return. Listeners fill two
 * vectors, which the Count helpers search afterwards.
 */
#pragma once

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "game/core/EventManager.h"
#include "game/merge/MergeManager.h"
#include "game/ui/AnimationController.h"
#include "platform/anim/Animation.h"
#include "platform/anim/AnimatorSystem.h"
#include "game/merge/MergeSlot.h"
#include "game/scene/ScreenParts.h"
#include "game/ui/EarningsHeader.h"
#include "game/ui/UIController.h"
#include "platform/core/Application.h"
#include "platform/input/Input.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/tween/TweenRunner.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tests/game/arena/MatchFixture.h"

namespace Quillon {

// The merge board as the screen builds it, on a 1080 × 1920 canvas with the currency
// header and an event system, over the game state; a finger presses, drags and lifts
// through the event system as a player's would, and the board's sounds and analytics
// events are recorded.
class MergeBoardFixture : public MatchFixture {
 protected:
  using Analytic = std::tuple<AnalyticsType, std::string, std::string, int>;

  // The order counts: the screen has its size before the canvas exists, the tween and animator
  // systems are in the loop before objects that may use them, and the formation is saved before
  // the board is built from it. A test may call this again once it has reset the engine.
  void BuildBoard(const std::vector<int>& formation) {
    platform::Screen::SetSize(1080, 1920);
    platform::TweenRunner::Install(Loop());
    platform::AnimatorSystem::Install(Loop());
    game = &Create();
    game->setFormation(formation);
    game->SaveFormation();
    // Listening starts after the formation is saved, so events from the setup above stay out of
    // the counts. A second BuildBoard in the same test adds to the same vectors, since nothing
    // here clears them.
    EventManager::soundEvent.Add([this](SoundEventType type) { sounds.push_back(type); });
    EventManager::analyticsEvent.Add([this](AnalyticsType type, const std::string& action, const std::string& label,
                                            int value) { analytics.emplace_back(type, action, label, value); });
    auto& scene = Loop().scene();
    // The screens' shared animations, to see which of them the board plays.
    platform::GameObject& shared = scene.CreateObject("Animations");
    AnimationController& animations = shared.AddComponent<AnimationController>();
    // Each player is named "Shared" plus its clip, such as SharedPurchaseBtn, and
    // SharedAnimationPlaying finds it by that name. Automatic play is off, so a clip that plays
    // was started by a call.
    for (const char* clip : {"PurchaseBtn", "EarningsGold", "EarningsGemsAvailable", "EarningsGemsUnavailable"}) {
      auto& player = scene.CreateObject(std::string("Shared") + clip, &shared.transform()).AddComponent<platform::Animation>();
      player.AddClip(platform::AnimationClip(clip, 0.5f, true));
      player.setPlayAutomatically(false);
      animations.animations.push_back(&player);
    }
    events = &scene.CreateObject("EventSystem").AddComponent<platform::EventSystem>();
    platform::GameObject& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<platform::Canvas>();
    header = BuildEarningsHeader(canvas.transform());
    // The board reads the controller's references only while it is built.
    platform::GameObject& controllerObject = scene.CreateObject("Controller");
    // Switched off before the component is added, so here the controller holds references and is
    // not an active part of the scene.
    controllerObject.SetActive(false);
    controller = &controllerObject.AddComponent<UIController>();
    board = &ScreenParts::BuildMergeBoard(canvas.transform(), *controller, header);
    Loop().RunFrames(1);
  }

  // Also runs after a test that has already reset the engine itself; a second reset changes
  // nothing.
  void TearDown() override { engine.reset(); }

  void Show() {
    board->gameObject().SetActive(true);
    Loop().RunFrames(1);
  }

  // Reads the list of all slot widgets, not activeSlots, so it also returns hidden ones. The index
  // is not checked and must lie within that list.
  MergeSlot& Slot(int index) { return *board->slots[static_cast<std::size_t>(index)]; }

  // Corners 0 and 2 lie opposite each other, so half their sum is the middle: (100, 200) and (400,
  // 560) give (250, 380).
  static glm::vec2 Centre(const platform::RectTransform& rect) {
    glm::vec2 corners[4];
    rect.GetScreenCorners(corners);
    return (corners[0] + corners[2]) * 0.5f;
  }
  glm::vec2 Centre(int slot) { return Centre(Slot(slot).rect()); }

  // A finger presses at `from`, slides to `to` over a few frames and lifts there.
  void Drag(glm::vec2 from, glm::vec2 to, int finger = 0) {
    events->Process({finger, platform::PointerPhase::Began, from});
    constexpr int kSteps = 4;
    for (int i = 1; i <= kSteps; ++i) {
      // The cast keeps the division from being an integer one: the steps lie at 0.25, 0.5, 0.75
      // and 1 of the way, so the finger is already on the target when it lifts.
      events->Process({finger, platform::PointerPhase::Moved, from + (to - from) * (static_cast<float>(i) / kSteps)});
      Loop().RunFrames(1);
    }
    events->Process({finger, platform::PointerPhase::Ended, to});
    Loop().RunFrames(1);
  }
  void Drag(int from, int to) { Drag(Centre(from), Centre(to)); }

  // A tap on the named control, through the raycast; false when it is not hit.
  bool Tap(const std::string& name) {
    const bool hit = events->Tap(name);
    Loop().RunFrames(1);
    return hit;
  }

  // An empty slot gives 0 and a locked one -1, so the result compares directly with a formation.
  std::vector<int> ShownLevels() const {
    std::vector<int> levels;
    for (const MergeSlot* slot : board->activeSlots) levels.push_back(slot->level());
    return levels;
  }

  // A null pointer counts as not shown, and so does an active object under an inactive parent.
  static bool Shown(const platform::Component* component) {
    return component && component->gameObject().activeInHierarchy();
  }
  static bool Shown(const platform::GameObject* object) { return object && object->activeInHierarchy(); }

  int CountSounds(SoundEventType type) const {
    return static_cast<int>(std::count(sounds.begin(), sounds.end(), type));
  }
  // Type and action must match exactly; label and value are ignored.
  int CountAnalytics(AnalyticsType type, const std::string& action) const {
    return static_cast<int>(std::count_if(analytics.begin(), analytics.end(), [&](const Analytic& each) {
      return std::get<0>(each) == type && std::get<1>(each) == action;
    }));
  }

  // False also when no player has that name, so a misspelt clip looks the same as one that is not
  // playing.
  static bool SharedAnimationPlaying(const char* clip) {
    const platform::GameObject* player = platform::GameObject::Find(std::string("Shared") + clip);
    const auto* animation = player ? player->GetComponent<platform::Animation>() : nullptr;
    return animation && animation->IsPlaying(clip);
  }

  // These stay set when the engine is reset, so they must not be used again until the next
  // BuildBoard has replaced them.
  Gamification* game = nullptr;
  platform::EventSystem* events = nullptr;
  UIController* controller = nullptr;
  MergeManager* board = nullptr;
  EarningsHeader header;
  std::vector<SoundEventType> sounds;
  std::vector<Analytic> analytics;
};

}  // namespace Quillon
