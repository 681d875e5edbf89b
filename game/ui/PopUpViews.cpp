/*
 * Each builder here makes a pop-up in code as a tree of rectangles, pictures, labels and buttons.
 * It starts with MakePopUp, hangs the widgets on a card, stores pointers to the changing parts in
 * the PopUp's fields and ends with FinishPopUp. Nothing is shown or filled in with live data at
 * this stage: texts start empty or with placeholders, and the PopUp works later through the stored
 * pointers. Positions are fixed numbers relative to the parent's anchors, so moving or resizing a
 * card means checking its children too. BuildPopUps runs the builders one after another.
 */
#include "game/ui/PopUpViews.h"

#include <vector>

#include "game/ui/CharacterCard.h"
#include "game/ui/PopUp.h"
#include "game/ui/PopUpEndView.h"
#include "game/ui/PopUpViewParts.h"
#include "game/ui/UiBuild.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Sprites.h"
#include "platform/ui/Text.h"
#include "platform/ui/VectorCanvas.h"

namespace Quillon {

using namespace platform;
using namespace PopUpLook;
using UiBuild::AddImage;
using UiBuild::AddText;
using UiBuild::Rect;

namespace {

// A picture with its rich-text line, used for both the hints and the tutorial steps. The text is a
// plain pointer to a string literal, so nothing has to be freed.
struct Hint {
  Icon icon;
  const char* text;
};

// Builds the waiting screen before a match. A tap on the backdrop does not close it, as the last
// argument of MakePopUp is false. The hints and the tutorial intro share the lower part of the
// card, and both start inactive, so whoever opens the pop-up must switch on the one it wants.
void BuildStart(Transform& container) {
  PopUp& popUp = MakePopUp(container, "StartPopUp", static_cast<int>(PopUpType::Start), false);
  RectTransform& card = MakeCard(popUp, {940, 1180}, -40, "BATTLE ARENA");

  // Anchored to the card's top centre with its own pivot in the middle, so the 190-high badge runs
  // from 105 to 295 below the top edge.
  RectTransform& players = Rect("PlayersBadge", card.transform(), {0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f}, {0, -200},
                                {190, 190});
  AddImage(players, Sprites::Circle(), kWell);
  MakeIcon(players.transform(), Icon::Players, {0, 0}, 150);

  popUp.connectingTxt = &MakeLabel(card.transform(), "ConnectingTxt", {0, 150}, {820, 360}, "Connecting\n...", 76,
                                   kInk);
  popUp.connectingTxt->setLineSpacing(1.05f);
  popUp.hintTxt = &MakeLabel(card.transform(), "HintTxt", {0, -20}, {820, 80}, "", 40, kMuted);

  popUp.hintsContainer = &Rect("Hints", card.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -250},
                               {820, 260});
  const Hint hints[] = {{Icon::Star, "Eat chickens to grow\nand <color=#7A46EC>level up</color>"},
                        {Icon::Players, "Stomp creatures of a\n<color=#FF4F6D>lower level</color>"},
                        {Icon::Shield, "A shield keeps you safe\nfrom <color=#2F8CFF>one hit</color>"},
                        {Icon::Speed, "Stay inside the ring:\n<color=#FF4F6D>outside is out!</color>"}};
  for (const Hint& hint : hints) {
    // Each panel stretches over the whole container, so the panels lie exactly on top of one
    // another and are meant to be shown one at a time.
    RectTransform& panel = Rect("Hint", popUp.hintsContainer->transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0},
                                {0, 0});
    AddImage(panel, Sprites::RoundedPanel(), kWell, ImageType::Sliced).setBorderScale(0.6f);
    MakeIcon(panel.transform(), hint.icon, {-300, 0}, 150);
    // In the 820-wide panel the text starts 210 from the left and is 820 - 240 = 580 wide, ending
    // 30 short of the right edge. The icon, centred at 110 and 150 wide, ends at 185, so the two
    // do not touch.
    RectTransform& textRect = Rect("Text", panel.transform(), {0, 0}, {1, 1}, {0, 0.5f}, {210, 0}, {-240, -20});
    AddText(textRect, hint.text, 44, kInk, TextAnchor::MiddleLeft);
    // Inactive from the start, so no hint shows until one is picked from hintVisuals, which keeps
    // the order of the array above.
    panel.gameObject().SetActive(false);
    popUp.hintVisuals.push_back(&panel.gameObject());
  }
  // The guided match says what it will teach where the hints would be.
  RectTransform& intro = Rect("TutorialIntro", card.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 10},
                              {820, 560});
  AddImage(intro, Sprites::RoundedPanel(), kWell, ImageType::Sliced).setBorderScale(0.6f);
  const Hint steps[] = {{Icon::Star, "<color=#7A46EC>Eat</color> chickens to grow"},
                        {Icon::Players, "<color=#FF4F6D>Stomp</color> a smaller rival"},
                        {Icon::Speed, "<color=#2F8CFF>Escape</color> a bigger one"}};
  // Hangs from the top edge: 24 down, 90 high and 60 narrower than the panel, which ends it above
  // the first step.
  AddText(Rect("Title", intro.transform(), {0, 1}, {1, 1}, {0.5f, 1}, {0, -24}, {-60, 90}), "YOUR FIRST MATCH", 50,
          kInk, TextAnchor::MiddleCenter);
  // Rows are 120 apart, at y = 60, -60 and -180. The last, 110 high, reaches down to -235, inside
  // the panel's lower edge at -280; a fourth row would need a taller panel.
  for (std::size_t i = 0; i < std::size(steps); ++i) {
    const float y = 60.0f - 120.0f * static_cast<float>(i);
    MakeIcon(intro.transform(), steps[i].icon, {-300, y}, 100);
    RectTransform& row = Rect("Step", intro.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0.5f}, {-220, y},
                              {600, 110});
    AddText(row, steps[i].text, 48, kInk, TextAnchor::MiddleLeft);
  }
  intro.gameObject().SetActive(false);
  popUp.tutorialIntro = &intro.gameObject();

  // With the start button the hints sit higher, above it; without, the countdown takes
  // the middle and the hint the bottom.
  popUp.showButtonSpacers = {{0, 150}, {0, -40}};
  popUp.hideButtonSpacers = {{0, 150}, {0, -300}};

  popUp.startBattleBtn = &MakeBigButton(popUp, card.transform(), "StartBattleBtn", {0, -390}, {700, 170}, kGreen,
                                        "START BATTLE", 68);
  // The caption is looked up by its object name and the result is used at once, so the button's
  // child must go on being called "Label".
  popUp.startBattleBtnLabel = popUp.startBattleBtn->gameObject().transform().Find("Label")->gameObject().GetComponent<Text>();
  FinishPopUp(popUp);
}

