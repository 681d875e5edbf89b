#pragma once

namespace Quillon {

// Why a rewarded video is shown, and so what it pays.
enum class RewardVideoType {
  None = 0,
  GoldMultiplier = 1,
  GemMultiplier = 2,
  CardPurchase = 3,
  AchievementClaim = 4,
  DailyRewardClaim = 5,
  MergeSlotUnlock = 6,
  ClaimSpecialOffer = 7,
  AutoMergePurchase = 8,
};

enum class AdEventType {
  None = 0,
  RewardVideoShow = 1,
  RewardVideoHidden = 2,
  RewardVideoSuccess = 3,
  RewardVideoFail = 4,
  InterstitialShow = 5,
  InterstitialHide = 6,
};

}  // namespace Quillon
