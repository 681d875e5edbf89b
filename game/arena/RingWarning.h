#pragma once

#include "platform/render/Color.h"
#include "platform/scene/Component.h"

namespace platform {
class CanvasGroup;
class LineRenderer;
class Scene;
class Transform;
}  // namespace platform

namespace Quillon {

class BattleRoyale;

// Warns the player who runs close to the closing ring: while a match is on and the
// player is within warningDistance of the ring's edge, the screen's edges pulse red and
// the ring's line brightens and widens with each pulse, the stronger the closer. Being
// outside still puts the player out; this only says it is about to happen. Every
// reference may be missing (a headless run): that part is simply not shown.
class RingWarning : public platform::Component {
 public:
  float warningDistance = 4;  // world units inside the edge where the warning starts
  float pulsesPerSecond = 1.6f;
  float edgeAlpha = 0.75f;  // the edges' opacity at the height of a full pulse
  platform::Transform* player = nullptr;
  platform::LineRenderer* ringLine = nullptr;
  platform::CanvasGroup* edges = nullptr;  // the red border, faded by the pulse

  // 0 far from the edge … 1 at it (and beyond it).
  float level() const { return level_; }
  // The level at this moment of the pulse: what the edges and the line show.
  float flash() const { return flash_; }

  void Start() override;
  void Update() override;

 private:
  void Show(float flash);

  float level_ = 0;
  float flash_ = 0;
  float phase_ = 0;
  platform::Color lineColor_ = platform::Color::White();
  float lineWidth_ = 0;
};

// The warning's object with an overlay canvas of its own (the red border), over the
// arena but under the match's screens, wired to the ring's line and the player.
RingWarning& BuildRingWarning(platform::Scene& scene, BattleRoyale& ring, platform::Transform& player);

}  // namespace Quillon
