#pragma once

#include <string>
#include <vector>

#include "platform/scene/Component.h"

namespace platform {
class Animation;
}  // namespace platform

namespace Quillon {

// One moment of a widget's pose within a clip: at `time` (0 … 1 of the clip) the widget
// stands at `scale` times its size, turned `angle` degrees.
struct PoseKey {
  float time = 0;
  float scale = 1;
  float angle = 0;
};

// Gives a user-interface clip its look: while the object's Animation plays a clip that
// has a curve here, the widget's scale and turn follow the curve, eased between keys.
// When the clip stops the widget is left at the curve's last key. The clips themselves
// keep their lengths and events; this is only what they move.
class ClipPose : public platform::Component {
 public:
  platform::Animation* animation = nullptr;  // the object's own when not set

  void SetCurve(std::string clipName, std::vector<PoseKey> keys);
  void Awake() override;
  void LateUpdate() override;

  // The pose of a curve at `time`, eased between the keys around it.
  static PoseKey Sample(const std::vector<PoseKey>& keys, float time);

 private:
  const std::vector<PoseKey>* CurveOf(const std::string& clipName) const;
  void Apply(const PoseKey& pose);

  std::vector<std::pair<std::string, std::vector<PoseKey>>> curves_;
  const std::vector<PoseKey>* posed_ = nullptr;  // the curve applied last frame
};

}  // namespace Quillon
