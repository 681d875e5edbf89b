/*
 * Builds the game menu's icon buttons, the three message cards and the two full-screen layers that
 * hold back taps. The menu buttons and those on the cards report to UIController::ButtonHandler
 * with their own object as the sender, so the controller has to outlive them. The builders store
 * pointers to their parts in the controller and leave badges, cards and blockers hidden, while the
 * menu itself stays visible.
 */
#include <array>

#include "game/scene/ScreenParts.h"
#include "game/ui/GameSprites.h"
#include "game/ui/UIController.h"
#include "game/ui/UiBuild.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprites.h"
#include "platform/ui/Text.h"

namespace Quillon::ScreenParts {

using namespace platform;
using UiBuild::AddImage;
using UiBuild::AddText;
using UiBuild::MakeButton;
using UiBuild::Rect;

namespace {
constexpr float kMenuButtonSize = 156;
// The distance from one button's edge to the same edge of the next, not the space between them:
// 176 - 156 leaves 20.
constexpr float kMenuSpacing = 176;
// Two columns along the right edge, so that every button clears the board below.
constexpr int kMenuColumns = 2;
const Color kTitleInk = Color::Hex(0x2a1f6b);

struct MenuEntry {
  const char* name;
  Icon icon;
  Color face;
  const char* caption;
};

// A red dot with a number in the button's top right corner.
GameObject& Badge(RectTransform& button, Text** count) {
  // The centre sits 18 in from the corner both ways, so a dot of 64 juts out 14 over the button's
  // edges.
  RectTransform& badge = Rect("Badge", button.transform(), {1, 1}, {1, 1}, {0.5f, 0.5f}, {-18, -18}, {64, 64});
  AddImage(badge, Sprites::Circle(), Color::Hex(0xff3b5c));
  Text& text = AddText(Rect("Count", badge.transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 2}, {0, 0}), "!", 38,
                       Color::White(), TextAnchor::MiddleCenter);
  text.setOutline(Color::Hex(0x7a1030), 3);
  // Callers that pass nullptr keep no hold on the text, so the mark set above suits them as it is;
  // the others can write a number into it.
  if (count) *count = &text;
  badge.gameObject().SetActive(false);
  return badge.gameObject();
}
}  // namespace

// Centred in its parent at first; a caller that wants it elsewhere moves it afterwards.
RectTransform& Card(const char* name, Transform& parent, Color color, float width, float height) {
  RectTransform& card = Rect(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {width, height});
  AddImage(card, Sprites::RoundedPanel(), color, ImageType::Sliced).setBorderScale(0.8f);
  return card;
}

// Takes up the lowest 170 of its parent (40 of margin and 130 of height), which the texts on a
// card have to leave free. The action holds the controller by reference and the button's object by
// pointer, so both must live as long as the button; the object tells ButtonHandler which button
// was tapped.
RectTransform& ControllerButton(const char* name, Transform& parent, UIController& controller, Color color,
                                const std::string& label) {
  RectTransform& rect = Rect(name, parent, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 40}, {420, 130});
  Image& face = AddImage(rect, Sprites::Button(), color, ImageType::Sliced);
  face.setRaycastTarget(true);
  GameObject* sender = &rect.gameObject();
  MakeButton(rect, face, [&controller, sender] { controller.ButtonHandler(*sender); });
  Text& text = AddText(Rect("Label", rect.transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 6}, {-30, 0}), label, 58,
                       Color::White(), TextAnchor::MiddleCenter);
  text.setOutline(Color(0, 0, 0, 0.35f), 4);
  text.setShadow(Color(0, 0, 0, 0.3f), {0, -4});
  return rect;
}

void BuildGameMenu(Transform& root, UIController& controller) {
  // Big icon buttons in two columns along the right edge, under the header.
  RectTransform& menu = Rect("GameMenu", root, {1, 1}, {1, 1}, {1, 1}, {-30, -190},
                             {kMenuButtonSize + kMenuSpacing * (kMenuColumns - 1), 3 * kMenuSpacing});
  controller.gameMenu = &menu.gameObject();
  // The controller's positions (leagues 2, settings 3, achievements 4, daily rewards 5);
  // the columns show them in the order a player looks for them.
  const std::array<MenuEntry, 6> entries = {{
      {"EnvironmentShopBtn", Icon::Shop, Color::Hex(0x3fd16b), "SHOP"},
      {"CardCollectionBtn", Icon::Card, Color::Hex(0xff9f1a), "CARDS"},
      {"LeagueControllerBtn", Icon::Leagues, Color::Hex(0xb45cff), "LEAGUES"},
      {"SettingsBtn", Icon::Settings, Color::Hex(0x5ab8ff), "SETTINGS"},
      {"AchievementControllerBtn", Icon::Achievements, Color::Hex(0xffc21a), "GOALS"},
      {"DailyRewardControllerBtn", Icon::Calendar, Color::Hex(0xff5c8a), "DAILY"},
  }};
  // row[i] is the place on screen of entry i: the remainder by 2 counts columns from the right,
  // the quotient counts rows down. Settings (place 0) lands in the top right corner, cards (1) at
  // {-176, 0} and the shop (4) at {0, -352}. The values must be 0 to 5 with no repeats, or two
  // buttons share a spot.
  const std::array<int, 6> row = {4, 1, 2, 0, 3, 5};  // settings first, then cards, leagues, …
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const MenuEntry& entry = entries[i];
    // Read from the right edge inwards, row by row.
    const glm::vec2 place(-kMenuSpacing * static_cast<float>(row[i] % kMenuColumns),
                          -kMenuSpacing * static_cast<float>(row[i] / kMenuColumns));
    RectTransform& rect =
        Rect(entry.name, menu.transform(), {1, 1}, {1, 1}, {1, 1}, place, {kMenuButtonSize, kMenuButtonSize});
    Image& face = AddImage(rect, Sprites::Button(), entry.face, ImageType::Sliced);
    face.setRaycastTarget(true);
    GameObject* sender = &rect.gameObject();
    MakeButton(rect, face, [&controller, sender] { controller.ButtonHandler(*sender); });
    RectTransform& icon = Rect("Icon", rect.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 14}, {100, 100});
    AddImage(icon, GameSprites::IconSprite(entry.icon), Color::White()).setPreserveAspect(true);
    Text& caption = AddText(Rect("Caption", rect.transform(), {0, 0}, {1, 0}, {0.5f, 0}, {0, 10}, {0, 40}),
                            entry.caption, 28, Color::White(), TextAnchor::MiddleCenter);
    caption.setOutline(Color(0, 0, 0, 0.4f), 3);
    // Appended in the order of entries, so the index here is the controller's position. To
    // rearrange the screen, change row; reordering entries would shift these indices.
    controller.gameMenuButtons.push_back(&rect.gameObject());
    if (entry.icon == Icon::Shop) controller.environmentBadge = &Badge(rect, nullptr);
    if (entry.icon == Icon::Leagues) controller.leagueBadge = &Badge(rect, &controller.leagueCountTxt);
    if (entry.icon == Icon::Achievements) controller.achievementBadge = &Badge(rect, &controller.achievementCountTxt);
    if (entry.icon == Icon::Calendar) controller.dailyRewardBadge = &Badge(rect, nullptr);
  }
}

