/*
 * Sends pointer events into small canvas scenes and checks which object they reach and how
 * buttons, toggles and scroll views respond. The screen is 1080 by 1920 with y growing upwards,
 * and `Box` offsets count from the parent's centre, so an offset of (0, 200) on the canvas is the
 * screen point (540, 1160). `Tap`, `TapAt` and `Process` act at once, while tints, scale and
 * scrolling inertia need frames from the engine. `ButtonScreen` and `ListScreen` build the shared
 * layouts and record clicks for the tests to compare.
 */
#include <functional>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/ui/Button.h"
#include "platform/ui/ScrollRect.h"
#include "tests/platform/ui/UiTestScene.h"

namespace platform {
namespace {

using testing::ElementsAre;
using ui_test::UiScene;

// Keeps the order `RaycastAll` reports, topmost first, so the tests can compare stacking by name.
std::vector<std::string> NamesUnder(const EventSystem& events, glm::vec2 screen) {
  std::vector<RaycastResult> hits;
  events.RaycastAll(screen, hits);
  std::vector<std::string> names;
  for (const RaycastResult& h : hits) names.push_back(h.gameObject->name());
  return names;
}

// A screen of buttons dispatched by name through one handler, as the game's are.
struct ButtonScreen : UiScene {
  ButtonScreen() {
    auto add = [&](const char* name, glm::vec2 pos, Transform* parent = nullptr) {
      RectTransform& r = Box(name, pos, {200, 100}, parent);
      r.gameObject().AddComponent<Button>();
      return &r;
    };
    // Both buttons hang under the panel, so a canvas group added to it governs them together.
    panel = &Box("Panel", {0, 0}, {800, 800});
    add("PlayBtn", {0, 200}, &panel->transform());
    settings = add("SettingsBtn", {0, -200}, &panel->transform());
    // The handler captures `this`, so the screen must stay where it was built for as long as taps
    // can arrive.
    BindButtons(canvas->gameObject(), [this](GameObject& sender) { taps.push_back(sender.name()); });
  }
  RectTransform* panel = nullptr;
  RectTransform* settings = nullptr;
  std::vector<std::string> taps;
};

TEST(Raycast, AnswersTopmostFirstAcrossSiblingsChildrenAndCanvases) {
  UiScene ui;
  RectTransform& back = ui.Box("Back", {0, 0}, {600, 600});
  ui.Box("Child", {0, 0}, {100, 100}, &back.transform());
  ui.Box("Front", {50, 0}, {200, 200});
  GameObject& overlay = ui.engine.scene().CreateObject("Overlay");
  overlay.AddComponent<Canvas>().setSortingOrder(5);
  ui.Add("Popup", &overlay.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 300});
  ui.Add("Hidden", &overlay.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 300})
      .gameObject()
      .SetActive(false);

  // The overlay's sorting order of 5 puts Popup above the other canvas. There, the later sibling
  // Front beats Back and its child, and Child beats its own parent. Hidden covers the same area as
  // Popup but is inactive and never reported.
  EXPECT_THAT(NamesUnder(*ui.events, {540, 960}), ElementsAre("Popup", "Front", "Child", "Back"));
  // x = 820 lies within Back, which reaches to 840, but beyond Popup and Front, which both end at
  // 690.
  EXPECT_THAT(NamesUnder(*ui.events, {540 + 280, 960}), ElementsAre("Back"));
  EXPECT_TRUE(NamesUnder(*ui.events, {10, 10}).empty());
}

TEST(Raycast, CanvasGroupsAndMasksDecideWhatAPointerCanReach) {
  UiScene ui;
  RectTransform& faded = ui.Box("Faded", {0, 0}, {400, 400});
  // The setting on the parent also covers FadedChild, so a pointer at the centre finds nothing.
  faded.gameObject().AddComponent<CanvasGroup>().setBlocksRaycasts(false);
  ui.Box("FadedChild", {0, 0}, {100, 100}, &faded.transform());
  RectTransform& view = ui.Box("View", {0, 600}, {300, 100});
  view.gameObject().AddComponent<Mask>();
  ui.Box("Row", {0, 100}, {300, 100}, &view.transform());  // scrolled out above the view

  EXPECT_TRUE(NamesUnder(*ui.events, {540, 960}).empty());
  // y = 1660 is the middle of Row, which spans 1610 to 1710, but View and its mask end at 1610.
  EXPECT_TRUE(NamesUnder(*ui.events, {540, 960 + 700}).empty()) << "clipped by the mask";
  EXPECT_THAT(NamesUnder(*ui.events, {540, 960 + 600}), ElementsAre("View"));
}

