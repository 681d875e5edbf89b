// The pop-up after a match: rank or medal, the match's stats, its gold and gems, the
// gold-multiplier bar and the gem multiplier bought with a video or a ticket, and the
// payout through the pop-up's collectors before the fade to the between-matches screen.
#include <algorithm>
#include <cmath>
#include <string>

#include "game/arena/CharacterManager.h"
#include "game/config/Config.h"
#include "game/core/EventManager.h"
#include "game/core/Gamification.h"
#include "game/services/RewardVideo.h"
#include "game/ui/EarningCollector.h"
#include "game/ui/PopUp.h"
#include "game/util/Extensions.h"
#include "game/util/Utilities.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Ease.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace Quillon {

namespace {
// Runs the screen after a match, from booking the result to paying out gold and gems. Opening it
// starts a marker that sweeps the multiplier bar; claiming stops the marker, and its resting
// position is what goldMultiplier() later reads for the payout. A claim goes through
// ShowRewardVideo, which plays a video or spends a ticket, and the award arrives separately in
// ShallAwardPlayer. didCollectGold_ is shared by the plain and the multiplied payout, so one
// opening collects gold once.
constexpr float kNoThanksDelay = 2;
constexpr float kClaimVideoDelay = 1;
constexpr float kMultipliedGoldDelay = 1;
constexpr float kMultipliedGoldStep = 0.5f;
constexpr float kEarningsHeightWithBar = 600;
constexpr float kEarningsHeightWithoutBar = 540;
constexpr float kClaimedGemButtonScale = 0.8f;
constexpr std::int64_t kMinMultipliedEarning = 20;

// Icon 0 reads "watch a video", icon 1 "spend a ticket".
void ShowPaymentIcons(const std::vector<platform::GameObject*>& icons, bool hasTicket) {
  if (icons.size() > 0) PopUp::SetActive(icons[0], !hasTicket);
  if (icons.size() > 1) PopUp::SetActive(icons[1], hasTicket);
}

// The visible icon decides how the player pays, so the press does what the button showed.
bool ShowsVideoIcon(const std::vector<platform::GameObject*>& icons) {
  return !icons.empty() && icons[0] && icons[0]->activeSelf();
}

void Punch(platform::Transform* target) {
  if (!target) return;
  // Steps can follow each other quickly; without the kill, an older tween would still be changing
  // the scale while the new one runs.
  platform::Tween::Kill(*target);
  target->setLocalScale(glm::vec3(1.25f));
  platform::Tween::Scale(*target, 1.0f, 0.3f).SetEase(platform::Ease::OutBack);
}
}  // namespace

// Symmetric around the centre. Up to 96 pays 5; 150 is one started band out and pays 4; 250 is two
// and pays 3; the end at 345 is three and pays 2. The cap of three bands keeps the result from
// falling below 2.
int PopUp::GoldMultiplierAt(float markerX) {
  const float d = std::abs(markerX);
  if (d <= kMarkerCentreBand) return kMaxGoldMultiplier;
  const int bands = static_cast<int>(std::ceil((d - kMarkerCentreBand) / kMarkerBandWidth));
  return kMaxGoldMultiplier - std::min(3, bands);
}

int PopUp::goldMultiplier() const {
  if (Config::disableGoldMultiplierBar() || !multipliedEarningMark) return kMaxGoldMultiplier;
  return GoldMultiplierAt(multipliedEarningMark->anchoredPosition().x);
}

