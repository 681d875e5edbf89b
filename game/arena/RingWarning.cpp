#include "game/arena/RingWarning.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "game/arena/BattleRoyale.h"
#include "game/config/Config.h"
#include "game/core/Gamification.h"
#include "platform/render/LineRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprites.h"
#include "platform/ui/UiBuild.h"

namespace Quillon {

using namespace platform;

namespace {
constexpr float kTwoPi = 6.2831853f;
// A pulse never fades out entirely while the warning lasts: the lowest point keeps this share.
constexpr float kPulseFloor = 0.35f;
// What the line turns to at the height of a pulse, and how much wider it gets.
const Color kHotLine = Color::Hex(0xfff0c8);
constexpr float kLineSwell = 0.8f;

// Opaque at the picture's edges, fading to nothing a quarter of the way in; drawn sliced,
// its middle stays clear whatever the screen's size.
SpritePtr EdgeGlow() {
  static const SpritePtr sprite = [] {
    constexpr int kSize = 64;
    constexpr float kDepth = kSize * 0.5f;
    VectorCanvas c(kSize, kSize);
    c.Fill(VectorCanvas::RoundedRect(-1, -1, kSize + 2, kSize + 2, 0), [](glm::vec2 p) {
      const float edge = std::min({p.x, p.y, kSize - p.x, kSize - p.y});
      const float a = std::clamp(1.0f - edge / kDepth, 0.0f, 1.0f);
      return Color(1, 1, 1, a * a);
    });
    const float border = kDepth - 1;
    return Sprites::FromCanvas("RingWarningEdge", c, glm::vec4(border));
  }();
  return sprite;
}
}  // namespace

void RingWarning::Start() {
  if (ringLine) {
    lineColor_ = ringLine->startColor();
    lineWidth_ = ringLine->widthMultiplier();
  }
  Show(0);
}

void RingWarning::Update() {
  const Gamification* game = Gamification::Instance();
  float level = 0;
  if (game && player && player->gameObject().activeInHierarchy() && Config::isMatchActive() && warningDistance > 0) {
    const glm::vec3 p = player->position();
    const float gap = game->arenaRadius() - glm::length(glm::vec2(p.x, p.z));
    level = std::clamp(1.0f - gap / warningDistance, 0.0f, 1.0f);
  }
  level_ = level;
  if (level <= 0) {
    phase_ = 0;  // the next warning starts at the bottom of a pulse
  } else {
    phase_ = std::fmod(phase_ + Time::deltaTime() * pulsesPerSecond, 1.0f);
  }
  const float pulse = 0.5f - 0.5f * std::cos(kTwoPi * phase_);
  Show(level * (kPulseFloor + (1 - kPulseFloor) * pulse));
}

void RingWarning::Show(float flash) {
  flash_ = flash;
  if (edges) edges->setAlpha(flash * edgeAlpha);
  if (ringLine) {
    ringLine->setColor(Lerp(lineColor_, kHotLine, flash));
    ringLine->setWidthMultiplier(lineWidth_ * (1 + kLineSwell * flash));
  }
}

RingWarning& BuildRingWarning(Scene& scene, BattleRoyale& ring, Transform& player) {
  GameObject& object = scene.CreateObject("RingWarning");
  // Under the match's screens (sorting order 0 and up), over the arena.
  object.AddComponent<Canvas>().setSortingOrder(-10);
  RingWarning& warning = object.AddComponent<RingWarning>();
  warning.player = &player;
  warning.ringLine = ring.lineRenderer;
  RectTransform& border = UiBuild::Rect("Edges", object.transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  UiBuild::AddImage(border, EdgeGlow(), Color::Hex(0xff1a3c), ImageType::Sliced).setBorderScale(7.0f);
  warning.edges = &border.gameObject().AddComponent<CanvasGroup>();
  warning.edges->setBlocksRaycasts(false);
  return warning;
}

}  // namespace Quillon
