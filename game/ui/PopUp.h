#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "game/core/EventTypes.h"
#include "game/progression/SpecialOfferType.h"
#include "game/services/AdTypes.h"
#include "game/ui/UiTypes.h"
#include "platform/anim/AnimationEventHandler.h"
#include "platform/routine/Routine.h"
#include "platform/routine/RoutineHandle.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Sprite.h"

namespace platform {
class Button;
class GameObject;
class Image;
class RectTransform;
class ScrollRect;
class Text;
class Transform;
}  // namespace platform

namespace Quillon {

class AchievementListItem;
class CharacterCard;
class DailyRewardController;
class EarningCollector;
class EnvironmentItem;
class EventManager;
class Gamification;

// One modal panel of the game. Its type picks what it shows when it opens (its object
// becomes active), which of its buttons it answers and what it does when it closes.
// The screen controller registers every pop-up of the scene by type and shows or hides
// its object on request.
//
// The type-specific steps live in PopUpStart.cpp, PopUpEnd.cpp, PopUpSettings.cpp,
// PopUpCards.cpp, PopUpLeague.cpp, PopUpEnvironment.cpp, PopUpSpecialOffer.cpp and
// PopUpAchievement.cpp; PopUp.cpp holds the dispatch and the feedback every pop-up shares. A new type adds its Open/Close/Button cases there.
class PopUp : public platform::AnimationEventHandler {
 public:
  // The gold-multiplier bar: the marker runs between ±kMarkerRange; the centre band
  // pays the most.
  static constexpr float kMarkerRange = 345;
  static constexpr float kMarkerSpeed = 600;  // units per second
  static constexpr float kMarkerCentreBand = 96;
  static constexpr float kMarkerBandWidth = 100;
  static constexpr int kMaxGoldMultiplier = 5;

  // ---- every pop-up ----
  PopUpType type = PopUpType::None;
  platform::GameObject* content = nullptr;  // the visible body
  platform::GameObject* fader = nullptr;    // reports "DidFadeIn" and "DidFadeOut"
  std::vector<EarningCollector*> earningCollectors;  // 0 gold, 1 gems, 2 cards

  // ---- Start ----
  platform::Text* connectingTxt = nullptr;
  platform::Text* hintTxt = nullptr;
  platform::RectTransform* hintsContainer = nullptr;
  platform::GameObject* tutorialIntro = nullptr;  // what the guided match teaches, in its place
  int connectedCount = 0;
  platform::Button* startBattleBtn = nullptr;
  platform::Text* startBattleBtnLabel = nullptr;
  std::vector<platform::GameObject*> hintVisuals;  // rotated one step per opening
  // Two positions each: 0 for the connecting text, 1 for the hints container.
  std::vector<glm::vec2> showButtonSpacers;
  std::vector<glm::vec2> hideButtonSpacers;

  // ---- End ----
  platform::Text* rankTxt = nullptr;
  platform::GameObject* rankBadge = nullptr;
  std::vector<platform::Text*> statsTxt;  // eliminations, level-ups, collectibles
  platform::Image* medalImage = nullptr;
  std::vector<platform::SpritePtr> medalSprites;  // gold, silver, bronze
  platform::Text* earningTxt = nullptr;
  platform::Text* multipliedEarningTxt = nullptr;
  platform::Text* bonusTxt = nullptr;
  platform::Text* gemEarningsWithRvTxt = nullptr;
  platform::Text* gemEarningMultiplierTxt = nullptr;
  platform::Text* goldMultiplierLabelTxt = nullptr;
  platform::GameObject* goldMultiplierBar = nullptr;
  platform::RectTransform* multipliedEarningMark = nullptr;
  platform::GameObject* gemEarningsBoxWithRV = nullptr;
  platform::GameObject* rewardedItems = nullptr;
  platform::RectTransform* earnigsScaler = nullptr;
  platform::Button* claimBtn = nullptr;
  std::vector<platform::GameObject*> claimBtnIcons;         // 0 video, 1 ticket
  std::vector<platform::GameObject*> gemMultiplierBtnIcons;  // 0 video, 1 ticket
  platform::Button* gemMultiplierBtn = nullptr;
  platform::Button* noThanksBtn = nullptr;
  platform::Transform* earninxTxtAnim = nullptr;  // punched on every step of the multiplied gold
  platform::Transform* gemBtnAnim = nullptr;      // pulses while the gem button can be pressed
  bool isMultiplierRunning = false;

  // ---- Settings ----
  std::vector<platform::Image*> switchImages;     // 0 haptics, 1 sound
  std::vector<platform::SpritePtr> switchSprites;  // 0 off, 1 on
  platform::Text* appVersionTxt = nullptr;
  platform::Text* cohortTxt = nullptr;
  // Shown only when the pop-up pauses a running match.
  platform::GameObject* resumeBtn = nullptr;
  platform::GameObject* leaveMatchBtn = nullptr;
  platform::GameObject* settingsSwitches = nullptr;  // the switches, hidden while paused

  // ---- CardCollection ----
  std::function<CharacterCard&(platform::Transform& parent)> cardTemplate;
  platform::ScrollRect* scrollRect = nullptr;
  platform::RectTransform* cardContainer = nullptr;
  float containerHeight = 0;
  std::map<std::string, CharacterCard*> cardLib;
  float cardStartX = 0;
  float cardStartY = 0;
  float cardWidth = 0;
  float cardHeight = 0;
  float cardSpacing = 0;
  int colCount = 1;