void PopUp::OpenEnd() {
  SetActive(content, true);
  // Both flags and the marker position must be reset before RefreshEndRewardVideoButtons runs
  // below: a set didClaimMultiplier_ would keep the bar from starting, and the tween takes its
  // starting point from the marker's current x.
  didCollectGold_ = false;
  didClaimMultiplier_ = false;
  if (multipliedEarningMark) multipliedEarningMark->setAnchoredPosition({-kMarkerRange, multipliedEarningMark->anchoredPosition().y});

  Gamification* game = Game();
  // Without a game the rank is 0, which counts as no medal. Ranks 1 to 3 use sprites 0 to 2, and
  // the size check keeps a short sprite list from being overrun.
  const int rank = game ? game->matchStats().ranking : 0;
  const bool medal = rank >= 1 && rank <= 3;
  SetActive(rankBadge, !medal);
  if (!medal && rankTxt) rankTxt->setText(Extensions::Rank(rank));
  if (medalImage) {
    medalImage->gameObject().SetActive(medal);
    if (medal && static_cast<std::size_t>(rank) <= medalSprites.size()) medalImage->setSprite(medalSprites[rank - 1]);
  }

  RefreshEndRewardVideoButtons();
  if (noThanksBtn) noThanksBtn->setInteractable(false);
  StartCoroutine(EnableNoThanksLater());

  if (earningTxt && game) earningTxt->setText("+" + Utilities::ShortenNumberToThousands(game->totalMatchGoldEarning(), 0));

  // The match's result is booked by the opening of this screen, once per opening.
  if (game) game->MatchResultHandler();

  if (bonusTxt) {
    bonusTxt->gameObject().SetActive(medal);
    if (medal && game) bonusTxt->setText(game->matchBonusPhrase());
  }
  if (game && statsTxt.size() >= 3) {
    const MatchStat& stats = game->matchStats();
    statsTxt[0]->setText("x" + std::to_string(stats.eliminateCount));
    statsTxt[1]->setText("x" + std::to_string(stats.upgradeCount));
    statsTxt[2]->setText("x" + std::to_string(stats.collectibleCount));
  }
  if (earnigsScaler)
    earnigsScaler->SetSizeWithCurrentAnchors(platform::RectTransform::Axis::Vertical,
                                             Config::disableGoldMultiplierBar() ? kEarningsHeightWithoutBar
                                                                                : kEarningsHeightWithBar);
}

void PopUp::CloseEnd() {
  // Also clears isMultiplierRunning; left set, it would stop the next opening from starting the
  // marker.
  StopMultiplier();
  SetGemButtonPulse(false);
  if (Config::defaultConfig.features.cleanCharacterTemplates)
    if (CharacterManager* manager = CharacterManager::Instance()) manager->CleanCharacterPool();
}

// Can run repeatedly while the screen is open, for example when video availability or the ticket
// count changes. A ticket takes precedence over a video in the icons, and either one is enough to
// enable the buttons.
void PopUp::RefreshEndRewardVideoButtons() {
  Gamification* game = Game();
  const bool hasTicket = game && game->ticket() > 0;
  const bool canPay = RewardVideo::isAvailable() || hasTicket;
  ShowPaymentIcons(claimBtnIcons, hasTicket);
  if (claimBtn) claimBtn->setInteractable(canPay);

  const bool earnedGems = game && game->matchGemEarning() > 0;
  if (gemMultiplierBtn) {
    gemMultiplierBtn->gameObject().SetActive(earnedGems);
    if (earnedGems) {
      gemMultiplierBtn->setInteractable(canPay);
      ShowPaymentIcons(gemMultiplierBtnIcons, hasTicket);
      // Pulses only while the button can be paid for; the call also ends an earlier pulse, so
      // repeated refreshes do not stack tweens.
      SetGemButtonPulse(canPay);
    }
  }
  SetActive(rewardedItems, true);
  SetActive(gemEarningsBoxWithRV, true);

  const bool barDisabled = Config::disableGoldMultiplierBar();
  SetActive(goldMultiplierBar, !barDisabled);
  if (barDisabled) {
    if (goldMultiplierLabelTxt) goldMultiplierLabelTxt->setText("GET x" + std::to_string(goldMultiplier()));
    UpdateMultipliedEarningLabel();
  } else if (!isMultiplierRunning && !didClaimMultiplier_) {
    // A refresh while the bar runs, or after the claim fixed its multiplier, leaves it be.
    StartMultiplier();
  }
  if (game) {
    if (gemEarningsWithRvTxt) gemEarningsWithRvTxt->setText("+" + std::to_string(game->matchGemEarning()));
    if (gemEarningMultiplierTxt)
      gemEarningMultiplierTxt->setText("+" + std::to_string(game->multipliedMatchGemEarning()));
  }
}

