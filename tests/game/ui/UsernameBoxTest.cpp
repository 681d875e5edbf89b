/*
 * Checks the name rules on their own and then the whole box around them. The static Refusal
 * returns an alert text, or null when the name may be kept; the box shows that text through the
 * bus and stays open, or stores the name and hides. The box test follows one session in order,
 * from the offered name through two refused saves to an accepted one, so its steps build on each
 * other.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/core/EventManager.h"
#include "game/ui/HudWidgets.h"
#include "game/ui/UsernameBox.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "support/GameFixture.h"

namespace Quillon {
namespace {

TEST(UsernameRefusal, TooShortOrGeneratedLookingNamesAreRefused) {
  struct Case {
    const char* name;
    // The expected alert, or null for a name that is accepted.
    const char* refusal;
  };
  // The word "player" in any letter case is refused in the names of six, eight and nine
  // characters, yet kept in those of ten and eleven. Length is counted in characters, not bytes.
  // The last literal is split because a hex escape would otherwise take the digits 1 and 2 as part
  // of itself.
  for (const Case c : {
           Case{"player12", UsernameBox::kInvalidAlert},
           Case{"Player#1234", nullptr},  // the offered name, eleven characters, is kept
           Case{"abcde", UsernameBox::kTooShortAlert},
           Case{"", UsernameBox::kTooShortAlert},
           Case{"abcdef", nullptr},
           Case{"PLAYER", UsernameBox::kInvalidAlert},
           Case{"myplayer1", UsernameBox::kInvalidAlert},
           Case{"myplayer12", nullptr},
           Case{"Zo\xC3\xAB" "12", UsernameBox::kTooShortAlert},  // five characters in six bytes
       })
    EXPECT_EQ(UsernameBox::Refusal(c.name) ? std::string(UsernameBox::Refusal(c.name)) : "",
              c.refusal ? std::string(c.refusal) : "")
        << c.name;
  EXPECT_STREQ(UsernameBox::kTooShortAlert, "Minimum 6 characters please!");
  EXPECT_STREQ(UsernameBox::kInvalidAlert, "Invalid username!");
}

// The box as the game builds it, with the bus's alerts and analytics recorded.
class UsernameBoxTest : public testing_support::GameFixture {
 protected:
  void SetUp() override {
    auto& scene = Loop().scene();
    scene.CreateObject("EventManager").AddComponent<EventManager>();
    // Recorded before the box is built, so nothing it raises from then on is missed.
    EventManager::alertEvent.Add([this](const std::string& message) { alerts.push_back(message); });
    EventManager::analyticsEvent.Add([this](AnalyticsType type, const std::string& action, const std::string& label,
                                            int) {
      if (type == AnalyticsType::UIActions) screens.push_back(action + " " + label);
    });
    platform::GameObject& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<platform::Canvas>();
    box = &BuildUsernameBox(canvas.transform());
    Loop().RunFrames(1);
  }
  platform::Button& Save() {
    return *box->transform().Find("Card/SaveBtn")->gameObject().GetComponent<platform::Button>();
  }

  UsernameBox* box = nullptr;
  std::vector<std::string> alerts;
  std::vector<std::string> screens;
};

TEST_F(UsernameBoxTest, OffersARandomNameAndKeepsOnlyAnAcceptableOne) {
  EXPECT_FALSE(box->gameObject().activeSelf()) << "built hidden";
  // Activation draws the random name, fills the field and placeholder, and reports the screen as
  // shown.
  box->gameObject().SetActive(true);
  const std::string offered = box->randomName;
  ASSERT_EQ(offered.rfind("Player#", 0), 0u);
  // Skips the seven characters of "Player#" to reach the number.
  const int number = std::stoi(offered.substr(7));
  EXPECT_GE(number, 1000);
  EXPECT_LE(number, 9998);
  platform::InputField& field = *box->usernameTxt;
  EXPECT_EQ(field.text(), offered);
  EXPECT_EQ(box->placeholderTxt->text(), offered);
  EXPECT_EQ(screens, std::vector<std::string>{"ShowScreen UsernameBox"});

  // Selecting clears the field while it holds the offered name; deselecting puts that name back if
  // nothing was typed.
  field.OnSelect();
  EXPECT_EQ(field.text(), "") << "the offered name clears for typing";
  field.OnDeselect();
  EXPECT_EQ(field.text(), offered) << "left empty, it comes back";
  field.OnSelect();
  field.setText("Rex");
  field.OnDeselect();
  EXPECT_EQ(field.text(), "Rex") << "a typed name stays";

  // "Rex" has three characters, so the length alert comes and the box stays open for another try.
  Save().Press();
  EXPECT_EQ(alerts, std::vector<std::string>{"Minimum 6 characters please!"});
  EXPECT_TRUE(box->gameObject().activeSelf());
  field.setText("player12");
  Save().Press();
  EXPECT_EQ(alerts.back(), "Invalid username!");
  // Neither refused save may have written anything.
  EXPECT_FALSE(platform::PlayerPrefs::HasKey("Username"));

  field.setText("StompKing");
  Save().Press();
  // Still the two earlier alerts: an accepted name raises none.
  EXPECT_EQ(alerts.size(), 2u);
  EXPECT_EQ(platform::PlayerPrefs::GetString("Username"), "StompKing");
  EXPECT_EQ(screens.back(), "HideScreen UsernameBox");
  EXPECT_FALSE(box->gameObject().activeSelf());
}

}  // namespace
}  // namespace Quillon