// The texts start empty. The three message texts may shrink to fit, down to 30, 28 and 26, so that
// a longer message still has room on its card.
void BuildMessageBoxes(Transform& root, UIController& controller) {
  // The passing message: a dark card in the middle of the screen.
  RectTransform& alert = Card("AlertBox", root, Color::Hex(0x1c2352, 0.9f), 920, 300);
  alert.setAnchoredPosition({0, 120});
  controller.alertBoxTxt = &AddText(Rect("Message", alert.transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-80, -60}),
                                    "", 56, Color::White(), TextAnchor::MiddleCenter);
  controller.alertBoxTxt->setBestFit(true, 30);
  controller.alertBox = &alert.gameObject();
  alert.gameObject().SetActive(false);

  // The message that stays until its button is tapped.
  RectTransform& prompt = Card("PromptAlert", root, Color::Hex(0xfff8ec), 920, 560);
  controller.promptMessageTxt = &AddText(
      Rect("Message", prompt.transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 70}, {-100, -240}), "", 52, kTitleInk,
      TextAnchor::MiddleCenter);
  // Raised by 70 and 240 shorter than the card, the text ends 190 above the card's bottom, 20
  // clear of the button's top at 170.
  controller.promptMessageTxt->setBestFit(true, 28);
  ControllerButton("ClosePromptBtn", prompt.transform(), controller, Color::Hex(0x3fd16b), "OK");
  controller.promptAlert = &prompt.gameObject();
  prompt.gameObject().SetActive(false);

  // The guided match's tips, low on the screen so the arena stays in view.
  RectTransform& tutorial = Card("TutorialAlert", root, Color::Hex(0xfff8ec), 960, 520);
  tutorial.setAnchoredPosition({0, -560});
  controller.tutorialTitleTxt = &AddText(
      Rect("Title", tutorial.transform(), {0, 1}, {1, 1}, {0.5f, 1}, {0, -40}, {-80, 90}), "", 64,
      Color::Hex(0xff7a1a), TextAnchor::MiddleCenter);
  controller.tutorialTitleTxt->setOutline(Color::Hex(0x7a3a00, 0.4f), 3);
  controller.tutorialMessageTxt = &AddText(
      Rect("Message", tutorial.transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 20}, {-100, -300}), "", 46, kTitleInk,
      TextAnchor::MiddleCenter);
  // Title, message and button share the card's height of 520 without overlap: the title ends 130
  // below the top, the message runs from there to 350, and the button begins at 350.
  controller.tutorialMessageTxt->setBestFit(true, 26);
  ControllerButton("CloseTutorialBtn", tutorial.transform(), controller, Color::Hex(0x3fd16b), "GOT IT");
  controller.tutorialAlert = &tutorial.gameObject();
  tutorial.gameObject().SetActive(false);
}

// Makes two full-screen layers that take taps away from what lies beneath: a dimmed one with a
// progress sign and an invisible one. They cover what was created earlier under the same root, so
// parts added there later would lie above them.
void BuildBlockers(Transform& root, UIController& controller) {
  RectTransform& busy = Rect("ProcessIndicator", root, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  AddImage(busy, Sprites::White(), Color::Hex(0x0d1233, 0.55f)).setRaycastTarget(true);
  RectTransform& spinner = Rect("Spinner", busy.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {220, 220});
  AddImage(spinner, Sprites::SoftCircle(), Color::Hex(0x5ab8ff, 0.8f));
  AddText(Rect("Dots", spinner.transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}), "...", 90, Color::White(),
          TextAnchor::MiddleCenter);
  controller.processIndicator = &busy.gameObject();
  busy.gameObject().SetActive(false);

  // Invisible, over everything: it only swallows taps while coins are on their way.
  RectTransform& blocker = Rect("TapBlocker", root, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  // Colour and raycast target are separate settings: nothing is drawn, yet taps still end here.
  // That is why it has to start hidden, or the screen would ignore taps with nothing to show for
  // it.
  AddImage(blocker, Sprites::White(), Color::Clear()).setRaycastTarget(true);
  controller.tapBlocker = &blocker.gameObject();
  blocker.gameObject().SetActive(false);
}

}  // namespace Quillon::ScreenParts
