/*
 * Builds what is shown during a match, from the bars and labels that follow the arena to the
 * counter, mini-map, clock and gem effect at the screen's edges. BuildMatchHud is the way in; it
 * calls the local helpers, which add their parts under the same root and store pointers in the
 * UIController for later updates. The layers for the world come first, so that the fixed panels
 * are drawn over them. The camera and canvas have to be set on the controller beforehand, or the
 * collectible labels are left out.
 */
#include "game/arena/MiniMap.h"
#include "game/scene/ArenaEnvironment.h"
#include "game/scene/ScreenParts.h"
#include "game/ui/DeathMatchClock.h"
#include "game/ui/GameSprites.h"
#include "game/ui/HudWidgets.h"
#include "game/ui/MatchAlert.h"
#include "game/ui/PowerBar.h"
#include "game/ui/UIController.h"
#include "game/ui/UiBuild.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprites.h"
#include "platform/ui/Text.h"

namespace Quillon::ScreenParts {

using namespace platform;
using UiBuild::AddImage;
using UiBuild::AddText;
using UiBuild::Rect;

namespace {
// The camera keeps the player in the middle of the screen, a little low: the player's
// own bar stands there, over its head.
const glm::vec2 kPlayerBarPosition{0, 150};

// Covers the root and has no image of its own, so it draws nothing and serves as a parent that
// fixes the drawing order.
RectTransform& Layer(const char* name, Transform& root) {
  return Rect(name, root, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
}

void BuildCounter(Transform& root, UIController& controller) {
  RectTransform& pill = Rect("ParticipantCounter", root, {1, 1}, {1, 1}, {1, 1}, {-30, -190}, {230, 100});
  AddImage(pill, Sprites::RoundedPanel(), kInk, ImageType::Sliced).setBorderScale(0.6f);
  RectTransform& icon = Rect("Icon", pill.transform(), {0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f}, {52, 0}, {70, 70});
  AddImage(icon, GameSprites::IconSprite(Icon::Players), Color::White());
  // Shifted by 34 and narrowed by 80, the label covers 74 to 224 of the pill's 230, so the number
  // is centred in the room beside the icon.
  Text& count = AddText(Rect("Count", pill.transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {34, 2}, {-80, 0}), "0", 52,
                        Color::White(), TextAnchor::MiddleCenter);
  count.setOutline(Color::Hex(0x0d1233, 0.8f), 3);
  controller.participantCountTxt = &count;
}

void BuildMiniMap(Transform& root, UIController& controller) {
  constexpr float kSize = 230;
  RectTransform& frame = Rect("MiniMap", root, {1, 1}, {1, 1}, {1, 1}, {-30, -310}, {kSize, kSize});
  Image& background = AddImage(frame, Sprites::Circle(), Color::Hex(0x2f6fb0, 0.8f));
  // Clipped by the disc it is drawn on.
  frame.gameObject().AddComponent<Mask>();
  // The map stands for the widest arena there is; the ring marker shows the one played.
  RectTransform& map = Rect("Map", frame.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {kSize, kSize});
  // Must hold at least one picture, as the first is shown from the start.
  const std::vector<SpritePtr> pictures = ArenaEnvironments::Pictures();
  Image& picture = AddImage(map, pictures.front(), Color::White());
  RectTransform& ring = Rect("Ring", map.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0},
                             {kSize / 6, kSize / 6});
  AddImage(ring, Sprites::Circle(), Color::Hex(0xfffbe0, 0.45f));
  // A child of the frame, not of the map: the map and its ring can be moved while the marker stays
  // in the middle of the disc.
  RectTransform& marker = Rect("Marker", frame.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {26, 26});
  AddImage(marker, Sprites::Circle(), Color::Hex(0xffc21a));
  MiniMap& minimap = frame.gameObject().AddComponent<MiniMap>();
  minimap.map = &map;
  minimap.battleRoyale = &ring;
  minimap.mapImage = &picture;
  minimap.mapSprites = pictures;
  minimap.mapBackground = &background;
  // One colour per style, in the order of Styles(), with the same 0.8 opacity the disc starts
  // with.
  for (const ArenaEnvironments::Style& style : ArenaEnvironments::Styles())
    minimap.mapBackgroundColors.push_back(Color::Hex(style.mapBackground, 0.8f));
  controller.miniMap = &frame.gameObject();
}

void BuildDeathMatchClock(Transform& root, UIController& controller) {
  // In the header's row, at its free right end: the announcements below the header run
  // across the middle, and the gems a kill earns rise under the gem counter.
  RectTransform& rect = Rect("DeathMatchClock", root, {1, 1}, {1, 1}, {1, 1}, {-30, -42}, {280, 108});
  AddImage(rect, Sprites::RoundedPanel(), Color::Hex(0x7a1030, 0.85f), ImageType::Sliced).setBorderScale(0.6f);
  // On the root, not on the clock's own rectangle: that one is hidden below, and a component on it
  // would be switched off along with it.
  DeathMatchClock& clock = root.gameObject().AddComponent<DeathMatchClock>();
  clock.deathMatchTimeTxt = &AddText(Rect("Time", rect.transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 2}, {0, 0}),
                                     "00:00", 64, Color::White(), TextAnchor::MiddleCenter);
  clock.deathMatchTimeTxt->setOutline(Color::Hex(0x3a0010), 4);
  clock.deathMatchClock = &rect.gameObject();
  rect.gameObject().SetActive(false);
  controller.deathMatchClock = &clock;
}

void BuildGemEffect(Transform& root, UIController& controller) {
  // Rises beside the header's gem counter.
  RectTransform& fx = Rect("PlayerGemFx", root, {0, 1}, {0, 1}, {0, 1}, {470, -180}, {260, 90});
  RectTransform& icon = Rect("Icon", fx.transform(), {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {0, 0}, {80, 80});
  AddImage(icon, GameSprites::IconSprite(Icon::Gem), Color::White()).setPreserveAspect(true);
  // Starts 90 in, past the 80 wide icon, and is 90 narrower than the effect, so it ends at the
  // right edge.
  Text& text = AddText(Rect("Amount", fx.transform(), {0, 0}, {1, 1}, {0, 0.5f}, {90, 0}, {-90, 0}), "+1", 62,
                       Color::Hex(0x7df9ff), TextAnchor::MiddleLeft);
  text.setOutline(Color::Hex(0x0d3a66), 5);
  controller.playerGemFx = &fx.gameObject();
  controller.playerGemFxTxt = &text;
  fx.gameObject().SetActive(false);
}
}  // namespace

void BuildMatchHud(Transform& root, UIController& controller) {
  // Over the arena, under every panel: the bars and labels that follow the world.
  RectTransform& bars = Layer("PowerBars", root);
  controller.powerBarContainer = &bars.transform();
  controller.powerBarTemplate = BuildPowerBarTemplate();
  RectTransform& labels = Layer("CollectibleLabels", root);
  if (controller.mainCamera && controller.canvasRt)
    BuildCollectibleLabelManager(labels.transform(), *controller.mainCamera, *controller.canvasRt);

  PowerBar& player = BuildPlayerPowerBar(root);
  if (auto* rect = player.gameObject().GetComponent<RectTransform>()) {
    // Anchored to the centre first, so that the position is an offset from there: 150 above the
    // middle, whatever the screen size.
    rect->setAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect->setAnchoredPosition(kPlayerBarPosition);
  }
  player.setNicknameLabel("YOU");
  player.gameObject().SetActive(false);
  controller.playerPowerBar = &player;

  RectTransform& feed = Rect("Announcements", root, {0, 1}, {0, 1}, {0, 1}, {30, -180}, {770, 310});
  BuildAnnounceManager(feed.transform());
  controller.announceContainer = &feed.transform();

  // The parts at the right edge are stacked by fixed offsets: clock from 42 to 150 below the top,
  // counter from 190 to 290, map from 310 to 540. A change of one height means moving those below
  // by hand.
  BuildCounter(root, controller);
  BuildMiniMap(root, controller);
  BuildDeathMatchClock(root, controller);
  controller.matchAlert = &BuildMatchAlert(root);
  BuildGemEffect(root, controller);
}

}  // namespace Quillon::ScreenParts
