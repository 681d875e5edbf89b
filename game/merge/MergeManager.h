#pragma once

#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/anim/AnimationEventHandler.h"
#include "platform/routine/Routine.h"
#include "platform/routine/RoutineHandle.h"
#include "platform/tween/Tween.h"
#include "platform/ui/PointerEvents.h"

namespace platform {
class Button;
class Camera;
class EventSystem;
class GameObject;
class Image;
class RectTransform;
class Text;
class Transform;
}  // namespace platform

namespace Quillon {

class AutoMerge;
class AwardChest;
class EarningCollector;
class MergePreview;
class MergeSlot;

// The screen between matches: the formation as a board of card slots that the player
// drags cards across (a move onto an empty slot, a merge onto an equal card), the
// buying controls (gold, a card credit, a waiting deck card, a video, a ticket), the
// preview of the creature the next match starts with, and the battle button.
//
// The rules are split by concern: MergeManager.cpp (showing, hiding, layout, buttons),
// MergeManagerDrag.cpp (the pointer), MergeManagerPurchase.cpp (the buying controls,
// the pointed-out pair, low cards, the merge tutorial), MergeManagerAutoMerge.cpp (the
// auto-merge chain and the floating card's animated move).
class MergeManager : public platform::AnimationEventHandler,
                     public platform::PointerDownHandler,
                     public platform::DragHandler,
                     public platform::PointerUpHandler {
 public:
  static constexpr float kMoveCardSeconds = 0.25f;
  static constexpr float kAutoMergeStepDelay = 0.25f;
  static constexpr float kUpgradeFxSeconds = 0.5f;

  // Scene references.
  std::vector<MergeSlot*> slots;        // every slot widget, in board order
  std::vector<MergeSlot*> activeSlots;  // the ones shown so far; only grows
  MergeSlot* dragSlot = nullptr;        // the floating card under the finger
  MergeSlot* draggedSlot = nullptr;     // the board slot being dragged from, or none
  glm::vec2 spacing{24, 24};
  glm::vec2 slotSize{0, 0};
  platform::RectTransform* slotContainer = nullptr;  // the slots' parent: local positions are its
  // The area the rows must fit in: the container shrinks to it when the rows are wider
  // or taller (the layout itself stays in the slots' own units).
  platform::RectTransform* slotArea = nullptr;
  // Places left for the other parts of the board: the creature preview above the slots,
  // the auto-merge control at the slot panel's right, the award chest over everything.
  platform::RectTransform* previewArea = nullptr;
  platform::RectTransform* autoMergeArea = nullptr;
  platform::RectTransform* awardArea = nullptr;
  platform::GameObject* content = nullptr;
  platform::GameObject* fader = nullptr;
  platform::Button* purchaseBtn = nullptr;
  platform::Image* purchaseBtnAvatar = nullptr;
  platform::Text* purchaseCostTxt = nullptr;
  platform::Button* claimBtn = nullptr;
  platform::Image* claimBtnAvatar = nullptr;
  platform::Button* purchaseRvBtn = nullptr;
  platform::GameObject* purchaseRVBtnLabel = nullptr;
  platform::GameObject* purchaseRVBtnLoading = nullptr;
  platform::Button* purchaseTicketBtn = nullptr;
  platform::Text* characterLevelTxt = nullptr;
  std::vector<platform::GameObject*> tutorialItems;  // 0 the purchase hint, 1 the first merge
  EarningCollector* earningCollector = nullptr;      // merge gems fly to the header
  Quillon::AutoMerge* autoMergeBtn = nullptr;  // qualified: AutoMerge() is also the chain below
  AwardChest* awardChest = nullptr;
  MergePreview* preview = nullptr;  // the creature of the start level, drawn by its own camera
  platform::GameObject* miniMap = nullptr;
  platform::Camera* mainCamera = nullptr;

  static constexpr float kHintBounce = 18;
  static constexpr float kPurchasePulseScale = 1.06f;
  static constexpr float kPurchasePulseSeconds = 0.45f;  // how far the tutorial hints bob, canvas units

  int characterLevel = 0;  // the level the preview shows; 0 before the first
  int autoMergeCount = 0;
  glm::vec3 lastAutoMergeSlotPos{0};

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

  // Layout and the formation.
  void UpdateFormation(bool animated);
  void UpdateSlotsWithFormation();
  void ShallAddSlot();
  void SaveBoardToFormation();  // every active slot's level into the formation, then saved
  void Hide();

  // The buying controls.
  void AddCard();
  void UpdatePurchaseButton();
  void RefreshRewardVideoButtons();
  void UnlockFirstLockedSlot();
  void CheckMergables();
  void CheckLowLevels();
  void CheckLowlevel(MergeSlot& mergeSlot);
  void StopAlertingSlots();
  void CheckTutorial();

  platform::Routine UpdateCharacter(bool showFX);

  // The pointer, through the screen's raycast.
  void OnPointerDown(platform::PointerEventData& data) override;
  void OnDrag(platform::PointerEventData& data) override;
  void OnPointerUp(platform::PointerEventData& data) override;

  void ButtonHandler(platform::GameObject& sender);
  void AnimationEvent(const std::string& type) override;

  // Auto-merge: true when it started a merge.
  bool AutoMerge();
  void MoveCard(MergeSlot& from, MergeSlot& to);
  void MoveCardHandler(glm::vec2 pos);
  void MoveCardCompleteHandler(glm::vec2 targetSlotPos);

  bool isShown() const;
  MergeSlot* SlotAt(int index) const;  // the active slot of that formation index, or null
  // Where the layout puts a slot of a board of `count` active slots.
  glm::vec2 SlotPosition(int slot, int count) const;

 private:
  std::vector<MergeSlot*> HitSlots(glm::vec2 screen) const;
  glm::vec2 BoardPosition(glm::vec2 screen) const;
  void FitSlotContainer(int count, bool animated);
  void ShowTutorialItem(std::size_t item, bool shown);
  void PlayPurchaseAnimations(bool play);

  platform::EventSystem* eventSystem_ = nullptr;
  platform::TweenHandle moveTween_;
  platform::TweenHandle fitTween_;
  platform::TweenHandle purchasePulse_;  // the purchase button breathing while it buys
  std::vector<platform::TweenHandle> hintTweens_;
  std::vector<glm::vec2> hintRest_;  // where each hint stands when it does not bob
  platform::RoutineHandle characterRoutine_;
  bool leavingForMatch_ = false;
  // The pointer carrying the card (the mouse is -1); other fingers are ignored meanwhile.
  static constexpr int kNoPointer = -1000000;
  int dragPointer_ = kNoPointer;
};

}  // namespace Quillon