TEST(Buttons, TapsDispatchByNameOnlyWhenTheButtonCanBeReached) {
  ButtonScreen ui;
  EXPECT_TRUE(ui.events->Tap("PlayBtn"));
  // The point (540, 760) is the middle of SettingsBtn, so a tap by position and a tap by name lead
  // to the same handler.
  EXPECT_TRUE(ui.events->TapAt({540, 960 - 200}));
  EXPECT_THAT(ui.taps, ElementsAre("PlayBtn", "SettingsBtn"));

  ui.taps.clear();
  // Two ways of shutting a button are tried: its own flag here, and a group on its parent below.
  // Neither tap may reach the handler.
  ui.settings->GetComponent<Button>()->setInteractable(false);
  ui.events->Tap("SettingsBtn");
  ui.panel->gameObject().AddComponent<CanvasGroup>().setInteractable(false);
  ui.events->Tap("PlayBtn");
  EXPECT_TRUE(ui.taps.empty());

  // A blocker over the screen swallows taps.
  ui.panel->GetComponent<CanvasGroup>()->setInteractable(true);
  // Added last to the canvas and as large as the screen, so it lies above both buttons. Tapping by
  // name still goes through the raycast, which is why it fails although the button itself is
  // interactable again.
  ui.Box("TapBlocker", {0, 0}, {1080, 1920});
  EXPECT_FALSE(ui.events->Tap("PlayBtn"));
  EXPECT_TRUE(ui.taps.empty());
}

// Each step changes what the groups above the button say, and the next frame's tint shows it.
TEST(Buttons, TheTintFollowsEveryChangeOfTheCanvasGroupsAbove) {
  ButtonScreen ui;
  Button& play = *ui.panel->transform().Find("PlayBtn")->gameObject().GetComponent<Button>();
  ASSERT_NE(play.targetGraphic(), nullptr);
  // Filled in by the steps that add the groups and used by the steps after them, so the table
  // works only when run in its order.
  CanvasGroup* group = nullptr;
  CanvasGroup* own = nullptr;
  struct Step {
    const char* what;
    std::function<void()> change;
    bool disabled;
  };
  const Step steps[] = {
      {"nothing above", [] {}, false},
      {"a group that shuts input",
       [&] { (group = &ui.panel->gameObject().AddComponent<CanvasGroup>())->setInteractable(false); }, true},
      {"the group switched off", [&] { group->setEnabled(false); }, false},
      {"and on again", [&] { group->setEnabled(true); }, true},
      {"the button moved out from under it", [&] { play.transform().SetParent(&ui.canvas->transform()); }, false},
      {"and back", [&] { play.transform().SetParent(&ui.panel->transform()); }, true},
      {"a group of its own that ignores those above",
       [&] { (own = &play.gameObject().AddComponent<CanvasGroup>())->setIgnoreParentGroups(true); }, false},
      {"no longer ignoring them", [&] { own->setIgnoreParentGroups(false); }, true},
      {"the group above lets input through", [&] { group->setInteractable(true); }, false},
      {"the panel asleep meanwhile",
       [&] {
         // The group changes while the panel is inactive, so the button must notice on waking that
         // its state is out of date.
         ui.panel->gameObject().SetActive(false);
         group->setInteractable(false);
         ui.panel->gameObject().SetActive(true);
       },
       true},
  };
  for (const Step& step : steps) {
    // The steps build on each other: each starts from the state the one before left, so moving or
    // removing one changes what later ones should expect.
    step.change();
    ui.engine.RunFrames(1);
    EXPECT_EQ(play.targetGraphic()->tint() == play.disabledColor(), step.disabled) << step.what;
    EXPECT_EQ(play.IsInteractable(), !step.disabled) << step.what;
  }
}

TEST(Buttons, ReleasingOutsideOrAfterADragIsNoClick) {
  ButtonScreen ui;
  // Pointer 1 goes down on PlayBtn and comes up far outside it, which must not click. The single
  // recorded tap belongs to pointer 2, which moves about 5 pixels.
  ui.events->Process({1, PointerPhase::Began, {540, 1160}});
  ui.events->Process({1, PointerPhase::Ended, {100, 100}});
  ui.events->Process({2, PointerPhase::Began, {540, 1160}});
  ui.events->Process({2, PointerPhase::Ended, {545, 1162}});  // a wobble is still a tap
  EXPECT_THAT(ui.taps, ElementsAre("PlayBtn"));
}

TEST(Buttons, PressDipsTheScaleAndReleaseRestoresIt) {
  ButtonScreen ui;
  Button* play = GameObject::Find("PlayBtn")->GetComponent<Button>();
  ui.events->Process({1, PointerPhase::Began, {540, 1160}});
  // The pressed flag is set as the event is processed, while the scale moves over the following
  // frames.
  EXPECT_TRUE(play->isPressed());
  ui.engine.RunFrames(10);
  EXPECT_LT(play->transform().localScale().x, 0.95f);
  ui.events->Process({1, PointerPhase::Ended, {540, 1160}});
  ui.engine.RunFrames(30);
  EXPECT_FLOAT_EQ(play->transform().localScale().x, 1.0f);
}

