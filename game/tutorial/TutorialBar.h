#pragma once

#include <string>
#include <vector>

#include "game/ui/EarningCollectorListener.h"
#include "platform/scene/Component.h"
#include "platform/tween/Tween.h"

namespace platform {
class GameObject;
class RectTransform;
class Text;
}  // namespace platform

namespace Quillon {

class EarningCollector;

// The guided match's progress: a bar that fills a quarter per completed step, a divider
// per step that pays the step's gold when the fill reaches it, the step's title, and
// the skip button.
class TutorialBar : public platform::Component, public EarningCollectorListener {
 public:
  static constexpr float kFillSeconds = 0.5f;

  platform::RectTransform* stepBar = nullptr;           // scaled horizontally from 0 to 1
  std::vector<platform::RectTransform*> dividers;       // one per step; where its gold starts
  platform::Text* titleTxt = nullptr;
  platform::GameObject* skipButton = nullptr;  // hidden once the last step is done
  // What stands where the bar does (the elimination announcements): moved down under the
  // bar while it shows, and back after.
  platform::RectTransform* makesRoom = nullptr;
  float roomHeight = 0;
  EarningCollector* earningCollector = nullptr;         // pays gold, listened to by this bar
  int currentStep = 0;
  int lastCompletedStep = 0;

  void OnEnable() override;  // shown with an empty bar
  void OnDisable() override;

  void SetStep(int step, const std::string& title);
  void CompleteStep(int step);
  // "SkipTutorialBtn": the guided match ends here, at whichever step.
  void SkipHandler();
  void DidCompleteCollection() override;

  float fill() const;

 private:
  void SetFill(float value);
  void MakeRoom(bool shown);
  void PayStep(int step);

  platform::TweenHandle fillTween_;
  bool roomMade_ = false;
};

}  // namespace Quillon
