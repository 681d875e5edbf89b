#pragma once

namespace Quillon {

// The kinds of advertisement; their names are part of stored keys ("MinCPM_RewardVideo").
enum class AdType {
  None = 0,
  RewardVideo = 1,
  Interstitial = 2,
  Banner = 3,
};

inline const char* AdTypeName(AdType type) {
  switch (type) {
    case AdType::RewardVideo: return "RewardVideo";
    case AdType::Interstitial: return "Interstitial";
    case AdType::Banner: return "Banner";
    case AdType::None: break;
  }
  return "None";
}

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

// The names are part of the advertising's analytics events ("RequestRVGoldMultiplier").
inline const char* RewardVideoTypeName(RewardVideoType type) {
  switch (type) {
    case RewardVideoType::GoldMultiplier: return "GoldMultiplier";
    case RewardVideoType::GemMultiplier: return "GemMultiplier";
    case RewardVideoType::CardPurchase: return "CardPurchase";
    case RewardVideoType::AchievementClaim: return "AchievementClaim";
    case RewardVideoType::DailyRewardClaim: return "DailyRewardClaim";
    case RewardVideoType::MergeSlotUnlock: return "MergeSlotUnlock";
    case RewardVideoType::ClaimSpecialOffer: return "ClaimSpecialOffer";
    case RewardVideoType::AutoMergePurchase: return "AutoMergePurchase";
    case RewardVideoType::None: break;
  }
  return "None";
}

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
