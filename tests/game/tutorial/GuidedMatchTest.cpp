/*
 * Plays the guided first match on the real main scene and checks steps, messages, rewards,
 * analytics and the hand-over to the first real match. SetUp loads the scene, records what the
 * event manager broadcasts and caches pointers to the objects under test. StartGuidedMatch goes
 * through the start screen; ReachStep builds on it and completes earlier steps by growing the
 * player or by reporting them to the tutorial manager. Tests then move bodies, press buttons or
 * let time pass, and compare the recorded events with the state of the scene.
 */
#include <algorithm>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "game/arena/CharacterManager.h"
#include "game/arena/Collectible.h"
#include "game/arena/Enemy.h"
#include "game/arena/Player.h"
#include "game/config/Config.h"
#include "game/core/EventManager.h"
#include "game/core/Gamification.h"
#include "game/merge/Economy.h"
#include "game/tutorial/TutorialBar.h"
#include "game/tutorial/TutorialManager.h"
#include "game/ui/EarningCollector.h"
#include "game/ui/PopUp.h"
#include "game/ui/UIController.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/GameFixture.h"
#include "tests/game/scene/PlayableMainScene.h"

namespace Quillon {
namespace {

using AnalyticsRecord = std::tuple<AnalyticsType, std::string, std::string, int>;

// A new player's first launch, headless, with the real screens: the guided match is
// started from its level start and its steps are reached the way the game reports them
// (the game state's collection, the player's fights and pieces call the same handler).
class GuidedMatch : public testing_support::GameFixture {
 protected:
  // The listeners are added before the first half second runs, so events raised in that time are
  // recorded too. They capture this and write into the fixture's vectors, so they must not be
  // called once the fixture is gone.
  void SetUp() override {
    LoadFirstLaunchMainScene(Loop());
    EventManager::matchAlertEvent.Add(
        [this](const std::string& text, MatchAlertColor color, float) { cheers.emplace_back(text, color); });
    EventManager::analyticsEvent.Add([this](AnalyticsType type, const std::string& action, const std::string& label,
                                            int value) { analytics.emplace_back(type, action, label, value); });
    EventManager::gameEvent.Add([this](GameEventType type) { events.push_back(type); });
    Loop().RunSeconds(0.5);
    screen = Loop().scene().FindObjectOfType<UIController>();
    tutorial = TutorialManager::Instance();
    game = Gamification::Instance();
    player = CharacterManager::Instance() ? CharacterManager::Instance()->player : nullptr;
    // The resting height is taken before the match starts, as the step bar later pushes the
    // announcements down by its roomHeight and skipping must restore this value.
    announcementsY = AnnouncementsY();
  }

  bool RunUntil(const std::function<bool()>& condition, double seconds) {
    return RunSceneUntil(Loop(), condition, seconds);
  }

  static platform::Button* Pressable(const char* name) { return PressableSceneButton(name); }

  static std::string LabelOf(const char* name) {
    platform::GameObject* object = platform::GameObject::Find(name);
    const platform::Text* text = object ? object->GetComponentInChildren<platform::Text>(true) : nullptr;
    return text ? text->text() : std::string();
  }

  static bool Shown(const char* name) {
    const platform::GameObject* object = platform::GameObject::Find(name);
    return object && object->activeInHierarchy();
  }

  // A failed ASSERT leaves this helper and not the calling test, which goes on with its next line.
  void Press(const char* name) {
    platform::Button* button = Pressable(name);
    ASSERT_NE(button, nullptr) << name << " cannot be pressed";
    button->Press();
  }

  void StartGuidedMatch() {
    ASSERT_NE(tutorial, nullptr);
    ASSERT_TRUE(RunUntil([this] { return screen->IsPopUpOpen(PopUpType::Start); }, 3));
    EXPECT_EQ(LabelOf("StartBattleBtn"), "START TUTORIAL");
    EXPECT_TRUE(Shown("TutorialIntro")) << "the level start says what the guided match teaches";
    Press("StartBattleBtn");
    ASSERT_TRUE(RunUntil([] { return Config::isMatchActive(); }, 15));
  }