  // ---- CharacterCard ----
  platform::Image* characterCardImage = nullptr;
  platform::Text* characterCardNameTxt = nullptr;

  // ---- LeagueComplete ----
  platform::Text* completedLeagueTxt = nullptr;
  platform::Text* unlockedLeagueTxt = nullptr;

  // ---- EnvironmentShop ----
  std::function<EnvironmentItem&(platform::Transform& parent)> environmentItemTemplate;
  platform::RectTransform* environmentsContent = nullptr;
  std::vector<platform::SpritePtr> environmentAtlas;  // every environment's picture
  glm::vec2 gridStartPos{0, 0};  // the first tile's centre, from the content's top centre
  glm::vec2 gridSpacing{0, 0};
  std::vector<EnvironmentItem*> environmentItems;  // colCount tiles a row

  // ---- SpecialOffer ----
  std::vector<platform::GameObject*> specialOffers;  // one panel per offer type, at type - 1
  EarningCollector* specialOfferGoldCollector = nullptr;
  platform::Image* specialOfferEnvironmentImage = nullptr;
  platform::Text* specialOfferEnvironmentTitleTxt = nullptr;
  SpecialOfferType specialOfferType = SpecialOfferType::None;
  std::string specialOfferTitle;

  // ---- AchievementComplete ----
  AchievementListItem* achievementItem = nullptr;

  // ---- DailyRewardClaim (PopUpDailyReward.cpp) ----
  DailyRewardController* dailyRewardController = nullptr;
  platform::Image* dailyRewardIcon = nullptr;
  platform::Text* dailyRewardDayTxt = nullptr;
  platform::Text* dailyRewardTitleTxt = nullptr;
  platform::Text* dailyRewardDetailTxt = nullptr;
  std::vector<platform::Button*> dailyRewardClaimButtons;  // plain, video, ticket
  // Today's reward claimed; shallAward doubles it (a video watched or a ticket spent).
  void ClaimDailyReward(bool shallAward);

  void OnEnable() override;
  void OnDisable() override;
  void AnimationEvent(const std::string& eventType) override;

  bool isOpen() const;
  void Show();
  void Hide();

  // Every button of every pop-up lands here, named by its object.
  void ButtonHandler(platform::GameObject& sender);

  // The screen controller's calls on the refresh flags and the scene driver's on rewards.
  void RefreshEndRewardVideoButtons();
  void RefreshEnvironmentShop();
  void ShallAwardPlayer(RewardVideoType type);
  void ClaimSpecialOffer();

  void BuildCards();
  void BuildEnvironmentShop();
  void UpdateSettingsSwitches();
  static void SwitchButtonInteraction(const std::vector<platform::Button*>& buttons, bool state);

  // The multiplier under the bar's marker, 2 … 5; 5 when the bar is switched off.
  int goldMultiplier() const;
  static int GoldMultiplierAt(float markerX);
  // Whether this opening has paused a running match.
  bool isPausingMatch() const { return pausedTimeScale_ >= 0; }
  // Activates or deactivates a part the view may not have (always, even in that state).
  static void SetActive(platform::GameObject* object, bool on);

 private:
  static void Raise(GameEventType gameEvent);

  // Opening and closing steps by type.
  void OpenStart();
  void OpenEnd();
  void CloseEnd();
  void OpenSettings();
  void CloseSettings();
  void OpenCardCollection();
  void OpenCharacterCard();
  void OpenLeagueComplete();
  void CloseLeagueComplete();
  void OpenEnvironmentShop();
  void OpenSpecialOffer();

  void OpenAchievementComplete();
  void CloseAchievementComplete();
  void OpenDailyRewardClaim();
  bool DailyRewardButton(const std::string& name);

  // Button handlers by type; false when the pop-up does not answer that name.
  bool StartButton(const std::string& name);
  bool EndButton(const std::string& name);
  bool SettingsButton(const std::string& name);
  bool SpecialOfferButton(const std::string& name);
  void TapFeedback(const std::string& buttonName) const;

  // Start.
  void NextHintVisual();
  void PlaceStartRows(const std::vector<glm::vec2>& spacers);
  platform::Routine StartConnection();
  void StartFadeEvent(const std::string& eventType);

  // End.
  void StartMultiplier();
  void StopMultiplier();
  void UpdateMultipliedEarningLabel();
  platform::Routine EnableNoThanksLater();
  platform::Routine ShowRewardVideo(RewardVideoType rewardType, float delay, bool showsVideo);
  platform::Routine AwardMultipliedGold();
  void SetGemButtonPulse(bool on);
  void EndFadeEvent(const std::string& eventType);

  // Settings as the pause screen.
  void LeaveMatch();

  platform::TweenHandle markerTween_;
  platform::TweenHandle gemPulse_;
  bool didApplyResult_ = false;
  bool didCollectGold_ = false;
  bool didClaimMultiplier_ = false;
  float pausedTimeScale_ = -1;  // the time scale to restore, or -1 when not paused
};

}  // namespace Quillon
