#pragma once

#include <string>
#include <vector>

#include "game/ui/UiTypes.h"
#include "platform/render/Color.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"

namespace platform {
class GameObject;
class Image;
class Text;
}  // namespace platform

namespace Quillon {

// How a banner of one colour is painted: its glows and backgrounds take backColor
// (the backgrounds at half alpha), its lines frontColor.
struct MatchAlertColorTheme {
  MatchAlertColor color = MatchAlertColor::None;
  platform::Color backColor = platform::Color::White();
  platform::Color frontColor = platform::Color::White();
};

// The banner across the arena for a moment ("DEATH MATCH STARTED", "AWESOME!"): one
// alert at a time, in its colour theme; a new alert replaces the one shown.
class MatchAlert : public platform::Component {
 public:
  // Shown while an alert runs, hidden otherwise.
  platform::GameObject* content = nullptr;
  std::vector<platform::Image*> backgrounds;
  std::vector<platform::Image*> lines;
  std::vector<platform::Image*> glows;
  platform::Text* labelTxt = nullptr;
  std::vector<MatchAlertColorTheme> themes;
  float defaultDuration = 2;

  // A duration of exactly 0 stands for defaultDuration.
  void AlertHandler(const std::string& message, MatchAlertColor color, float duration);

 private:
  platform::Routine ShowAlert(MatchAlertColor color, float duration);
  void ApplyTheme(MatchAlertColor color);

  platform::RoutineHandle alertRoutine_;
  // The alert being shown: one at a time, kept here with room for any, so that an alert
  // during play allocates nothing.
  std::string message_;
};

}  // namespace Quillon