TEST(Toggle, ClickFlipsAndReportsTheValue) {
  UiScene ui;
  RectTransform& box = ui.Box("SoundToggle", {0, 0}, {200, 100});
  Toggle& toggle = box.gameObject().AddComponent<Toggle>();
  RectTransform& knob = ui.Box("Knob", {0, 0}, {50, 50}, &box.transform());
  // The knob lies over the middle of the toggle, where the tap lands. Taking it out of raycasts
  // lets the tap hit the toggle's own box.
  knob.GetComponent<Image>()->setRaycastTarget(false);
  toggle.setGraphic(knob.GetComponent<Image>());
  std::vector<bool> values;
  toggle.onValueChanged().AddListener([&](bool on) { values.push_back(on); });
  // One frame lets the toggle apply its initial off state, which hides the knob.
  ui.engine.RunFrames(1);
  EXPECT_FALSE(knob.gameObject().activeSelf());
  ui.events->Tap("SoundToggle");
  EXPECT_TRUE(toggle.isOn());
  EXPECT_TRUE(knob.gameObject().activeSelf());
  ui.events->Tap("SoundToggle");
  EXPECT_THAT(values, ElementsAre(true, false));
}

struct ListScreen : UiScene {
  ListScreen() {
    view = &Box("View", {0, 0}, {600, 400});
    view->gameObject().AddComponent<Mask>();
    scroll = &view->gameObject().AddComponent<ScrollRect>();
    // Stretched across the view and pinned to its top edge, with a height of 1000. A view 400 high
    // leaves 600 to scroll, and the content's y runs from 0 at the top to 600 at the bottom.
    content = &Add("Content", &view->transform(), {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 1000});
    scroll->setContent(content);
    row = &Box("Row0Btn", {0, -50}, {600, 100}, &content->transform());
    row->gameObject().AddComponent<Button>().onClick().AddListener([this](GameObject&) { ++clicks; });
  }
  // Plays a whole drag with one frame after each move, so the scroll view sees the motion spread
  // over time and can derive a velocity. A drag of 150 pixels in 5 steps moves 30 a frame. No
  // frame follows the release, so callers see the state right after it.
  void Drag(glm::vec2 from, glm::vec2 to, int steps) {
    events->Process({7, PointerPhase::Began, from});
    for (int i = 1; i <= steps; ++i) {
      events->Process({7, PointerPhase::Moved, from + (to - from) * (static_cast<float>(i) / steps)});
      engine.RunFrames(1);
    }
    events->Process({7, PointerPhase::Ended, to});
  }
  RectTransform *view = nullptr, *content = nullptr, *row = nullptr;
  ScrollRect* scroll = nullptr;
  int clicks = 0;
};

TEST(ScrollView, DragScrollsWithoutClickingAndInertiaComesToRestInRange) {
  ListScreen ui;
  EXPECT_FLOAT_EQ(ui.scroll->scrollRange(), 600);
  ui.Drag({540, 1100}, {540, 1250}, 5);  // drag up by 150 pixels, starting on the row button
  EXPECT_EQ(ui.clicks, 0);
  EXPECT_NEAR(ui.content->anchoredPosition().y, 150, 1.0f);
  EXPECT_GT(ui.scroll->velocity(), 0);
  ui.engine.RunSeconds(3);
  // The list must coast on beyond the 150 it was dragged, and then stop completely within the
  // range.
  EXPECT_GT(ui.content->anchoredPosition().y, 150);
  EXPECT_LE(ui.content->anchoredPosition().y, 600);
  EXPECT_EQ(ui.scroll->velocity(), 0);
}

TEST(ScrollView, OverscrollSpringsBackAndClampedStopsAtTheEnds) {
  ListScreen ui;
  ui.Drag({540, 1100}, {540, 800}, 6);  // pull down past the top
  // The default movement lets the content go past its end, so y drops below 0 until the spring
  // brings it back.
  EXPECT_LT(ui.content->anchoredPosition().y, 0);
  ui.engine.RunSeconds(1);
  EXPECT_NEAR(ui.content->anchoredPosition().y, 0, 0.5f);

  ui.scroll->setMovementType(MovementType::Clamped);
  ui.Drag({540, 800}, {540, 1700}, 6);
  // The drag of 900 pixels is longer than the 600 available, and a clamped list stops exactly at
  // the end. A normalized position of 0 means the bottom.
  EXPECT_FLOAT_EQ(ui.content->anchoredPosition().y, 600);
  EXPECT_FLOAT_EQ(ui.scroll->verticalNormalizedPosition(), 0);
}

}  // namespace
}  // namespace platform
