// The gallery's pictures of the game's screens, in the order a player meets them.
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/common/AutoplayBot.h"
#include "app/common/Gallery.h"
#include "app/common/GalleryDailyShots.h"
#include "app/common/GalleryTutorialShots.h"
#include "app/common/ScreenTaps.h"
#include "game/config/Config.h"
#include "game/core/EventManager.h"
#include "game/core/Gamification.h"
#include "game/merge/AutoMerge.h"
#include "game/merge/Economy.h"
#include "game/merge/MergeManager.h"
#include "game/merge/MergeSlot.h"
#include "game/services/AdTypes.h"
#include "game/scene/ArenaEnvironment.h"
#include "game/services/Interstitial.h"
#include "game/services/RewardVideo.h"
#include "game/ui/UIController.h"
#include "platform/core/FrameLoop.h"
#include "platform/input/Input.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/services/AdMediation.h"
#include "platform/time/Time.h"
#include "platform/ui/RectTransform.h"

namespace stompfest {

namespace {
using platform::services::AdMediation;
using Quillon::PopUpType;

// A pop-up opened over the level start and closed again for the next picture.
GalleryShot PopUpShot(const char* name, PopUpType type) {
  GalleryShot shot;
  shot.name = name;
  shot.show = [type] {
    if (Quillon::UIController* screen = ScreenController()) screen->ShowPopUp(type);
  };
  shot.settleSeconds = 1.2;
  shot.hide = [type] {
    if (Quillon::UIController* screen = ScreenController()) screen->HidePopUp(type);
  };
  return shot;
}

// An advertisement closes as a person closes it: once its close button shows.
void CloseAd() {
  if (!AdMediation::PressClose()) {
    AdMediation::Tick(60);
    AdMediation::PressClose();
  }
}

GalleryShot AdShot(const char* name, bool rewarded) {
  GalleryShot shot;
  shot.name = name;
  shot.ready = [rewarded] {
    return rewarded ? Quillon::RewardVideo::isAvailable() : Quillon::Interstitial::isAvailable();
  };
  shot.show = [rewarded] {
    if (rewarded) {
      Quillon::RewardVideo::Show(Quillon::RewardVideoType::GemMultiplier);
    } else {
      Quillon::Interstitial::Show();
    }
  };
  shot.settleSeconds = 1.0;
  shot.hide = CloseAd;
  return shot;
}

// The match in play: the start tapped as a player taps it, the bot steering towards the
// food and the opponents, until the arena is busy around the player.
GalleryShot MatchShot() {
  GalleryShot shot;
  shot.name = "match";
  shot.show = [] {
    TapButton("StartBattleBtn");
    platform::FrameLoop::Current().scene().CreateObject("GalleryBot").AddComponent<AutoplayBot>();
  };
  shot.settleSeconds = 9;
  return shot;
}

// The last stretch of the match: the death match's clock and its banner.
GalleryShot DeathMatchShot() {
  GalleryShot shot;
  shot.name = "death-match";
  shot.ready = [] { return Quillon::Config::isMatchActive(); };
  shot.show = [] {
    if (Quillon::Gamification* game = Quillon::Gamification::Instance())
      game->setDeathMatchStartTime(platform::Time::time());
  };
  shot.settleSeconds = 1.5;
  return shot;
}

// The match won: the End pop-up opens with the league completed over it.
GalleryShot WinShot() {
  GalleryShot shot;
  shot.name = "league-complete";
  shot.ready = [] { return Quillon::Config::isMatchActive(); };
  shot.show = [] {
    // As the last one standing: first place, the gold medal.
    if (Quillon::Gamification* game = Quillon::Gamification::Instance()) game->setMatchRanking(1);
    if (Quillon::EventManager* bus = Quillon::EventManager::Instance())
      bus->SendEvent(Quillon::GameEventType::PlayerDidWin);
  };
  shot.settleSeconds = 4;
  return shot;
}

// The league notice continued from as a player does: the won match's completed
// missions are presented next, the first of them with its claim buttons.
GalleryShot AchievementCompleteShot() {
  GalleryShot shot;
  shot.name = "achievement-complete";
  shot.ready = [] { return IsPopUpOpen(PopUpType::LeagueComplete); };
  shot.show = [] { TapButton("CloseBtn"); };
  shot.settleSeconds = 1.2;
  return shot;
}

// A list screen of the menu over the board, opened and closed again.
GalleryShot ScreenShot(const char* name, bool achievements) {
  GalleryShot shot;
  shot.name = name;
  shot.ready = IsMergeBoardShown;
  shot.show = [achievements] {
    Quillon::UIController* screen = ScreenController();
    if (!screen) return;
    if (Quillon::Gamification* game = Quillon::Gamification::Instance(); game && achievements) {
      // A player some matches on: missions under way, one of them complete.
      game->achievementManager.Log(Quillon::AchievementType::Collection, 12, false);
      game->achievementManager.Log(Quillon::AchievementType::Eliminate, 9, false);
      game->achievementManager.Log(Quillon::AchievementType::Bonus, 1, true);
    }
    TapButton(achievements ? "AchievementControllerBtn" : "LeagueControllerBtn");
  };
  shot.settleSeconds = 1.2;
  shot.hide = [achievements] {
    Quillon::UIController* screen = ScreenController();
    platform::GameObject* shown = screen ? (achievements ? screen->achievementController : screen->leagueController) : nullptr;
    if (shown) shown->SetActive(false);
  };
  return shot;
}

// The league notice closed as a player closes it: the End pop-up with the gold medal,
// its earnings and the multiplier bar under way.
GalleryShot EndShot() {
  GalleryShot shot;
  shot.name = "end-medal";
  shot.show = [] { TapButton("CloseBtn"); };
  shot.settleSeconds = 1;
  return shot;
}
Quillon::MergeManager* Board() {
  Quillon::UIController* screen = ScreenController();
  return screen ? screen->mergeBoard() : nullptr;
}

glm::vec2 SlotCentre(int index) {
  Quillon::MergeManager* board = Board();
  Quillon::MergeSlot* slot = board ? board->SlotAt(index) : nullptr;
  if (!slot) return {0, 0};
  glm::vec2 corners[4];
  slot->rect().GetScreenCorners(corners);
  return (corners[0] + corners[2]) * 0.5f;
}

// The End pop-up closed as a player closes it, into the board: a full formation of a
// player some matches on, its best pair pointed out since nothing else can be done.
GalleryShot BoardShot() {
  GalleryShot shot;
  shot.name = "merge-board";
  shot.ready = [] {
    if (IsPopUpOpen(PopUpType::End)) TapButton("NoThanksBtn");
    return IsMergeBoardShown();
  };
  shot.show = [] {
    Quillon::Gamification* game = Quillon::Gamification::Instance();
    Quillon::MergeManager* board = Board();
    if (!game || !board) return;
    game->setFormation({5, 3, 4, 1, 2, 3, 2, -1});
    game->SaveFormation();
    game->setGem(120);
    Quillon::Config::setMergeTutorial(2);  // long behind such a player
    board->UpdateFormation(false);
    board->UpdatePurchaseButton();
    board->StartCoroutine(board->UpdateCharacter(false));
  };
  shot.settleSeconds = 1.2;
  return shot;
}

// A card carried by the finger from its slot towards its twin, both framed.
GalleryShot DragShot() {
  GalleryShot shot;
  shot.name = "merge-drag";
  shot.ready = IsMergeBoardShown;
  shot.show = [] {
    const glm::vec2 from = SlotCentre(1), to = SlotCentre(5);
    platform::Input::QueuePointer(0, platform::PointerPhase::Began, from);
    platform::Input::QueuePointer(0, platform::PointerPhase::Moved, from + (to - from) * 0.6f + glm::vec2(40, 30));
  };
  shot.settleSeconds = 0.6;
  shot.hide = [] { platform::Input::QueuePointer(0, platform::PointerPhase::Ended, SlotCentre(1)); };
  return shot;
}

Quillon::MergeManager* ShownBoard() {
  Quillon::UIController* screen = ScreenController();
  return screen && IsMergeBoardShown() ? screen->mergeBoard() : nullptr;
}

// Waits for the board between matches; from the End pop-up it gets there as a player
// does, by taking the payout without the multiplier.
std::function<bool()> BoardReady() {
  auto asked = std::make_shared<bool>(false);
  auto shownSince = std::make_shared<double>(-1);
  return [asked, shownSince] {
    const double now = platform::Time::unscaledTimeAsDouble();
    if (!ShownBoard() || IsPopUpOpen(PopUpType::End)) {
      if (!*asked) *asked = TapButton("NoThanksBtn");
      *shownSince = -1;
      return false;
    }
    // The End pop-up's fade has cleared and the payout has landed.
    if (*shownSince < 0) *shownSince = now;
    const Quillon::UIController* screen = ScreenController();
    return now - *shownSince >= 1.0 && (!screen->tapBlocker || !screen->tapBlocker->activeSelf());
  };
}

// Auto-merge under way: two pairs and a credit, the button tapped, the floating card
// caught on its way to its twin; the header shows a deck of waiting cards.
GalleryShot AutoMergeShot() {
  GalleryShot shot;
  shot.name = "auto-merge";
  shot.ready = BoardReady();
  shot.show = [] {
    Quillon::MergeManager* board = ShownBoard();
    Quillon::Gamification* game = Quillon::Gamification::Instance();
    if (!board || !game) return;
    while (game->formation().size() < 4) game->ExpandFormation(0);
    // Pairs in a row, and beyond them what the board held, every other card equal.
    std::vector<int> formation = game->formation();
    for (std::size_t i = 0; i < formation.size(); ++i)
      if (i < 4 || formation[i] > 0) formation[i] = i % 2 == 0 ? 2 : 3;
    game->setFormation(formation);
    game->SaveFormation();
    board->UpdateFormation(false);
    game->setAutoMergeCredit(std::max(game->autoMergeCredit(), 2));
    // Daily rewards' cards waiting in the header, more than its deck shows.
    if (game->cardDeck().empty()) {
      for (int level : {3, 3, 2, 2, 2, 1, 1}) game->AddCardToDeck(level);
      if (Quillon::EventManager* bus = Quillon::EventManager::Instance())
        bus->SendEvent(Quillon::UIRefreshType::RefreshCardDeck);
    }
    if (board->autoMergeBtn) board->autoMergeBtn->Refresh();
    TapButton("AutoMergeBtn");
  };
  shot.settleSeconds = 0.15;
  return shot;
}

// The card award of a video: the dimmed screen with its cards popping in.
GalleryShot AwardChestShot() {
  GalleryShot shot;
  shot.name = "award-chest";
  // Once the chain is over and the screen takes taps again.
  shot.ready = [] {
    const Quillon::UIController* screen = ScreenController();
    return ShownBoard() && screen->tapBlocker && !screen->tapBlocker->activeSelf();
  };
  shot.show = [] {
    if (Quillon::EventManager* bus = Quillon::EventManager::Instance())
      bus->SendAdRewardEvent(Quillon::RewardVideoType::CardPurchase);
  };
  shot.settleSeconds = 0.62;
  return shot;
}

// The match in play in each environment, loaded as the shop loads it: the first is the
// one the match began in.
GalleryShot EnvironmentShot(int index) {
  GalleryShot shot;
  shot.name = "environment-" + std::to_string(index + 1);
  shot.ready = [] { return Quillon::Config::isMatchActive(); };
  shot.show = [index] {
    if (Quillon::Gamification* game = Quillon::Gamification::Instance()) game->ChangeEnvironment(index);
  };
  // Past the loading message.
  shot.settleSeconds = index == 0 ? 0.2 : 1.0;
  return shot;
}

// A player with gems on the board opens the shop: one environment owned beside the
// first, the next one affordable, the last one not.
// The shop and the offer open over the board, as from its menu: a list screen the
// gallery left open is closed first.
void BackToTheBoard() {
  Quillon::UIController* screen = ScreenController();
  if (!screen) return;
  for (platform::GameObject* list : {screen->leagueController, screen->achievementController})
    if (list && list->activeSelf()) list->SetActive(false);
  screen->SwitchGameMenu(true);
}

GalleryShot EnvironmentShopShot() {
  GalleryShot shot = PopUpShot("environment-shop", PopUpType::EnvironmentShop);
  shot.ready = BoardReady();
  shot.show = [] {
    BackToTheBoard();
    if (Quillon::Gamification* game = Quillon::Gamification::Instance()) {
      std::vector<int> states(game->environments().size(), 0);
      if (states.size() > 1) states[1] = 1;
      if (!states.empty()) states[0] = 2;
      game->setEnvironments(states);
      game->SaveEnvironments();
      game->setGem(Quillon::Economy::GetEnvironmentPrice(2) + 35);
    }
    if (Quillon::UIController* screen = ScreenController()) screen->ShowPopUp(PopUpType::EnvironmentShop);
  };
  return shot;
}

// The third offer: the next locked environment for a video.
GalleryShot SpecialOfferShot() {
  GalleryShot shot = PopUpShot("special-offer", PopUpType::SpecialOffer);
  shot.ready = BoardReady();
  const auto open = shot.show;
  shot.show = [open] {
    BackToTheBoard();
    if (Quillon::Gamification* game = Quillon::Gamification::Instance()) game->setSpecialOfferCount(2);
    open();
  };
  return shot;
}
}  // namespace

std::vector<GalleryShot> GameGalleryShots() {
  std::vector<GalleryShot> shots;
  shots.push_back({"level-start", nullptr, 1.5, nullptr, nullptr});
  shots.push_back(PopUpShot("settings", PopUpType::Settings));
  shots.push_back(PopUpShot("card-collection", PopUpType::CardCollection));
  shots.push_back(PopUpShot("character-card", PopUpType::CharacterCard));
  shots.push_back(MatchShot());
  for (std::size_t i = 0; i < Quillon::ArenaEnvironments::Styles().size(); ++i)
    shots.push_back(EnvironmentShot(static_cast<int>(i)));
  shots.push_back(DeathMatchShot());
  shots.push_back(WinShot());
  shots.push_back(AchievementCompleteShot());
  shots.push_back(EndShot());
  shots.push_back(AdShot("ad-interstitial", false));
  shots.push_back(AdShot("ad-rewarded", true));
  shots.push_back(BoardShot());
  shots.push_back(DragShot());
  shots.push_back(ScreenShot("achievements", true));
  shots.push_back(ScreenShot("leagues", false));
  shots.push_back(AutoMergeShot());
  shots.push_back(AwardChestShot());
  shots.push_back(EnvironmentShopShot());
  shots.push_back(SpecialOfferShot());
  for (GalleryShot& shot : DailyRewardGalleryShots()) shots.push_back(std::move(shot));
  for (GalleryShot& shot : TutorialGalleryShots()) shots.push_back(std::move(shot));
  return shots;
}

}  // namespace stompfest