// Draws the switch picture for one state on first use and keeps it in a static slot, 0 for off and
// 1 for on. Later calls return the stored sprite, so all rows share the same two pictures and the
// drawing is done once per state.
SpritePtr SwitchSprite(bool on) {
  static SpritePtr sprites[2];
  SpritePtr& slot = sprites[on ? 1 : 0];
  if (slot) return slot;
  VectorCanvas c(200, 100);
  // The radius of 42 is half the track's height of 84, which makes the ends full half circles. The
  // margin left around the track gives the soft shadow room inside the 200 by 100 canvas.
  c.Shadow(VectorCanvas::RoundedRect(6, 8, 188, 84, 42), {0, 4}, 5, Color(0.1f, 0.05f, 0.2f, 0.3f));
  c.Fill(VectorCanvas::RoundedRect(6, 8, 188, 84, 42), on ? Color::Hex(0x3fd16b) : Color::Hex(0xb9b3cf));
  // The knob has a radius of 34, so off covers x from 16 to 84 and on from 116 to 184. Either way
  // it stays 10 inside the end of the track, which runs from 6 to 194.
  const glm::vec2 knob(on ? 150.0f : 50.0f, 50.0f);
  // Drawn before the knob and moved by 3, so just a thin rim of it stays visible.
  c.Fill(VectorCanvas::Circle(knob + glm::vec2(0, 3), 34), Color(0, 0, 0, 0.18f));
  c.Fill(VectorCanvas::Circle(knob, 34), Color::White());
  slot = Sprites::FromCanvas(on ? "SwitchOn" : "SwitchOff", c);
  return slot;
}

