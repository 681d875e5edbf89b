/*
 * Drives the merge board with pointer events and button taps, in routines that span many frames.
 * Play waits for an idle board, answers an offer, collects achievements and the daily reward, then
 * makes one gesture per pass until no choice applies. The scene can change during a wait, so the
 * loop looks the board up again on each pass instead of keeping a pointer. Achievement claims and
 * board gestures share the counter gestures_, which bounds the loop. AnswerMatchNotices stands
 * apart from the class and works through pop-ups until neither of its two kinds is open.
 */
#include "app/common/BoardPlayer.h"

#include <algorithm>
#include <vector>

#include "app/common/DailyRewardPlayer.h"
#include "app/common/ScreenTaps.h"
#include "game/config/Config.h"
#include "game/core/Gamification.h"
#include "game/merge/MergeManager.h"
#include "game/merge/MergeSlot.h"
#include "game/progression/EnvironmentItem.h"
#include "game/services/RewardVideo.h"
#include "game/ui/AchievementController.h"
#include "game/ui/AchievementListItem.h"
#include "game/ui/PopUp.h"
#include "game/ui/UIController.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"

namespace stompfest {

namespace {
// A finger apart from the mouse, real touches and the taps of ScreenTaps.
constexpr int kDragPointer = 1001;
// The drag moves once a frame, so this is also the number of frames spent moving.
constexpr int kDragSteps = 6;

// Corners 0 and 2 are diagonal opposites, so their midpoint is the centre whatever the size of the
// rectangle.
glm::vec2 ScreenCentre(const platform::RectTransform& rect) {
  glm::vec2 corners[4];
  rect.GetScreenCorners(corners);
  return (corners[0] + corners[2]) * 0.5f;
}

bool Pressable(const platform::Button* button) {
  return button && button->gameObject().activeInHierarchy() && button->IsInteractable();
}

bool TapAtButton(platform::Button& button) {
  platform::EventSystem* events = platform::EventSystem::current();
  if (!events) return false;
  const auto* rect = button.gameObject().GetComponent<platform::RectTransform>();
  return rect && events->TapAt(ScreenCentre(*rect));
}

// The shown, pressable button of that name under `root`, tapped where a finger would.
bool TapIn(platform::Transform& root, const char* name) {
  // A match that is hidden or disabled does not end the search: it goes on through the children
  // and then the siblings, so a pressable button of the same name further on is still found.
  if (root.gameObject().name() == name)
    if (auto* button = root.gameObject().GetComponent<platform::Button>(); Pressable(button)) return TapAtButton(*button);
  for (platform::Transform* child : root.children())
    if (TapIn(*child, name)) return true;
  return false;
}

// A claim waits for its award's coins to land before the next look.
platform::Routine ClaimItem(Quillon::AchievementListItem& item) {
  // With no button tapped there is no award to wait for. The item is held by reference across
  // frames, so it must outlive this routine.
  if (!TapIn(item.transform(), "MissionClaimBtn")) co_return;
  co_await platform::WaitWhile([&item] { return item.isCollecting(); });
}

bool AnyPopUpOpen(const Quillon::UIController& screen) {
  for (const auto& [type, popUp] : screen.popUpLib)
    if (screen.IsPopUpOpen(type)) return true;
  return false;
}
}  // namespace

Quillon::MergeManager* Board() {
  return platform::FrameLoop::Current().scene().FindObjectOfType<Quillon::MergeManager>();
}

Quillon::MergeManager* IdleBoard() {
  Quillon::MergeManager* board = Board();
  const Quillon::UIController* screen = ScreenController();
  if (!board || !board->isShown() || !screen) return nullptr;
  if (screen->tapBlocker && screen->tapBlocker->activeInHierarchy()) return nullptr;
  if (AnyPopUpOpen(*screen) || board->draggedSlot) return nullptr;
  if (board->dragSlot && board->dragSlot->gameObject().activeInHierarchy()) return nullptr;
  if (board->fader && board->fader->activeInHierarchy()) return nullptr;
  return board;
}

namespace {
// The two slots of the pair worth merging most: the highest level that shows twice and
// can still grow; none when every card is alone or at the top.
std::pair<Quillon::MergeSlot*, Quillon::MergeSlot*> BestPair(const Quillon::MergeManager& board) {
  const Quillon::Gamification* game = Quillon::Gamification::Instance();
  // Without a Gamification the top is 0, so slots of level 0 and up are skipped and no pair is
  // found.
  const int top = game ? game->maxCharacterLevel() : 0;
  std::pair<Quillon::MergeSlot*, Quillon::MergeSlot*> best{nullptr, nullptr};
  for (std::size_t i = 0; i < board.activeSlots.size(); ++i) {
    Quillon::MergeSlot* a = board.activeSlots[i];
    if (a->state() != Quillon::SlotState::Allocated || a->level() >= top) continue;
    // Only a strictly higher level replaces the best pair, so the earliest pair wins a tie. With
    // levels 2, 5, 2, 5, 3 the first pass takes slots 0 and 2, the next replaces them with slots 1
    // and 3, and the rest are skipped.
    if (best.first && best.first->level() >= a->level()) continue;
    for (std::size_t j = i + 1; j < board.activeSlots.size(); ++j)
      if (board.activeSlots[j]->state() == Quillon::SlotState::Allocated && board.activeSlots[j]->level() == a->level()) {
        best = {a, board.activeSlots[j]};
        break;
      }
  }
  return best;
}
}  // namespace

platform::Routine BoardPlayer::Play() {
  // After a match the board fades in; on a first launch the level start shows instead.
  co_await platform::WaitUntil([] {
    return IdleBoard() != nullptr || IsPopUpOpen(Quillon::PopUpType::Start) || Quillon::Config::isMatchActive() ||
           IsPopUpOpen(Quillon::PopUpType::SpecialOffer);
  });
  // An offer may greet the board.
  if (IsPopUpOpen(Quillon::PopUpType::SpecialOffer)) co_await AnswerSpecialOffer();
  // The wait above also ends on the start pop-up or a running match, and in those cases there is
  // no board to play.
  if (!IdleBoard()) co_return;
  if (playsBoard_) co_await ClaimAchievements();
  bool visitedShop = false;
  if (playsBoard_) co_await ClaimTodaysDailyReward();
  while (playsBoard_ && gestures_ < kMaxGestures) {
    co_await platform::WaitForSeconds(kReactionSeconds);
    // The last gesture may have left cards moving or a pop-up open, so the next look waits for
    // them. The second condition ends the wait when the board is gone, which would otherwise never
    // become idle.
    co_await platform::WaitUntil([] { return IdleBoard() != nullptr || !Board(); });
    Quillon::MergeManager* board = Board();
    if (!board) co_return;
    // Counted before anything is tried and taken back below when nothing applied: after 12
    // gestures the final pass goes to 13 and back to 12. The warning after the loop therefore
    // means that the limit was really reached.
    ++gestures_;
    // What a player reaches for first: a free card waiting, then a card the gold buys.
    if (TapButton("ClaimBtn") || TapButton("PurchaseBtn")) continue;
    if (UseAutoMergeCredit()) continue;
    if (auto [left, right] = BestPair(*board); left) {
      // The later slot's card is dragged onto the earlier one. BestPair sets both pointers or
      // neither, so testing left is enough.
      co_await Drag(*right, *left);
      continue;
    }
    if (TapSlotUnlock()) continue;
    // One visit to the shop a board: a purchase that did not go through is not retried.
    if (const auto* game = Quillon::Gamification::Instance();
        !visitedShop && game && game->ShallShowEnvironmentBadge()) {
      visitedShop = true;
      co_await BuyEnvironment();
      continue;
    }
    --gestures_;
    break;
  }
  if (gestures_ >= kMaxGestures) platform::Log::Warning("board player: still busy after ", kMaxGestures, " gestures");
  co_await platform::WaitForSeconds(kReactionSeconds);
  // When playsBoard_ is false the loop is skipped and the battle button is the next thing tapped.
  // After the gesture limit, a last animation may still be running, hence the second wait for an
  // idle board.
  co_await platform::WaitUntil([] { return IdleBoard() != nullptr || !Board(); });
  TapButton("BattleBtn");
}

platform::Routine BoardPlayer::ClaimAchievements() {
  Quillon::UIController* screen = ScreenController();
  if (!screen || !screen->achievementController || !screen->achievementBadge || !screen->achievementBadge->activeInHierarchy())
    co_return;
  co_await platform::WaitForSeconds(kReactionSeconds);
  if (!TapButton("AchievementControllerBtn")) co_return;
  platform::GameObject* shown = screen->achievementController;
  auto* list = shown->GetComponent<Quillon::AchievementController>();
  co_await platform::WaitForFrame{};
  // The list is sorted with the claimable missions on top; each claim sorts it again.
  for (int claims = 0; list && shown->activeInHierarchy() && claims < kMaxGestures; ++claims) {
    co_await platform::WaitForSeconds(kReactionSeconds);
    // The search restarts from the top after each claim, because an iterator from before the claim
    // may no longer be valid once the list is sorted again.
    const auto claimable = std::find_if(list->items.begin(), list->items.end(),
                                        [](const Quillon::AchievementListItem* item) { return item->canClaim(); });
    if (claimable == list->items.end()) break;
    ++gestures_;
    co_await ClaimItem(**claimable);
  }
  co_await platform::WaitForSeconds(kReactionSeconds);
  if (shown->activeInHierarchy()) TapIn(shown->transform(), "CloseBtn");
  // Returning only once the screen is gone keeps Play's next step from starting underneath it.
  co_await platform::WaitWhile([shown] { return shown->activeInHierarchy(); });
}

platform::Routine AnswerMatchNotices() {
  using Quillon::PopUpType;
  constexpr int kMostNotices = 64;
  for (int notices = 0; notices < kMostNotices; ++notices) {
    Quillon::UIController* screen = ScreenController();
    if (!screen) co_return;
    // Both pop-ups are looked up afresh each round, since answering one may close it or bring up
    // another. When both are open the league is answered first.
    Quillon::PopUp* league = screen->IsPopUpOpen(PopUpType::LeagueComplete) ? screen->popUp(PopUpType::LeagueComplete) : nullptr;
    Quillon::PopUp* mission =
        screen->IsPopUpOpen(PopUpType::AchievementComplete) ? screen->popUp(PopUpType::AchievementComplete) : nullptr;
    if (!league && !mission) co_return;
    co_await platform::WaitForSeconds(BoardPlayer::kReactionSeconds);
    if (league) {
      TapIn(league->transform(), "CloseBtn");
    } else if (mission->achievementItem && mission->achievementItem->canClaim()) {
      // Claiming does not tap the close button. If the notice is still open next round, canClaim
      // decides whether it is claimed or closed.
      co_await ClaimItem(*mission->achievementItem);
    } else {
      TapIn(mission->transform(), "CloseBtn");
    }
    co_await platform::WaitForFrame{};
  }
}

bool BoardPlayer::UseAutoMergeCredit() {
  const Quillon::Gamification* game = Quillon::Gamification::Instance();
  Quillon::MergeManager* board = Board();
  // BestPair passes over cards at the top level, so two of those alone do not lead to a credit
  // being spent.
  if (!game || !board || game->autoMergeCredit() <= 0 || !BestPair(*board).first) return false;
  return TapButton("AutoMergeBtn");
}

platform::Routine BoardPlayer::Drag(Quillon::MergeSlot& from, Quillon::MergeSlot& to) {
  platform::EventSystem* events = platform::EventSystem::current();
  if (!events) co_return;
  // Both ends are measured once, before the press. The release comes seven frames later, and the
  // slots are expected to stay in place until then.
  const glm::vec2 start = ScreenCentre(from.rect());
  const glm::vec2 end = ScreenCentre(to.rect());
  events->Process({kDragPointer, platform::PointerPhase::Began, start});
  for (int step = 1; step <= kDragSteps; ++step) {
    co_await platform::WaitForFrame{};
    // From x = 100 to x = 400 the moves land at 150, 200 and so on; the sixth has t = 1 and lands
    // exactly on the target.
    const float t = static_cast<float>(step) / kDragSteps;
    events->Process({kDragPointer, platform::PointerPhase::Moved, start + (end - start) * t});
  }
  // The release gets a frame of its own, after the move that reaches the target.
  co_await platform::WaitForFrame{};
  events->Process({kDragPointer, platform::PointerPhase::Ended, end});
}

platform::Routine BoardPlayer::AnswerSpecialOffer() {
  co_await platform::WaitForSeconds(kReactionSeconds);
  // The video button is tried only when a video is available; if there is none, or the tap fails,
  // the offer is declined.
  if (!Quillon::RewardVideo::isAvailable() || !TapButton("SpecialOfferRVBtn")) {
    TapButton("CloseBtn");
    co_return;
  }
  // The video plays and pays; a gold pack's coins fly before the offer closes.
  co_await platform::WaitUntil([] { return !IsPopUpOpen(Quillon::PopUpType::SpecialOffer) || !Board(); });
}

platform::Routine BoardPlayer::BuyEnvironment() {
  if (!TapButton("EnvironmentShopBtn")) co_return;
  co_await platform::WaitForSeconds(kReactionSeconds);
  Quillon::UIController* screen = ScreenController();
  Quillon::PopUp* shop = screen ? screen->popUp(Quillon::PopUpType::EnvironmentShop) : nullptr;
  if (!shop || !shop->isOpen()) co_return;
  // The first locked environment: the badge says the gems cover it.
  Quillon::EnvironmentItem* bought = nullptr;
  for (Quillon::EnvironmentItem* item : shop->environmentItems)
    if (item->state() == Quillon::EnvironmentItem::kLocked && Pressable(item->purchaseButton)) {
      // Only the first locked item with a pressable button is tried, and the loop ends even if the
      // tap fails, so a visit makes at most one purchase.
      if (TapAtButton(*item->purchaseButton)) bought = item;
      break;
    }
  co_await platform::WaitForSeconds(kReactionSeconds);
  // A set pointer only says that the tap was delivered. The selection button is checked after the
  // pause, when the purchase has had time to show.
  if (bought && Pressable(bought->selectionBtn)) {
    TapAtButton(*bought->selectionBtn);
    // The new arena loads behind its message.
    co_await platform::WaitForSeconds(kReactionSeconds);
    co_await platform::WaitWhile([screen] { return screen->isAlertShown(); });
  }
  TapButton("CloseBtn");
}

bool BoardPlayer::TapSlotUnlock() {
  Quillon::MergeManager* board = Board();
  if (!board) return false;
  // The first slot that qualifies decides the result: if its tap fails, later slots are not tried
  // and Play moves on to the shop.
  for (Quillon::MergeSlot* slot : board->activeSlots)
    if (slot->state() == Quillon::SlotState::Locked && slot->canAffordSlotUnlock() && Pressable(slot->unlockBtn))
      return TapAtButton(*slot->unlockBtn);
  return false;
}

}  // namespace stompfest