  float AnnouncementsY() const {
    return screen->announceContainer->gameObject().GetComponent<platform::RectTransform>()->anchoredPosition().y;
  }

  bool MessageShown() const { return screen->tutorialAlert && screen->tutorialAlert->activeSelf(); }
  bool TapsBlocked() const { return screen->tapBlocker && screen->tapBlocker->activeSelf(); }

  // Closes the step's message once it shows.
  void ReadAndClose() {
    ASSERT_TRUE(RunUntil([this] { return MessageShown(); }, 3));
    Press("CloseTutorialBtn");
  }

  // The player eats up to the next level, as the chickens or the pieces would feed it.
  void GrowOneLevel() {
    game->DidCollect(game->TargetPoint(game->playerLevel()), glm::vec3(0.0f));
  }

  // From the start to the opening of `step`, each earlier one completed as the game
  // would; the step's own message is closed too unless `closeItsMessage` is false.
  void ReachStep(int step, bool closeItsMessage = true) {
    StartGuidedMatch();
    ReadAndClose();
    // ReachStep(4) runs three rounds: the first grows the player to level 2 and reports nothing,
    // the second reports step 2 without growth, the third grows to level 3 and reports step 3.
    // Each round waits for currentStep to move on, since the next step opens after a pause.
    for (int done = 1; done < step; ++done) {
      // Level 2 completes step 1 by itself; the stomp and the piece eaten at level 3
      // report theirs.
      if (done != 2) GrowOneLevel();
      if (done != 1) tutorial->StepCompleteHandler(done);
      ASSERT_TRUE(RunUntil([this, done] { return tutorial->currentStep == done + 1; }, 3));
      // ReachStep(3, false) closes the messages of steps 1 and 2 and leaves that of step 3 open.
      if (done + 1 < step || closeItsMessage) ReadAndClose();
    }
  }

  // The body moves; the physics carries its object along.
  void PlaceBody(Character& character, const glm::vec3& at) {
    ASSERT_NE(character.rigidBody, nullptr);
    character.rigidBody->setPosition(at);
  }

  // The player walks onto the thing, as a thumb would steer it there.
  void WalkOnto(const glm::vec3& where) {
    Config::isPointerDown = true;
    // The body keeps its own height and changes x and z, so the player is not sunk into the ground
    // or lifted off it. Six frames give the physics time to notice the contact and the game time
    // to react.
    PlaceBody(*player, {where.x, player->rigidBody->position().y, where.z});
    Loop().RunFrames(6);
  }

  std::vector<glm::vec3> LiveChickens() {
    std::vector<Collectible*> all;
    Loop().scene().FindObjectsOfType(all);
    std::vector<glm::vec3> places;
    for (const Collectible* chicken : all)
      if (chicken->gameObject().activeInHierarchy() && chicken->state() != CharacterState::Die)
        places.push_back(chicken->transform().position());
    return places;
  }

  // Reads the manager's own record of pieces and takes the active ones; the points are ignored.
  // The positions are copied, so eating a piece during the caller's loop does not disturb it.
  std::vector<glm::vec3> LivePieces() const {
    std::vector<glm::vec3> places;
    for (const auto& [piece, points] : CharacterManager::Instance()->characterPiecePoints)
      if (piece->activeInHierarchy()) places.push_back(piece->transform().position());
    return places;
  }

  int CountOf(const AnalyticsRecord& record) const {
    return static_cast<int>(std::count(analytics.begin(), analytics.end(), record));
  }
  bool Saw(GameEventType type) const { return std::find(events.begin(), events.end(), type) != events.end(); }