void PopUp::StartMultiplier() {
  if (!multipliedEarningMark) return;
  StopMultiplier();
  platform::RectTransform* mark = multipliedEarningMark;
  // The sweep runs between this x and the right end, so it covers the whole bar only because
  // OpenEnd put the marker at the left end. That is 690 units, about 1.15 seconds each way at 600
  // units per second.
  const float from = mark->anchoredPosition().x;
  markerTween_ = platform::Tween::Value(from, kMarkerRange, kMarkerSpeed,
                                        [mark](float x) { mark->setAnchoredPosition({x, mark->anchoredPosition().y}); })
                     .SetSpeedBased()
                     .SetEase(platform::Ease::InOutCubic)
                     .SetLoops(-1, platform::LoopType::Yoyo)
                     .SetLink(gameObject())
                     .OnUpdate([this] { UpdateMultipliedEarningLabel(); });
  isMultiplierRunning = true;
  UpdateMultipliedEarningLabel();
}

void PopUp::StopMultiplier() {
  markerTween_.Kill();
  isMultiplierRunning = false;
}

void PopUp::UpdateMultipliedEarningLabel() {
  const Gamification* game = Game();
  if (!game || !multipliedEarningTxt) return;
  // Earnings below 20 are raised to 20 for this label. A match earning of 12 at multiplier 4 gives
  // 80, and a ranking multiplier of 1.5 makes it 120; the cast drops any fraction.
  const float base = static_cast<float>(std::max(game->matchEarning(), kMinMultipliedEarning) * goldMultiplier());
  const auto value = static_cast<std::int64_t>(game->matchRankingMultiplier() * base);
  multipliedEarningTxt->setText("+" + Utilities::ShortenNumberToThousands(value, 0));
}

void PopUp::SetGemButtonPulse(bool on) {
  gemPulse_.Kill();
  if (!gemBtnAnim) return;
  // Back to full size first, so a pulse stopped midway leaves no odd scale and a new one starts
  // from 1.
  gemBtnAnim->setLocalScale(glm::vec3(1.0f));
  if (!on) return;
  gemPulse_ = platform::Tween::Scale(*gemBtnAnim, 1.08f, 0.45f)
                  .SetEase(platform::Ease::InOutSine)
                  .SetLoops(-1, platform::LoopType::Yoyo)
                  .SetLink(gameObject());
}

platform::Routine PopUp::EnableNoThanksLater() {
  co_await platform::WaitForSeconds(kNoThanksDelay);
  if (noThanksBtn) noThanksBtn->setInteractable(true);
}

bool PopUp::EndButton(const std::string& name) {
  Gamification* game = Game();
  if (name == "ClaimBtn") {
    // With the bar in use, a claim counts only while the marker runs, so a second press after the
    // stop is not answered. A disabled bar has no running marker and is exempt.
    if (!isMultiplierRunning && !Config::disableGoldMultiplierBar()) return false;
    if (claimBtn) claimBtn->setInteractable(false);
    StopMultiplier();
    // Keeps a refresh during the delay or the video from restarting the marker and changing the
    // multiplier the player stopped at.
    didClaimMultiplier_ = true;
    // The icon is read at the press, so a refresh during the one-second delay does not switch
    // between video and ticket.
    StartCoroutine(ShowRewardVideo(RewardVideoType::GoldMultiplier, kClaimVideoDelay, ShowsVideoIcon(claimBtnIcons)));
    return true;
  }
  if (name == "NoThanksBtn") {
    // Pays the unmultiplied gold. The flag is set before collecting, so further presses and a late
    // video award find it taken.
    if (!didCollectGold_ && game && !earningCollectors.empty() && earningCollectors[0]) {
      didCollectGold_ = true;
      earningCollectors[0]->Collect(game->totalMatchGoldEarning());
    }
    if (claimBtn) claimBtn->setInteractable(false);
    return true;
  }
  if (name == "GemMultiplierBtn") {
    StartCoroutine(ShowRewardVideo(RewardVideoType::GemMultiplier, 0, ShowsVideoIcon(gemMultiplierBtnIcons)));
    return true;
  }
  return false;
}

