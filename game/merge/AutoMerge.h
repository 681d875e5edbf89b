#pragma once

#include <deque>
#include <string>

#include "platform/anim/AnimationEventHandler.h"

namespace platform {
class Animation;
class Button;
class GameObject;
class Text;
}  // namespace platform

namespace Quillon {

class MergeManager;
class TutorialTip;

// The board's auto-merge button: while the player holds credits it shows their count
// and a tap merges every pair of equal cards in one animated chain; without credits it
// offers more for a rewarded video or a ticket. Credits arrive in parcels, one per
// bounce of the button, with the screen blocked until the last one has landed.
class AutoMerge : public platform::AnimationEventHandler {
 public:
  static constexpr const char* kNoCardAlert = "THERE IS NO CARD TO MERGE";
  static constexpr const char* kBounceClip = "AutoMergeBounce";
  static constexpr const char* kBounceEvent = "DidCompleteBounce";
  // A parcel is a fifth of the award, rounded up.
  static constexpr float kParcelShare = 0.2f;

  MergeManager* mergeManager = nullptr;
  platform::Button* button = nullptr;
  platform::GameObject* autoMergeCountBox = nullptr;
  platform::Text* autoMergeCountTxt = nullptr;
  platform::GameObject* autoMergeRVBox = nullptr;
  platform::GameObject* autoMergeRVIcon = nullptr;
  platform::GameObject* autoMergeTicketIcon = nullptr;
  platform::Text* autoMergeRVCountTxt = nullptr;
  TutorialTip* tutorialThumb = nullptr;  // the one-time hint on the button; may be missing
  platform::Animation* bounceAnim = nullptr;      // its clip reports kBounceEvent at the end of each bounce
  std::deque<int> saveAmounts;                    // parcels still to arrive, first first

  void Start() override;
  void OnDisable() override;

  void Refresh();
  void UpdateButtons(bool state);
  void ButtonHandler();
  // Credits `amount` in parcels; an amount below 1 is ignored, as no parcel would ever
  // arrive to lift the tap blocker.
  void AwardCredit(int amount);
  void AnimationEvent(const std::string& type) override;

  // The parcels AwardCredit splits `amount` into.
  static std::deque<int> Parcels(int amount);

 private:
  void FinishDelivery();
};

}  // namespace Quillon