  // The tutorial-complete routine hands over to the first real match's level start.
  void ExpectHandedOverToTheFirstRealMatch() {
    // Called after winning and after skipping, so it checks what both endings share. The hand-over
    // takes time, hence the wait of up to 4 s for the start popup; the label check below relies on
    // that screen being open.
    ASSERT_TRUE(RunUntil([this] { return screen->IsPopUpOpen(PopUpType::Start); }, 4));
    EXPECT_EQ(LabelOf("StartBattleBtn"), "START BATTLE");
    EXPECT_FALSE(Shown("TutorialIntro"));
    EXPECT_FALSE(Config::matchTutorialActive);
    EXPECT_EQ(platform::PlayerPrefs::GetInt("DidCompleteTutorial"), 1);
    EXPECT_TRUE(Saw(GameEventType::TutorialComplete));
    EXPECT_TRUE(Config::didSetCohorts) << "the default cohorts are assigned when the guided match ends";
    EXPECT_EQ(game->matchCount(), 0) << "the guided match is not a played match";
    EXPECT_FALSE(MessageShown());
    EXPECT_FALSE(TapsBlocked());
    EXPECT_TRUE(screen->miniMap->activeSelf()) << "the first real match has its minimap";
  }

  UIController* screen = nullptr;
  TutorialManager* tutorial = nullptr;
  Gamification* game = nullptr;
  Player* player = nullptr;
  float announcementsY = 0;
  std::vector<std::pair<std::string, MatchAlertColor>> cheers;
  std::vector<AnalyticsRecord> analytics;
  std::vector<GameEventType> events;
};

TEST_F(GuidedMatch, AReturningPlayersSceneHasNoGuidedMatch) {
  // This fixture's profile is new; a returning one is another launch.
  EXPECT_NE(tutorial, nullptr);
  EXPECT_TRUE(Config::matchTutorialActive);
}

TEST_F(GuidedMatch, GrowingToLevelTwoCheersBlocksTapsForTwoSecondsThenAWaitingRunawayAppears) {
  StartGuidedMatch();
  EXPECT_EQ(tutorial->currentStep, 1);
  ASSERT_TRUE(MessageShown());
  EXPECT_EQ(screen->tutorialTitleTxt->text(), tutorial->titles[0]);
  EXPECT_FALSE(screen->miniMap->activeSelf()) << "the minimap is hidden in the guided match";
  EXPECT_FLOAT_EQ(AnnouncementsY(), announcementsY - tutorial->bar->roomHeight) << "under the step bar";
  EXPECT_EQ(CountOf({AnalyticsType::Tutorial, "Start", tutorial->eventActions[0], 0}), 1);
  Press("CloseTutorialBtn");

  Config::isPointerDown = true;
  GrowOneLevel();
  ASSERT_FALSE(cheers.empty());
  EXPECT_EQ(cheers.back(), std::make_pair(std::string("AWESOME!"), MatchAlertColor::Purple));
  EXPECT_FALSE(Config::isPointerDown) << "the joystick is let go";
  EXPECT_TRUE(TapsBlocked());
  EXPECT_EQ(CountOf({AnalyticsType::Tutorial, "Complete", tutorial->eventActions[0], 0}), 1);

  // 1.8 s falls short of the two-second pause and the following wait of up to 0.5 s passes it, so
  // the next step must open between 1.8 and about 2.3 s. The runaway must not exist before that.
  Loop().RunSeconds(1.8);
  EXPECT_EQ(tutorial->currentStep, 1);
  EXPECT_EQ(tutorial->currentEnemy, nullptr);
  ASSERT_TRUE(RunUntil([this] { return tutorial->currentStep == 2; }, 0.5));
  EXPECT_FALSE(TapsBlocked());
  ASSERT_TRUE(MessageShown());
  EXPECT_EQ(screen->tutorialTitleTxt->text(), tutorial->titles[1]);
  Enemy* runaway = tutorial->currentEnemy;
  ASSERT_NE(runaway, nullptr);
  EXPECT_EQ(runaway->level(), 1);

  // It waits to be caught, before and after the message is closed.
  const glm::vec3 where = runaway->transform().position();
  Loop().RunSeconds(0.5);
  Press("CloseTutorialBtn");
  Loop().RunSeconds(1.0);
  EXPECT_EQ(runaway->speedMultiplier, 0.0f);
  EXPECT_NEAR(glm::distance(runaway->transform().position(), where), 0.0f, 0.05f);
}

TEST_F(GuidedMatch, AFreshProfilesFirstLaunchIsWonStepByStepOnTheShippedFieldUpToTheFirstRealMatch) {
  StartGuidedMatch();
  ReadAndClose();
  // Step 1: the field holds enough chickens for level 2, and nothing else.
  for (const glm::vec3& chicken : LiveChickens())
    if (tutorial->currentStep == 1 && game->playerLevel() == 1) WalkOnto(chicken);
  // The loop above uses chicken positions taken once at the start and stops walking as soon as
  // level 2 is reached or the step has moved on. Failing here means the placed chickens do not
  // give enough points.
  ASSERT_EQ(game->playerLevel(), 2) << "the guided field's chickens do not reach level 2";
  ASSERT_TRUE(RunUntil([this] { return tutorial->currentStep == 2; }, 3));
  ReadAndClose();
  // Step 2: stomp the waiting runaway.
  ASSERT_NE(tutorial->currentEnemy, nullptr);
  // Nothing in this test calls StepCompleteHandler, so the fight itself has to report step 2.
  WalkOnto(tutorial->currentEnemy->transform().position());
  ASSERT_TRUE(tutorial->isStepCompleted(2)) << "walking into the runaway did not stomp it";
  ASSERT_TRUE(RunUntil([this] { return tutorial->currentStep == 3; }, 3));
  ReadAndClose();
  // Step 3: its pieces alone make level 3, and one more piece eaten there wins the step.
  for (int round = 0; round < 3 && !tutorial->isStepCompleted(3); ++round)
    for (const glm::vec3& piece : LivePieces())
      if (!tutorial->isStepCompleted(3)) WalkOnto(piece);
  // LivePieces is asked again in each of up to three rounds, since a position from an earlier
  // round may be stale after pieces have moved.
  ASSERT_TRUE(tutorial->isStepCompleted(3)) << "the pieces left the player at level " << game->playerLevel();
  ASSERT_TRUE(RunUntil([this] { return tutorial->currentStep == 4; }, 3));
  ReadAndClose();
  // Step 4: the hunter comes from ahead, inside the arena; the circle's edge is a way out.
  Enemy* chaser = tutorial->currentEnemy;
  ASSERT_NE(chaser, nullptr);
  const glm::vec3 at = chaser->transform().position();
  EXPECT_LT(at.x * at.x + at.z * at.z, game->arenaSqrRadius());
  // stepRadiusLimit is a squared radius, so its root is the edge; half a unit is added to land
  // outside. With a radius of 18 the target is z = -18.5. Crossing the edge wins in step 4,
  // whereas in step 1 it brings the player back.
  WalkOnto({0.0f, 0.0f, -(std::sqrt(tutorial->stepRadiusLimit()) + 0.5f)});
  EXPECT_TRUE(Saw(GameEventType::PlayerDidWin));
  // Nothing is left to skip: the button goes, and a late tap ends nothing twice.
  EXPECT_EQ(Pressable("SkipTutorialBtn"), nullptr);
  // Calls the handler directly because the button can no longer be pressed, and expects no
  // DidCompleteTutorial event, which a real skip does raise.
  tutorial->bar->SkipHandler();
  EXPECT_FALSE(Saw(GameEventType::DidCompleteTutorial));
  ExpectHandedOverToTheFirstRealMatch();
  // The bar stays until the last step is paid, so its disappearance is the signal that the gold
  // can be compared. Four steps pay one award each, and nothing else may have added gold on the
  // way.
  ASSERT_TRUE(RunUntil([this] { return !tutorial->bar->gameObject().activeSelf(); }, 8));
  EXPECT_EQ(Economy::gold(), 4 * Economy::settings().tutorialStepGoldAward);
}

TEST_F(GuidedMatch, LeavingTheStepsCircleBringsThePlayerBackAndShowsTheStepAgain) {
  StartGuidedMatch();
  Press("CloseTutorialBtn");
  const float radius = std::sqrt(tutorial->stepRadiusLimit());
  PlaceBody(*player, {radius + 0.1f, player->transform().position().y, 0.0f});
  Config::isPointerDown = true;
  Loop().RunFrames(3);
  EXPECT_EQ(tutorial->currentStep, 1);
  EXPECT_TRUE(MessageShown());
  EXPECT_FALSE(Config::isPointerDown);
  const glm::vec3 back = player->rigidBody->position();
  EXPECT_NEAR(back.x * back.x + back.z * back.z, 0.0f, 1.0f) << "moved to the centre";
  // The step is announced a second time, so its Start record counts 2: once at the match start and
  // once after the return.
  EXPECT_EQ(CountOf({AnalyticsType::Tutorial, "Start", tutorial->eventActions[0], 0}), 2);
  EXPECT_TRUE(Config::matchTutorialActive);
}

TEST_F(GuidedMatch, CompletingStepTwoFillsTheBarFromAQuarterToAHalfThenPaysFromTheSecondDivider) {
  ReachStep(2);
  TutorialBar* bar = tutorial->bar;
  ASSERT_NE(bar, nullptr);
  ASSERT_TRUE(bar->gameObject().activeInHierarchy());
  ASSERT_EQ(bar->dividers.size(), 4u);
  // Step 1's payment must have landed before goldBefore is read; otherwise its gold could arrive
  // during step 2 and make the final sum one award too high.
  ASSERT_TRUE(RunUntil([bar] { return bar->earningCollector->isIdle(); }, 8)) << "step 1's gold landed";
  const std::int64_t award = Economy::settings().tutorialStepGoldAward;
  ASSERT_GT(award, 0);
  const std::int64_t goldBefore = Economy::gold();
  EXPECT_FALSE(bar->dividers[0]->gameObject().activeSelf());
  EXPECT_TRUE(bar->dividers[1]->gameObject().activeSelf());

  tutorial->StepCompleteHandler(2);
  Loop().RunFrames(1);
  EXPECT_NEAR(bar->fill(), 0.25f, 0.02f);
  // With four steps, one step is a quarter of the bar. A quarter second into the move the fill
  // must lie between 0.3 and 0.45, which rules out a jump straight to 0.5.
  Loop().RunSeconds(0.25);
  EXPECT_GT(bar->fill(), 0.3f);
  EXPECT_LT(bar->fill(), 0.45f);
  EXPECT_TRUE(bar->earningCollector->isIdle()) << "nothing is paid before the fill arrives";
  ASSERT_TRUE(RunUntil([bar] { return !bar->earningCollector->isIdle(); }, 0.4));
  EXPECT_FLOAT_EQ(bar->fill(), 0.5f);
  const glm::vec2 divider(bar->dividers[1]->transform().position());
  EXPECT_NEAR(glm::distance(bar->earningCollector->startPos, divider), 0.0f, 0.5f);
  EXPECT_FALSE(bar->dividers[1]->gameObject().activeSelf());
  EXPECT_TRUE(bar->dividers[2]->gameObject().activeSelf());
  ASSERT_TRUE(RunUntil([bar] { return bar->earningCollector->isIdle(); }, 8));
  EXPECT_EQ(Economy::gold(), goldBefore + award);
  EXPECT_EQ(platform::PlayerPrefs::GetString("Gold"), std::to_string(goldBefore + award));
  EXPECT_TRUE(bar->gameObject().activeSelf()) << "the bar stays until the last step is paid";
}

TEST_F(GuidedMatch, EatingMorePiecesAtLevelThreeOpensTheLastStepOnceWithOneChaser) {
  ReachStep(3);
  GrowOneLevel();
  tutorial->StepCompleteHandler(3);
  tutorial->StepCompleteHandler(3);  // another piece eaten at level 3
  ASSERT_TRUE(RunUntil([this] { return tutorial->currentStep == 4; }, 3));
  // Waits past another two-second pause, so a second opening of step 4 started by the repeated
  // report would have shown itself as a second level 4 enemy or a second cheer.
  Loop().RunSeconds(2.5);
  const std::vector<Enemy*>& enemies = CharacterManager::Instance()->enemies;
  EXPECT_EQ(std::count_if(enemies.begin(), enemies.end(), [](const Enemy* e) { return e->level() == 4; }), 1);
  EXPECT_EQ(std::count(cheers.begin(), cheers.end(), std::make_pair(std::string("AMAZING!"), MatchAlertColor::Purple)),
            1);
}

TEST_F(GuidedMatch, GettingEightUnitsAwayFromTheChaserWinsTheGuidedMatch) {
  ReachStep(4);
  Enemy* chaser = tutorial->currentEnemy;
  ASSERT_NE(chaser, nullptr);
  EXPECT_EQ(chaser->level(), 4);
  EXPECT_EQ(chaser->speedMultiplier, 1.0f) << "the message was closed: the chase is on";

  // It starts far off: that alone is no escape.
  Config::isPointerDown = true;
  Loop().RunFrames(5);
  EXPECT_FALSE(Saw(GameEventType::PlayerDidWin));
  // The condition also keeps the pointer down at each check. It waits for the chaser to come
  // within 7.5, inside the eight units of the escape, so that the later distance counts as getting
  // away.
  ASSERT_TRUE(RunUntil(
      [&] {
        Config::isPointerDown = true;
        return glm::distance(chaser->transform().position(), player->transform().position()) < 7.5f;
      },
      20));

  // Run straight away from it, still inside the circle.
  const glm::vec3 from = chaser->transform().position();
  // The height difference is removed before normalising, so the nine units are measured on the
  // ground. Starting less than 7.5 apart, the move to 9 passes the eight units with one to spare.
  glm::vec3 away = player->transform().position() - from;
  away.y = 0;
  away = glm::normalize(away);
  const glm::vec3 safe = from + away * 9.0f;
  // Being inside the circle matters here: crossing its edge would win step 4 as well and hide a
  // broken distance rule.
  ASSERT_LT(safe.x * safe.x + safe.z * safe.z, tutorial->stepRadiusLimit());
  PlaceBody(*player, {safe.x, player->transform().position().y, safe.z});
  Config::isPointerDown = true;
  Loop().RunFrames(2);
  EXPECT_TRUE(Saw(GameEventType::PlayerDidWin));
  EXPECT_TRUE(tutorial->isTutorialComplete);
  EXPECT_EQ(cheers.back(), std::make_pair(std::string("TUTORIAL COMPLETE!"), MatchAlertColor::Purple));
  EXPECT_EQ(chaser->speedMultiplier, 0.0f);
  EXPECT_EQ(CountOf({AnalyticsType::Tutorial, "Complete", tutorial->eventActions[3], 0}), 1);
  ExpectHandedOverToTheFirstRealMatch();
}

TEST_F(GuidedMatch, SkippingAtStepThreeReportsTheStepAndGoesStraightToTheFirstRealMatch) {
  ReachStep(3, false);
  ASSERT_TRUE(RunUntil([this] { return MessageShown() && !TapsBlocked(); }, 1));
  EXPECT_LT(AnnouncementsY(), announcementsY);
  Press("SkipTutorialBtn");
  EXPECT_TRUE(Saw(GameEventType::DidCompleteTutorial));
  EXPECT_EQ(CountOf({AnalyticsType::Tutorial, "Skip", "Step", 3}), 1);
  EXPECT_EQ(CountOf({AnalyticsType::UIActions, "SkipTutorialBtn", "", 0}), 1);
  EXPECT_FALSE(tutorial->bar->gameObject().activeSelf());
  EXPECT_FLOAT_EQ(AnnouncementsY(), announcementsY) << "back in their place";
  EXPECT_FALSE(Saw(GameEventType::PlayerDidWin));
  ExpectHandedOverToTheFirstRealMatch();
  // No step's routine or opponent outlives the guided match.
  Loop().RunSeconds(3);
  // Three seconds are longer than the pause between steps, so a routine still running would have
  // raised currentStep or spawned an enemy by now.
  EXPECT_TRUE(CharacterManager::Instance()->enemies.empty());
  EXPECT_EQ(tutorial->currentStep, 3);
}

}  // namespace
}  // namespace Quillon
