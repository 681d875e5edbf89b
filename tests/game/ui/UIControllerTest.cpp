/*
 * Puts the screen controller through its work around a match: canvas scaling, the pop-up registry,
 * partial redraws, button dispatch, queued alerts, the end pop-up's delay and the opponents' power
 * bars. The fixture builds the arena and pop-ups first; a test then adds what it needs and calls
 * Make, which wires the controller while the canvas is inactive and wakes it by activating the
 * canvas. Input arrives through bus events or direct handler calls, and results are read from the
 * widgets, the recorded sounds and actions, and the counted game events.
 */
#include <algorithm>
#include "game/ui/UIController.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/ui/PopUp.h"
#include "game/ui/PowerBar.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Pictures.h"
#include "platform/ui/Text.h"
#include "tests/game/arena/MatchFixture.h"

namespace Quillon {
namespace {

// A screen controller over the arena fixture, with every widget it drives as a plain
// object of its own, the pop-ups it registers, and the sounds and analytics it raises.
class ScreenController : public ArenaFixture {
 protected:
  void SetUp() override {
    BuildArena();
    EventManager::soundEvent.Add([this](SoundEventType type) { sounds.push_back(type); });
    // Keeps the action names of UI analytics in the order raised; other types, labels and numbers
    // are dropped.
    EventManager::analyticsEvent.Add([this](AnalyticsType type, const std::string& action, const std::string&, int) {
      if (type == AnalyticsType::UIActions) uiActions.push_back(action);
    });
    auto& scene = Loop().scene();
    canvas = &scene.CreateObject("Canvas");
    canvas->AddComponent<platform::Canvas>();
    popUps = &scene.CreateObject("PopUps", &canvas->transform());
    // Created after the regular container and kept apart from it, so the registry test can place
    // the same type in both.
    overlays = &scene.CreateObject("OverlayPopUps", &canvas->transform());
    settings = &AddPopUp(*popUps, PopUpType::Settings);
    end = &AddPopUp(*popUps, PopUpType::End);
    start = &AddPopUp(*popUps, PopUpType::Start);
  }

  PopUp& AddPopUp(platform::GameObject& container, PopUpType type) {
    platform::GameObject& object = Loop().scene().CreateObject("PopUp", &container.transform());
    // Inactive before the component is added, so a pop-up starts hidden and does not wake until
    // something opens it.
    object.SetActive(false);
    PopUp& popUp = object.AddComponent<PopUp>();
    popUp.type = type;
    return popUp;
  }

  // Parented to the canvas, so a widget made while Make has the canvas inactive stays asleep until
  // the canvas is activated, whatever `shown` says.
  platform::GameObject& Widget(const char* name, bool shown = false) {
    platform::GameObject& object = Loop().scene().CreateObject(name, &canvas->transform());
    object.SetActive(shown);
    return object;
  }
  platform::Text& Label(const char* name) { return Widget(name, true).AddComponent<platform::Text>(); }

  // Wires the controller the way the scene does, then lets it wake and start.
  UIController& Make() {
    // The scene sets the references before the controller wakes, as its builder does.
    canvas->SetActive(false);
    controller = &canvas->AddComponent<UIController>();
    controller->alertBox = &Widget("AlertBox");
    controller->alertBoxTxt = &Label("AlertTxt");
    // Starts shown, so that the close tap has something to hide.
    controller->tutorialAlert = &Widget("TutorialBox", true);
    controller->participantCountTxt = &Label("ParticipantCount");
    controller->leagueTxt = &Label("LeagueTxt");
    controller->leagueCountTxt = &Label("LeagueCount");
    controller->gameMenu = &Widget("GameMenu");
    controller->playerPowerBar = &Widget("PlayerPowerBar").AddComponent<PowerBar>();
    controller->powerBarContainer = &Widget("PowerBars", true).transform();
    // Bars are made on demand from this template; an object with nothing but a PowerBar is enough
    // to test pooling and strength.
    controller->powerBarTemplate = platform::Prefab("PowerBar", [](platform::GameObject& root) { root.AddComponent<PowerBar>(); });
    manager->uiController = controller;
    // Activating the canvas wakes the controller with its references set, and the frame after it
    // runs the start step. Pop-ups that a test wants registered are therefore added before Make is
    // called.
    canvas->SetActive(true);
    Loop().RunFrames(1);
    return *controller;
  }

