/*
 * Steps the game loop to check a countdown from its hidden state to the one event that ends the
 * death match. The fixture wires a clock component to a separate object and its text, then marks a
 * match as running with the player alive. Each loop test starts the death match by storing the
 * current time as its start, so the seconds shown follow from game time, and results are read from
 * the text, the alerts and the counted events.
 */
#include <string>

#include <gtest/gtest.h>

#include "game/arena/CharacterManager.h"
#include "game/config/Config.h"
#include "game/ui/DeathMatchClock.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Text.h"
#include "tests/game/arena/MatchFixture.h"

namespace Quillon {
namespace {

// The death match's countdown on the screen and the end it brings.
class DeathMatchCountdown : public MatchFixture {
 protected:
  void SetUp() override {
    game = &Create();
    EventManager::matchAlertEvent.Add([this](const std::string& text, MatchAlertColor, float) { alerts.push_back(text); });
    auto& scene = Loop().scene();
    clockObject = &scene.CreateObject("DeathMatchClock");
    text = &clockObject->AddComponent<platform::Text>();
    // The component sits on an object of its own, so hiding the clock object does not deactivate
    // the one that must show it again.
    clock = &scene.CreateObject("Hud").AddComponent<DeathMatchClock>();
    clock->deathMatchClock = clockObject;
    clock->deathMatchTimeTxt = text;
    Loop().RunFrames(1);
    game->setMatchStartTime(0.01f);
    Config::isPlayerAlive = true;
  }

  Gamification* game = nullptr;
  platform::GameObject* clockObject = nullptr;
  platform::Text* text = nullptr;
  DeathMatchClock* clock = nullptr;
  std::vector<std::string> alerts;
};

TEST_F(DeathMatchCountdown, RemainingSecondsRoundHalvesToEvenWithinTheDuration) {
  struct Case {
    float duration, elapsed;
    int remaining;
  };
  // Halves go to the even neighbour: 15 - 0.5 = 14.5 gives 14, and 15 - 1.5 = 13.5 gives 14 too.
  // The result stays within 0 and the duration, so 20 s elapsed gives 0 and -3 s gives 15.
  for (const Case c : {Case{15, 0, 15}, Case{15, 0.5f, 14}, Case{15, 1.5f, 14}, Case{15, 7.6f, 7}, Case{15, 14.5f, 0},
                       Case{15, 20, 0}, Case{15, -3, 15}, Case{30, 7.5f, 22}})
    EXPECT_EQ(DeathMatchClock::RemainingSeconds(c.duration, c.elapsed), c.remaining) << c.duration << " " << c.elapsed;
}

TEST_F(DeathMatchCountdown, HiddenUntilTheDeathMatchThenCountsDownAndEndsTheMatchOnce) {
  Loop().RunFrames(5);
  EXPECT_FALSE(clockObject->activeSelf());

  const float duration = static_cast<float>(game->gameSettings().deathMatchDuration);
  ASSERT_GT(duration, 8);
  game->setDeathMatchStartTime(platform::Time::time());
  Loop().RunFrames(1);
  EXPECT_TRUE(clockObject->activeSelf());
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_EQ(alerts[0], "DEATH MATCH STARTED");

  // About 7.2 s are left here, which rounds to 7 with room for a frame either way.
  Loop().RunSeconds(duration - 7.2f);
  EXPECT_EQ(text->text(), "00:07");
  EXPECT_EQ(Count(GameEventType::DeathMatchOver), 0);

  // This runs past the end by most of a second, so a second end event from the later frames would
  // be counted.
  Loop().RunSeconds(8);
  EXPECT_EQ(Count(GameEventType::DeathMatchOver), 1);
  EXPECT_EQ(text->text(), "00:00");
  EXPECT_EQ(game->deathMatchStartTime(), 0);
  ASSERT_EQ(alerts.size(), 2u);
  EXPECT_EQ(alerts[1], "DEATH MATCH OVER");

  // The next match hides it again.
  EventManager::Instance()->SendEvent(GameEventType::PrepareForMatch);
  EXPECT_FALSE(clockObject->activeSelf());
}

TEST_F(DeathMatchCountdown, AnEliminatedPlayerStopsTheClock) {
  game->setDeathMatchStartTime(platform::Time::time());
  Loop().RunFrames(1);
  Config::isPlayerAlive = false;
  Loop().RunSeconds(30);
  EXPECT_EQ(Count(GameEventType::DeathMatchOver), 0);
}

}  // namespace
}  // namespace Quillon
