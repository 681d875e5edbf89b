#include "game/scene/ScreenParts.h"
#include "game/tutorial/TutorialBar.h"
#include "game/tutorial/TutorialManager.h"
#include "game/ui/EarningCollector.h"
#include "game/ui/EarningsHeader.h"
#include "game/ui/GameSprites.h"
#include "game/ui/UIController.h"
#include "game/ui/UiBuild.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"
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
constexpr float kTrackWidth = 640;
constexpr float kTrackHeight = 44;
constexpr float kCoinSize = 74;
constexpr float kBarHeight = 170;

TutorialBar& BuildBar(Transform& root, const EarningsHeader& header) {
  // Under the header, left of the participant counter; the minimap's place at the right
  // holds the skip button (the map is hidden in the guided match).
  RectTransform& panel = Rect("TutorialBar", root, {0, 1}, {0, 1}, {0, 1}, {30, -180}, {770, kBarHeight});
  AddImage(panel, Sprites::RoundedPanel(), kInk, ImageType::Sliced).setBorderScale(0.6f);
  TutorialBar& bar = panel.gameObject().AddComponent<TutorialBar>();

  Text& title = AddText(Rect("Title", panel.transform(), {0, 1}, {1, 1}, {0.5f, 1}, {0, -12}, {-60, 64}), "", 50,
                        Color::White(), TextAnchor::MiddleCenter);
  title.setOutline(Color::Hex(0x0d1233, 0.8f), 3);
  bar.titleTxt = &title;

  RectTransform& track = Rect("Track", panel.transform(), {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {-20, 34},
                              {kTrackWidth, kTrackHeight});
  AddImage(track, Sprites::RoundedPanel(), Color::Hex(0x0b1030, 0.85f), ImageType::Sliced).setBorderScale(0.4f);
  // Scaled from its left end: the fill grows to the right.
  RectTransform& fill = Rect("Fill", track.transform(), {0, 0}, {1, 1}, {0, 0.5f}, {0, 0}, {0, 0});
  AddImage(fill, Sprites::RoundedPanel(), Color::Hex(0xffc21a), ImageType::Sliced).setBorderScale(0.4f);
  bar.stepBar = &fill;

  // A coin at the end of each quarter: it leaves for the gold counter when the fill gets there.
  for (int i = 1; i <= TutorialManager::kStepCount; ++i) {
    const float x = kTrackWidth * static_cast<float>(i) / TutorialManager::kStepCount - kTrackWidth / 2;
    RectTransform& coin = Rect("Divider", track.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {x, 0},
                               {kCoinSize, kCoinSize});
    AddImage(coin, GameSprites::IconSprite(Icon::GoldCoin), Color::White()).setPreserveAspect(true);
    bar.dividers.push_back(&coin);
  }

  bar.earningCollector = header.tutorialGoldCollector;
  return bar;
}

void BuildSkipButton(Transform& barPanel, TutorialBar& bar) {
  RectTransform& skip = Rect("SkipTutorialBtn", barPanel, {1, 1}, {1, 1}, {0, 1}, {30, 0}, {230, 100});
  Image& face = AddImage(skip, Sprites::Button(), Color::Hex(0x8a93b8), ImageType::Sliced);
  face.setRaycastTarget(true);
  MakeButton(skip, face, [&bar] { bar.SkipHandler(); });
  Text& label = AddText(Rect("Label", skip.transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 4}, {-20, 0}), "SKIP", 50,
                        Color::White(), TextAnchor::MiddleCenter);
  label.setOutline(Color(0, 0, 0, 0.35f), 3);
  bar.skipButton = &skip.gameObject();
}
}  // namespace

void BuildTutorial(Scene& scene, Transform& root, UIController& controller, const EarningsHeader& header) {
  TutorialManager& manager = scene.CreateObject("TutorialManager").AddComponent<TutorialManager>();
  TutorialBar& bar = BuildBar(root, header);
  // The elimination announcements stand where the bar does: under it while it shows.
  if (controller.announceContainer)
    bar.makesRoom = controller.announceContainer->gameObject().GetComponent<RectTransform>();
  bar.roomHeight = kBarHeight + 10;
  BuildSkipButton(bar.transform(), bar);
  bar.gameObject().SetActive(false);
  manager.bar = &bar;
}

}  // namespace Quillon::ScreenParts