// Adds one settings line and appends its switch picture to switchImages. The position in that list
// follows the order of the calls, so swapping two calls swaps which picture belongs to which
// setting.
void BuildSwitchRow(PopUp& popUp, Transform& parent, const char* label, const char* buttonName, Icon icon, float y) {
  RectTransform& row = Rect("Row", parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, y}, {760, 150});
  AddImage(row, Sprites::RoundedPanel(), kWell, ImageType::Sliced).setBorderScale(0.6f);
  MakeIcon(row.transform(), icon, {-300, 0}, 96);
  // The label covers 150 to 510 of the 760-wide row, and the switch, held 30 from the right edge,
  // covers 530 to 730. A wider label would run under the switch.
  RectTransform& textRect = Rect("Label", row.transform(), {0, 0}, {1, 1}, {0, 0.5f}, {150, 0}, {-400, 0});
  AddText(textRect, label, 52, kInk, TextAnchor::MiddleLeft);
  RectTransform& toggle = Rect(buttonName, row.transform(), {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-30, 0}, {200, 100});
  Image& image = AddImage(toggle, SwitchSprite(true), Color::White());
  Button& button = UiBuild::MakeButton(toggle, image, [] {});
  // The handler needs the tapped object to tell the switches apart, so it is added as a listener
  // that receives the sender, and the button's own callback stays empty. The PopUp is captured by
  // reference and must live as long as the button.
  button.onClick().AddListener([&popUp](GameObject& sender) { popUp.ButtonHandler(sender); });
  popUp.switchImages.push_back(&image);
}

// Builds the settings card. The switches, the resume button and the leave button are stored as
// whole objects, so each can be shown or hidden without touching its children.
void BuildSettings(Transform& container) {
  PopUp& popUp = MakePopUp(container, "SettingsPopUp", static_cast<int>(PopUpType::Settings), true);
  RectTransform& card = MakeCard(popUp, {880, 1180}, 0, "SETTINGS");
  MakeCloseButton(popUp, card);
  // Off comes first and on second, so a bool turned into 0 or 1 picks the matching sprite.
  popUp.switchSprites = {SwitchSprite(false), SwitchSprite(true)};
  // Holds both rows, 150 high at 85 and -85: they cover 160 to 10 and -10 to -160, with 20 between
  // them and 10 spare at each end of the 340.
  RectTransform& switches = Rect("Switches", card.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 300},
                                 {760, 340});
  popUp.settingsSwitches = &switches.gameObject();
  BuildSwitchRow(popUp, switches.transform(), "VIBRATION", "HapticToggle", Icon::Speed, 85);
  BuildSwitchRow(popUp, switches.transform(), "SOUND", "SoundToggle", Icon::Star, -85);

  popUp.resumeBtn = &MakeBigButton(popUp, card.transform(), "ResumeBtn", {0, 20}, {640, 150}, kGreen, "RESUME")
                         .gameObject();
  popUp.leaveMatchBtn = &MakeBigButton(popUp, card.transform(), "LeaveMatchBtn", {0, -160}, {640, 150}, kRed,
                                       "LEAVE MATCH")
                             .gameObject();
  MakeBigButton(popUp, card.transform(), "PrivacyPolicyBtn", {0, -340}, {560, 120}, kBlue, "PRIVACY POLICY", 46);
  popUp.appVersionTxt = &MakeLabel(card.transform(), "AppVersionTxt", {0, -460}, {600, 50}, "v-", 36, kMuted);
  popUp.cohortTxt = &MakeLabel(card.transform(), "CohortTxt", {0, -515}, {760, 44}, "", 30, kMuted);
  FinishPopUp(popUp);
}

// Builds an empty scrolling list. No card is made here: the pop-up receives a function that
// creates one and the measures needed to place it.
void BuildCardCollection(Transform& container) {
  PopUp& popUp = MakePopUp(container, "CardCollectionPopUp", static_cast<int>(PopUpType::CardCollection), true);
  RectTransform& card = MakeCard(popUp, {980, 1500}, -60, "CARD COLLECTION");
  MakeCloseButton(popUp, card);
  RectTransform& view = Rect("CardsView", card.transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, -20}, {-60, -200});
  // As a raycast target the panel itself catches touches, so a drag that begins in a gap between
  // cards still reaches the scroll view.
  AddImage(view, Sprites::RoundedPanel(), kWell, ImageType::Sliced).setRaycastTarget(true);
  view.gameObject().AddComponent<Mask>();
  ScrollRect& scroll = view.gameObject().AddComponent<ScrollRect>();
  // Pinned to the top edge at full width with its pivot at the top, so height given to it later
  // extends downwards. It starts with none.
  RectTransform& cards = Rect("Cards", view.transform(), {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 0});
  scroll.setContent(&cards);
  scroll.setViewport(&view);
  popUp.scrollRect = &scroll;
  popUp.cardContainer = &cards;
  popUp.cardTemplate = [](Transform& parent) -> CharacterCard& { return CharacterCard::Create(parent); };
  // cardStartX below is one card and one gap left of the middle, which centres exactly three
  // columns. With a card 280 wide they would stand at -300, 0 and 300. Another column count needs
  // another start.
  popUp.colCount = 3;
  popUp.cardWidth = CharacterCard::kWidth;
  popUp.cardHeight = CharacterCard::kHeight;
  popUp.cardSpacing = 20;
  // Centres of the cards, from the top centre of the list.
  popUp.cardStartX = -(popUp.cardWidth + popUp.cardSpacing);
  // Half a card plus one gap, so the first row's upper edge sits one gap below the top of the
  // list: a card 400 high would be centred at -220 and begin at -20.
  popUp.cardStartY = -(popUp.cardHeight * 0.5f + popUp.cardSpacing);
  FinishPopUp(popUp);
}

