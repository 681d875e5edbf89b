/*
 * Builds the match screen in code: an event system, one canvas and the widgets on it.
 * BuildArenaHud creates the MatchHud and DeathMatchClock components first, and the builders then
 * store pointers to the texts, images and rectangles these components are to drive. The widgets
 * carry placeholder values such as "0/0" until then. MiniMap is wired up by its own builder and
 * sits on its frame, and the joystick goes back to the caller.
 */
#include "game/scene/ArenaHud.h"

#include "game/arena/MiniMap.h"
#include "game/config/Config.h"
#include "game/ui/DeathMatchClock.h"
#include "game/ui/GameSprites.h"
#include "game/ui/MatchHud.h"
#include "game/ui/UiBuild.h"
#include "platform/input/FloatingJoystick.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprites.h"
#include "platform/ui/Text.h"

namespace Quillon {

using namespace platform;
using UiBuild::AddImage;
using UiBuild::AddText;
using UiBuild::Rect;

namespace {
const Color kInk = Color::Hex(0x1c2352, 0.62f);

FloatingJoystick& BuildJoystick(Transform& root) {
  // The listener captures nothing and writes a global flag, so it does not depend on the lifetime
  // of anything built here.
  FloatingJoystick& joystick = UiBuild::FloatingJoystick(root, {0, -60}, {0, -420});
  // The match rules read one flag for "the player is steering".
  joystick.onHoldChanged().AddListener([](bool held) { Config::isPointerDown = held; });
  return joystick;
}

// Lays out the level badge, the progress bar and the points text, and hands MatchHud the three
// parts that change. A widget that is rebuilt or removed must have its pointer in the hud updated
// too.
void BuildPlayerPanel(Transform& root, MatchHud& hud) {
  RectTransform& panel = Rect("PlayerPowerBar", root, {0, 1}, {0, 1}, {0, 1}, {40, -40}, {520, 120});
  AddImage(panel, Sprites::RoundedPanel(), kInk, ImageType::Sliced).setBorderScale(0.6f);
  RectTransform& badge = Rect("Level", panel.transform(), {0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f}, {62, 0}, {104, 104});
  AddImage(badge, Sprites::Circle(), Color::Hex(0xffc21a));
  Text& level = AddText(Rect("Number", badge.transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 2}, {0, 0}), "1", 56,
                        Color::White(), TextAnchor::MiddleCenter);
  level.setOutline(Color::Hex(0xb36b00), 4);
  hud.levelTxt = &level;
  // The anchors span the panel's width, so -160 is taken off it: 520 - 160 leaves 360 for the bar,
  // which starts at 130 to clear the badge.
  RectTransform& bar = Rect("Bar", panel.transform(), {0, 0.5f}, {1, 0.5f}, {0, 0.5f}, {130, -18}, {-160, 30});
  AddImage(bar, Sprites::RoundedPanel(), Color::Hex(0x0d1233, 0.75f), ImageType::Sliced).setBorderScale(0.15f);
  RectTransform& fill = Rect("Fill", bar.transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  Image& fillImage = AddImage(fill, Sprites::White(), Color::Hex(0x7dff6a), ImageType::Filled);
  fillImage.setFillMethod(FillMethod::Horizontal);
  // Starts empty; the fill amount clips the image, so progress is shown without resizing the
  // rectangle.
  fillImage.setFillAmount(0);
  hud.collectionFill = &fillImage;
  Text& points = AddText(Rect("Collection", panel.transform(), {0, 0.5f}, {1, 0.5f}, {0, 0.5f}, {130, 26}, {-160, 50}),
                         "0/0", 40, Color::White(), TextAnchor::MiddleLeft);
  hud.collectionTxt = &points;
}

void BuildCounter(Transform& root, MatchHud& hud) {
  RectTransform& pill = Rect("ParticipantCounter", root, {1, 1}, {1, 1}, {1, 1}, {-40, -40}, {230, 100});
  AddImage(pill, Sprites::RoundedPanel(), kInk, ImageType::Sliced).setBorderScale(0.6f);
  RectTransform& icon = Rect("Icon", pill.transform(), {0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f}, {52, 0}, {70, 70});
  AddImage(icon, GameSprites::IconSprite(Icon::Players), Color::White());
  // The text spans the pill less 80 and is shifted by 34 to the right, which keeps the number
  // clear of the icon.
  hud.participantCountTxt = &AddText(Rect("Count", pill.transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {34, 2}, {-80, 0}),
                                     "0", 52, Color::White(), TextAnchor::MiddleCenter);
}

// Nesting decides what moves together: the ring is a child of the map and follows it, while the
// player's marker hangs on the frame and stays independent of the map. MiniMap receives the map,
// ring and images but no pointer to the marker.
void BuildMiniMap(Transform& root) {
  constexpr float kSize = 230;
  RectTransform& frame = Rect("MiniMap", root, {1, 1}, {1, 1}, {1, 1}, {-40, -160}, {kSize, kSize});
  Image& background = AddImage(frame, Sprites::Circle(), Color::Hex(0x2f6fb0, 0.8f));
  // Clips the children to the frame's circle, so a map that is moved or enlarged does not spill
  // over the screen.
  frame.gameObject().AddComponent<Mask>();
  // The map stands for the widest arena there is; the ring marker shows the one played.
  RectTransform& map = Rect("Map", frame.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {kSize, kSize});
  Image& picture = AddImage(map, Sprites::Circle(), Color::Hex(0x84d93f));
  // Starts at a sixth of the map, about 38 of 230 units, centred.
  RectTransform& ring = Rect("Ring", map.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0},
                             {kSize / 6, kSize / 6});
  AddImage(ring, Sprites::Circle(), Color::Hex(0xfffbe0, 0.45f));
  RectTransform& marker = Rect("Marker", frame.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {26, 26});
  AddImage(marker, Sprites::Circle(), Color::Hex(0xffc21a));
  MiniMap& minimap = frame.gameObject().AddComponent<MiniMap>();
  minimap.map = &map;
  minimap.battleRoyale = &ring;
  minimap.mapImage = &picture;
  // Both lists hold a single entry here, a plain circle and the same blue the background was
  // created with.
  minimap.mapSprites = {Sprites::Circle()};
  minimap.mapBackground = &background;
  minimap.mapBackgroundColors = {Color::Hex(0x2f6fb0, 0.8f)};
}

void BuildAlerts(Transform& root, MatchHud& hud, DeathMatchClock& clock) {
  RectTransform& clockRect = Rect("DeathMatchClock", root, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -190}, {300, 110});
  AddImage(clockRect, Sprites::RoundedPanel(), Color::Hex(0x7a1030, 0.8f), ImageType::Sliced).setBorderScale(0.6f);
  clock.deathMatchTimeTxt = &AddText(Rect("Time", clockRect.transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 2}, {0, 0}),
                                     "00:00", 64, Color::White(), TextAnchor::MiddleCenter);
  // The clock keeps the whole panel besides its text, so the panel can be shown or hidden as one.
  clock.deathMatchClock = &clockRect.gameObject();

  RectTransform& alert = Rect("MatchAlert", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 380}, {1000, 160});
  Text& alertText = AddText(alert, "", 76, Color::White(), TextAnchor::MiddleCenter);
  alertText.setOutline(Color::Hex(0x2a1f6b), 7);
  hud.matchAlert = &alert.gameObject();
  hud.matchAlertTxt = &alertText;

  // Each line sits 56 below the one before, exactly its own height: the first at -330, the second
  // at -386. They stack without gaps or overlap, so the step and the height must change together.
  for (int i = 0; i < MatchHud::kFeedCount; ++i) {
    RectTransform& line = Rect("Announce", root, {0, 1}, {1, 1}, {0.5f, 1},
                               {0, -330.0f - 56.0f * static_cast<float>(i)}, {-80, 56});
    Text& text = AddText(line, "", 38, Color::White(), TextAnchor::MiddleLeft);
    text.setShadow(Color(0.05f, 0.05f, 0.2f, 0.6f), {0, -3});
    hud.feed[static_cast<std::size_t>(i)] = &text;
  }
}