  // A bare object with a name and no button component, since ButtonHandler picks its action by the
  // object's name.
  static platform::GameObject& Button(const char* name) {
    return platform::GameObject::Create(name);
  }

  platform::GameObject* canvas = nullptr;
  platform::GameObject* popUps = nullptr;
  platform::GameObject* overlays = nullptr;
  PopUp* settings = nullptr;
  PopUp* end = nullptr;
  PopUp* start = nullptr;
  UIController* controller = nullptr;
  std::vector<SoundEventType> sounds;
  std::vector<std::string> uiActions;
};

TEST_F(ScreenController, TheCanvasMatchesTheHeightOnlyOnScreensWiderThanAPortraitPhone) {
  struct Case {
    int width, height;
    // 0 follows the width, 1 the height.
    float match;
  };
  // 1080 / 1920 and 540 / 960 are both 0.5625 and still match the width; one pixel more, 1081 /
  // 1920 ≈ 0.563, switches to the height. A height of zero also gives 0.
  for (const Case c : {Case{1080, 1920, 0}, Case{540, 960, 0}, Case{1081, 1920, 1}, Case{1920, 1080, 1}, Case{600, 0, 0}})
    EXPECT_EQ(UIController::CanvasMatchFor(c.width, c.height), c.match) << c.width << "x" << c.height;
}

// Three pop-ups share the Start type: the fixture's own, a second in the same container and one
// among the overlays. The lookup returns the first regular one, while the card, which exists only
// as an overlay, is still found. A type that nobody registered gives null.
TEST_F(ScreenController, ThePopUpRegistryKeepsTheFirstOfEachTypeRegularOnesBeforeOverlays) {
  PopUp& secondStart = AddPopUp(*popUps, PopUpType::Start);
  PopUp& overlayStart = AddPopUp(*overlays, PopUpType::Start);
  PopUp& card = AddPopUp(*overlays, PopUpType::CharacterCard);
  Make();
  EXPECT_EQ(controller->popUp(PopUpType::Start), start);
  EXPECT_EQ(controller->popUp(PopUpType::CharacterCard), &card);
  EXPECT_EQ(controller->popUp(PopUpType::LeagueComplete), nullptr);

  // The same event opens with true and closes with false, and it reaches the registered pop-up
  // alone; the two duplicates must stay hidden.
  EventManager::Instance()->popUpEvent.Raise(PopUpType::Start, true);
  EXPECT_TRUE(start->gameObject().activeSelf());
  EXPECT_FALSE(secondStart.gameObject().activeSelf());
  EXPECT_FALSE(overlayStart.gameObject().activeSelf());
  EventManager::Instance()->popUpEvent.Raise(PopUpType::Start, false);
  EXPECT_FALSE(start->gameObject().activeSelf());
  controller->ShowPopUp(PopUpType::LeagueComplete);  // nothing registered: nothing happens
}

TEST_F(ScreenController, EachRefreshBitRedrawsItsOwnPartAndEveryCallSetsTheLeagueCaption) {
  Make();
  Opponent(1, 0, {20, 0.5f, 0});
  Opponent(1, 0, {-20, 0.5f, 0});
  // Read after both opponents have joined, so the expected text includes them.
  const std::string participants = std::to_string(game->activeParticipantCount());
  struct Case {
    UIRefreshType bits;
    bool participants, leagueCount;
  };
  for (const Case c : {Case{UIRefreshType::None, false, false}, Case{UIRefreshType::MatchLevel, false, false},
                       Case{UIRefreshType::ParticipantCount, true, false}, Case{UIRefreshType::Leagues, false, true},
                       Case{UIRefreshType::ParticipantCount | UIRefreshType::Leagues, true, true},
                       Case{UIRefreshType::All, true, true}}) {
    // The dash marks a label as untouched: if it is still there after the call, that part was not
    // redrawn. All three are reset for each case, so an earlier redraw cannot pass for a new one.
    controller->participantCountTxt->setText("-");
    controller->leagueCountTxt->setText("-");
    controller->leagueTxt->setText("-");
    controller->RefreshHandler(c.bits);
    const int bits = static_cast<int>(c.bits);
    EXPECT_EQ(controller->participantCountTxt->text(), c.participants ? participants : "-") << bits;
    EXPECT_EQ(controller->leagueCountTxt->text(), c.leagueCount ? std::to_string(game->league()) : "-") << bits;
    // Checked for None and MatchLevel too, where both count labels keep their dash: the caption
    // does not depend on the bits.
    EXPECT_EQ(controller->leagueTxt->text(), "LEAGUE " + std::to_string(game->league())) << bits;
  }
}

TEST_F(ScreenController, DuringAMatchOnlyTheTutorialBoxCanBeClosedAndOnlyThatTapIsFelt) {
  Make();
  StartMatch();
  // A refused tap must leave no trace at all: no pop-up, no sound and no analytics. The empty
  // lists also show that starting the match added nothing to them.
  controller->ButtonHandler(Button("SettingsBtn"));
  EXPECT_FALSE(settings->gameObject().activeSelf());
  EXPECT_TRUE(sounds.empty());
  EXPECT_TRUE(uiActions.empty());

  controller->ButtonHandler(Button("CloseTutorialBtn"));
  EXPECT_FALSE(controller->tutorialAlert->activeSelf());
  EXPECT_EQ(sounds, std::vector<SoundEventType>{SoundEventType::ButtonTap});
  EXPECT_EQ(uiActions, std::vector<std::string>{"CloseTutorialBtn"});
}

TEST_F(ScreenController, BetweenMatchesButtonsDispatchByNameWithTheirFeedbackAndOthersAreIgnored) {
  Make();
  // An unknown name gives no feedback either, so the tap sound belongs to buttons that the
  // controller recognises.
  controller->ButtonHandler(Button("SomethingElseBtn"));
  EXPECT_TRUE(sounds.empty());
  controller->ButtonHandler(Button("SettingsBtn"));
  EXPECT_TRUE(settings->gameObject().activeSelf());
  // The pop-up opens first and reports its opening; the tap's own feedback follows.
  EXPECT_EQ(uiActions, (std::vector<std::string>{"OpenPopUp", "SettingsBtn"}));
  // Searched for, not compared as a whole list, because opening the pop-up may add sounds of its
  // own.
  EXPECT_NE(std::find(sounds.begin(), sounds.end(), SoundEventType::ButtonTap), sounds.end());
}

TEST_F(ScreenController, AlertsSentTogetherAreShownOneAfterTheOtherForTwoSecondsEachNoneLost) {
  Make();
  EventManager* bus = EventManager::Instance();
  bus->SendAlertEvent("FIRST");
  bus->SendAlertEvent("SECOND");
  bus->SendAlertEvent("THIRD");
  // Reads as empty once the box is hidden, so a text left in the label does not count as an alert
  // on show.
  const auto shown = [this] { return controller->alertBox->activeSelf() ? controller->alertBoxTxt->text() : ""; };
  EXPECT_EQ(shown(), "FIRST");
  // The readings fall at 1.9, 2.1, 3.9, 4.2 and 6.3 seconds, on either side of the changes due at
  // 2, 4 and 6. All three alerts were sent at time zero, so the later two must have waited in a
  // queue.
  Loop().RunSeconds(1.9f);
  EXPECT_EQ(shown(), "FIRST");
  Loop().RunSeconds(0.2f);
  EXPECT_EQ(shown(), "SECOND");
  Loop().RunSeconds(1.8f);
  EXPECT_EQ(shown(), "SECOND");
  Loop().RunSeconds(0.3f);
  EXPECT_EQ(shown(), "THIRD");
  Loop().RunSeconds(2.1f);
  EXPECT_EQ(shown(), "");
}

TEST_F(ScreenController, TheEndPopUpOpensAfterTwoSecondsForAnEliminationAndThreeForTheDeathMatch) {
  struct Case {
    GameEventType ending;
    float delay;
  };
  Make();
  for (const Case c : {Case{GameEventType::PlayerDidGetEliminated, 2}, Case{GameEventType::PlayerDidWin, 2},
                       Case{GameEventType::DeathMatchOver, 3}}) {
    // Hidden again for each case, because the previous ending left it open. Clean-ups are compared
    // with the count taken here for the same reason: it keeps growing over the three cases.
    end->gameObject().SetActive(false);
    const int cleanUps = Count(GameEventType::CleanUpMatch);
    controller->GameEventHandler(c.ending);
    // The player's bar goes at once, without waiting for the pop-up's delay.
    EXPECT_FALSE(controller->playerPowerBar->gameObject().activeSelf());
    // Looks 0.1 seconds before the delay is up and 0.1 seconds after it: 1.9 and 2.1 for an
    // elimination or a win, 2.9 and 3.1 for the death match. Menu, pop-up and clean-up must all
    // have come by the second look, the clean-up exactly once.
    Loop().RunSeconds(c.delay - 0.1f);
    EXPECT_FALSE(end->gameObject().activeSelf()) << static_cast<int>(c.ending);
    EXPECT_EQ(Count(GameEventType::CleanUpMatch), cleanUps);
    Loop().RunSeconds(0.2f);
    EXPECT_TRUE(end->gameObject().activeSelf()) << static_cast<int>(c.ending);
    EXPECT_TRUE(controller->gameMenu->activeSelf());
    EXPECT_EQ(Count(GameEventType::CleanUpMatch), cleanUps + 1);
  }
}

TEST_F(ScreenController, OpponentsBarsArePooledWhenTheyLeaveAndReusedByTheNextToEnter) {
  Make();
  // The player's level 3 is the yardstick: the level 1 opponent's bar reads 0 (weaker) and the
  // level 6 opponent's reads 2 (stronger), with 1 as the neutral value between them.
  SetPlayer(3);
  StartMatch();
  Enemy& weak = Opponent(1, 0, {20, 0.5f, 0});
  Enemy& strong = Opponent(6, 0, {-20, 0.5f, 0});
  PowerBar* weakBar = controller->powerBarOf(weak);
  ASSERT_NE(weakBar, nullptr);
  ASSERT_NE(controller->powerBarOf(strong), nullptr);
  EXPECT_NE(weakBar, controller->powerBarOf(strong));
  EXPECT_EQ(controller->powerBarContainer->childCount(), 2);
  controller->CreatePowerBar(weak);  // one bar per opponent
  EXPECT_EQ(controller->powerBarContainer->childCount(), 2);

  // Strength is worked out during the frame, so the levels are read after one has run.
  Loop().RunFrames(1);
  EXPECT_EQ(weakBar->powerLevel(), 0);
  EXPECT_EQ(controller->powerBarOf(strong)->powerLevel(), 2);

  // Leaving hides the bar and breaks its link to the opponent, but the object stays under the
  // container. That is why the child count is still 2 after the next opponent enters.
  manager->RemoveEnemy(&weak);
  EXPECT_FALSE(weakBar->gameObject().activeSelf());
  EXPECT_EQ(controller->powerBarOf(weak), nullptr);
  EXPECT_EQ(controller->participantCountTxt->text(), std::to_string(game->activeParticipantCount()));

  Enemy& next = Opponent(2, 0, {0, 0.5f, 20});
  EXPECT_EQ(controller->powerBarOf(next), weakBar);
  EXPECT_TRUE(weakBar->gameObject().activeSelf());
  // The bar held 0 when its first owner left, so reading 1 here shows that reuse resets it.
  EXPECT_EQ(weakBar->powerLevel(), 1);  // neutral until the frame's placement
  EXPECT_EQ(controller->powerBarContainer->childCount(), 2);
}

TEST_F(ScreenController, WithoutPicturesTheBarsStillFollowTheOpponentsStrength) {
  Make();
  SetPlayer(3);
  StartMatch();
  platform::Pictures::SetDrawn(false);  // a run without a screen places no bar, but each still tells the truth
  Enemy& weak = Opponent(1, 0, {20, 0.5f, 0});
  Enemy& strong = Opponent(6, 0, {-20, 0.5f, 0});
  Loop().RunFrames(1);
  EXPECT_EQ(controller->powerBarOf(weak)->powerLevel(), 0);
  EXPECT_EQ(controller->powerBarOf(strong)->powerLevel(), 2);
  // The level changes on an opponent that already has a bar; the next frame must move that bar
  // from 0 to 2, since 7 is above the player's 3.
  weak.setLevel(7);
  Loop().RunFrames(1);
  EXPECT_EQ(controller->powerBarOf(weak)->powerLevel(), 2);
}

}  // namespace
}  // namespace Quillon
