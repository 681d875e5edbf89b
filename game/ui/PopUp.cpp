/*
 * Holds the behaviour common to the pop-ups and passes the rest on by the pop-up's type. Show and
 * Hide only switch the object on and off; the opening and closing work hangs on OnEnable and
 * OnDisable, so it also runs when something else switches the object. Button taps go first to the
 * handler of the type, then to the shared closing rule, and a handled tap ends in sound, haptics
 * and analytics.
 */
#include "game/ui/PopUp.h"

#include "game/core/EventManager.h"
#include "game/core/Gamification.h"
#include "game/services/Analytics.h"
#include "game/util/Utilities.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"

namespace Quillon {

void PopUp::SetActive(platform::GameObject* object, bool on) {
  if (object) object->SetActive(on);
}

void PopUp::Raise(GameEventType gameEvent) {
  if (EventManager* bus = Bus()) bus->SendEvent(gameEvent);
}

// Tests the whole hierarchy: a pop-up that is active itself but sits under an inactive parent
// counts as closed.
bool PopUp::isOpen() const { return gameObject().activeInHierarchy(); }
void PopUp::Show() { gameObject().SetActive(true); }
void PopUp::Hide() { gameObject().SetActive(false); }

void PopUp::OnEnable() {
  switch (type) {
    case PopUpType::Start: OpenStart(); break;
    case PopUpType::End: OpenEnd(); break;
    case PopUpType::Settings: OpenSettings(); break;
    case PopUpType::CardCollection: OpenCardCollection(); break;
    case PopUpType::CharacterCard: OpenCharacterCard(); break;
    case PopUpType::LeagueComplete: OpenLeagueComplete(); break;
    case PopUpType::EnvironmentShop: OpenEnvironmentShop(); break;
    case PopUpType::SpecialOffer: OpenSpecialOffer(); break;
    case PopUpType::AchievementComplete: OpenAchievementComplete(); break;
    case PopUpType::DailyRewardClaim: OpenDailyRewardClaim(); break;
    case PopUpType::None: break;
  }
  // Reported after the type's own opening code has run, and for None as well, which opens nothing.
  const std::string name = PopUpTypeName(type);
  if (EventManager* bus = Bus()) bus->SendAnalyticsEvent(AnalyticsType::UIActions, "OpenPopUp", name, 0);
  Analytics::SendNexaGameEvent("UI", "PopUp", "open", name);
}

void PopUp::OnDisable() {
  switch (type) {
    case PopUpType::End: CloseEnd(); break;
    case PopUpType::Settings: CloseSettings(); break;
    case PopUpType::LeagueComplete: CloseLeagueComplete(); break;
    case PopUpType::AchievementComplete: CloseAchievementComplete(); break;
    // These three have no closing step of their own and only ask for the game menu again.
    case PopUpType::CardCollection:
    case PopUpType::EnvironmentShop:
    case PopUpType::SpecialOffer: Raise(GameEventType::ShowGameMenu); break;
    // Nothing happens on closing these, and the menu is not asked for here; they are listed so
    // that the switch names each type handled in OnEnable.
    case PopUpType::Start:
    case PopUpType::CharacterCard:
    case PopUpType::DailyRewardClaim:
    case PopUpType::None: break;
  }
}

// Only the start and end pop-ups react to animation events; for other types an event is ignored.
void PopUp::AnimationEvent(const std::string& eventType) {
  switch (type) {
    case PopUpType::Start: StartFadeEvent(eventType); break;
    case PopUpType::End: EndFadeEvent(eventType); break;
    default: break;
  }
}

void PopUp::ButtonHandler(platform::GameObject& sender) {
  const std::string& name = sender.name();
  bool handled = false;
  switch (type) {
    case PopUpType::Start: handled = StartButton(name); break;
    case PopUpType::End: handled = EndButton(name); break;
    case PopUpType::Settings: handled = SettingsButton(name); break;
    case PopUpType::SpecialOffer: handled = SpecialOfferButton(name); break;
    case PopUpType::DailyRewardClaim: handled = DailyRewardButton(name); break;
    default: break;
  }
  // The type's handler has the first say, so it can give a close button a meaning of its own by
  // returning true. CharacterCard has no case above, so its "CloseBtn" arrives here unhandled and
  // hides the pop-up.
  if (!handled && (name == "CloseBtn" || name == "CloseBackgroundBtn")) {
    Hide();
    handled = true;
  }
  // A name that nobody handled gives no sound, haptics or analytics.
  if (handled) TapFeedback(name);
}

void PopUp::TapFeedback(const std::string& buttonName) const {
  if (EventManager* bus = Bus()) {
    bus->SendEvent(SoundEventType::ButtonTap);
    bus->SendAnalyticsEvent(AnalyticsType::UIActions, buttonName, PopUpTypeName(type), 0);
  }
  Utilities::Haptic(ImpactFeedback::Light);
  Analytics::SendNexaGameEvent("UI", "Button", "Tap", buttonName);
}

void PopUp::SwitchButtonInteraction(const std::vector<platform::Button*>& buttons, bool state) {
  for (platform::Button* button : buttons)
    if (button) button->setInteractable(state);
}

}  // namespace Quillon