// Builds the card that presents one character. The picture starts as a plain white sprite and the
// name empty, so both must be set before the pop-up is shown.
void BuildCharacterCard(Transform& container) {
  PopUp& popUp = MakePopUp(container, "CharacterCardPopUp", static_cast<int>(PopUpType::CharacterCard), true);
  RectTransform& card = MakeCard(popUp, {820, 1060}, 0, "NEW CHARACTER");
  MakeCloseButton(popUp, card);
  // Added before the picture, so it lies behind it. It shares the centre and is 100 wider, leaving
  // a rim of 50 on each side.
  RectTransform& glow = Rect("Glow", card.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 120}, {560, 560});
  AddImage(glow, Sprites::SoftCircle(), Color::Hex(0xffd84a, 0.8f));
  RectTransform& picture = Rect("CharacterImage", card.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f},
                                {0, 120}, {460, 460});
  popUp.characterCardImage = &AddImage(picture, Sprites::White(), Color::White());
  // Keeps a picture that is not square from being stretched to the 460 by 460 frame.
  popUp.characterCardImage->setPreserveAspect(true);
  popUp.characterCardNameTxt = &MakeLabel(card.transform(), "CharacterNameTxt", {0, -200}, {720, 100}, "", 72,
                                          kTitle, false);
  MakeBigButton(popUp, card.transform(), "CloseBtn", {0, -380}, {520, 150}, kGreen, "GREAT!");
  FinishPopUp(popUp);
}

void BuildLeagueComplete(Transform& container) {
  PopUp& popUp = MakePopUp(container, "LeagueCompletePopUp", static_cast<int>(PopUpType::LeagueComplete), true);
  RectTransform& card = MakeCard(popUp, {880, 1080}, 0, "LEAGUE COMPLETE");
  RectTransform& glow = Rect("Glow", card.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 200}, {520, 520});
  AddImage(glow, Sprites::SoftCircle(), Color::Hex(0xffd84a, 0.75f));
  RectTransform& medal = Rect("MedalImage", card.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 200},
                              {340, 340});
  // Gold, silver, bronze: code that picks a medal by index depends on this order. The image below
  // starts with entry 0, gold.
  popUp.medalSprites = {GameSprites::IconSprite(Icon::MedalGold), GameSprites::IconSprite(Icon::MedalSilver),
                        GameSprites::IconSprite(Icon::MedalBronze)};
  popUp.medalImage = &AddImage(medal, popUp.medalSprites[0], Color::White());
  popUp.medalImage->setPreserveAspect(true);
  popUp.completedLeagueTxt = &MakeLabel(card.transform(), "CompletedLeagueTxt", {0, -60}, {780, 90}, "", 60, kInk);
  popUp.unlockedLeagueTxt = &MakeLabel(card.transform(), "UnlockedLeagueTxt", {0, -170}, {780, 100}, "", 66,
                                       Color::Hex(0xffc21a), true);
  MakeBigButton(popUp, card.transform(), "CloseBtn", {0, -370}, {560, 150}, kGreen, "CONTINUE");
  FinishPopUp(popUp);
}

}  // namespace

// Builds a new set on each call without looking for one already in the container, so it should run
// once per container.
void BuildPopUps(Transform& popUpsContainer, const EarningsHeader& header) {
  BuildStart(popUpsContainer);
  BuildEndPopUp(popUpsContainer, header);
  BuildSettings(popUpsContainer);
  BuildCardCollection(popUpsContainer);
  BuildCharacterCard(popUpsContainer);
  BuildLeagueComplete(popUpsContainer);
}

}  // namespace Quillon