platform::Routine PopUp::ShowRewardVideo(RewardVideoType rewardType, float delay, bool showsVideo) {
  if (delay > 0) co_await platform::WaitForSeconds(delay);
  if (showsVideo) {
    RewardVideo::Show(rewardType);
  } else if (Gamification* game = Game()) {
    game->SpendTicket(rewardType, 1);  // pays through the ticket reward event, as a video would
  }
}

void PopUp::ShallAwardPlayer(RewardVideoType rewardType) {
  if (rewardType == RewardVideoType::GemMultiplier && type == PopUpType::End) {
    if (gemMultiplierBtn) gemMultiplierBtn->setInteractable(false);
    SetGemButtonPulse(false);
    // Must come after SetGemButtonPulse(false), which resets the scale to 1.
    if (gemBtnAnim) gemBtnAnim->setLocalScale(glm::vec3(kClaimedGemButtonScale));
    if (Gamification* game = Game(); game && earningCollectors.size() > 1 && earningCollectors[1])
      earningCollectors[1]->Collect(game->multipliedMatchGemEarning());
  } else if (rewardType == RewardVideoType::GoldMultiplier) {
    if (claimBtn) claimBtn->setInteractable(false);
    // A gold award that arrives once the pop-up has closed, or at another type of pop-up, starts
    // no payout.
    if (type == PopUpType::End && isOpen()) StartCoroutine(AwardMultipliedGold());
  }
}

platform::Routine PopUp::AwardMultipliedGold() {
  Raise(GameEventType::ActivateTapBlocker);
  co_await platform::WaitForSeconds(kMultipliedGoldDelay);
  // The marker has stood still since the claim, so this is the multiplier the player stopped at.
  const int multiplier = goldMultiplier();
  const Gamification* game = Game();
  const std::int64_t total = game ? game->totalMatchGoldEarning() : 0;
  // Starts at 2 because the label already shows the single amount. A total of 100 at multiplier 4
  // counts 200, 300, 400 in half-second steps.
  for (int k = 2; k <= multiplier; ++k) {
    co_await platform::WaitForSeconds(kMultipliedGoldStep);
    Punch(earninxTxtAnim);
    if (EventManager* bus = Bus()) bus->SendEvent(SoundEventType::GemCollect);
    if (earningTxt) earningTxt->setText("+" + Utilities::ShortenNumber(total * k, 0));
  }
  // The collector gets the base total and the multiplier separately. If the plain gold was
  // collected meanwhile, the count above still plays but nothing more is paid.
  if (!didCollectGold_ && !earningCollectors.empty() && earningCollectors[0]) {
    didCollectGold_ = true;
    earningCollectors[0]->Collect(total, multiplier);
  }
}

// After the fade-in the content is switched off and the merge screen requested. Only after the
// fade-out is the pop-up hidden, and a pending switch to the newest league follows that.
void PopUp::EndFadeEvent(const std::string& eventType) {
  if (eventType == "DidFadeIn") {
    SetActive(content, false);
    Raise(GameEventType::ShowMergeManager);
  } else if (eventType == "DidFadeOut") {
    SetActive(fader, false);
    Hide();
    if (Gamification* game = Game(); game && game->leagueManager.shallSwitchToNewest) game->leagueManager.SwitchToNewest();
  }
}

}  // namespace Quillon
