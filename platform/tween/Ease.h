#pragma once

namespace platform {

// Easing curves: each maps the share of a pass (0 … 1) to the share of the way.
enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InBack,  // the Back curves overshoot by the usual 10 %
  OutBack,
  InOutBack,
  OutBounce,
};

float EaseValue(Ease ease, float t);

}  // namespace platform