// Anchored to the parent's lower left corner with the pivot at the bottom middle, so a position
// set later is where the tag's foot stands. The returned Tag holds pointers to scene objects and
// can be copied freely.
MatchHud::Tag MakeTag(Transform& parent, const char* name) {
  RectTransform& rect = Rect(name, parent, {0, 0}, {0, 0}, {0.5f, 0}, {0, 0}, {74, 74});
  MatchHud::Tag tag;
  tag.rect = &rect;
  tag.badge = &AddImage(rect, Sprites::Circle(), Color::Hex(0x3fd16b));
  tag.level = &AddText(Rect("Level", rect.transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 2}, {0, 0}), "1", 44,
                       Color::White(), TextAnchor::MiddleCenter);
  tag.level->setOutline(Color(0, 0, 0, 0.45f), 3);
  return tag;
}

// Creates fixed pools of tags and point labels up front, so a match can reuse them instead of
// building objects. The layer spans the whole canvas, which makes positions inside it match
// positions on the canvas.
void BuildWorldLabels(Transform& root, MatchHud& hud) {
  RectTransform& layer = Rect("WorldLabels", root, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  for (int i = 0; i < MatchHud::kTagCount; ++i) hud.tags.push_back(MakeTag(layer.transform(), "PowerBar"));
  // Kept apart from the pool, so handing out tags to others cannot take the player's.
  hud.playerTag = MakeTag(layer.transform(), "PlayerTag");
  for (int i = 0; i < MatchHud::kLabelCount; ++i) {
    RectTransform& rect = Rect("PointLabel", layer.transform(), {0, 0}, {0, 0}, {0.5f, 0}, {0, 0}, {200, 70});
    Text& text = AddText(rect, "+1", 54, Color::Hex(0xfff27a), TextAnchor::MiddleCenter);
    text.setOutline(Color::Hex(0x6b3a00), 5);
    hud.labels.push_back({&rect, &text});
  }
}
}  // namespace

// Everything built belongs to the scene, and the returned reference is good only as long as the
// scene's objects live. Call it once per scene, as each call adds another event system and canvas.
FloatingJoystick& BuildArenaHud(Scene& scene, bool look) {
  scene.CreateObject("EventSystem").AddComponent<EventSystem>();
  GameObject& canvasObject = scene.CreateObject("Canvas");
  canvasObject.AddComponent<Canvas>();
  Transform& root = canvasObject.transform();
  FloatingJoystick& joystick = BuildJoystick(root);
  MatchHud& hud = canvasObject.AddComponent<MatchHud>();
  // Only the drawing is switched off without looks; the labels are still built, so the hud's
  // pointers and pools are filled in both cases.
  hud.drawsWorldLabels = look;
  DeathMatchClock& clock = canvasObject.AddComponent<DeathMatchClock>();
  // Comes before the panels so that they are later siblings and lie over the labels.
  BuildWorldLabels(root, hud);
  BuildPlayerPanel(root, hud);
  BuildCounter(root, hud);
  BuildMiniMap(root);
  BuildAlerts(root, hud, clock);
  return joystick;
}

}  // namespace Quillon
