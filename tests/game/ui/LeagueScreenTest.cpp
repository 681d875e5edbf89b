/*
 * Checks the league list against saved progress: which leagues are open, their stars and medals,
 * and which one is selected. Each test puts the league data in the store before BuildScreen, so
 * that the game starts from it, and then activates the list and runs two frames. Items are found
 * by index, one less than the league's id. Pressing an item switches the game's league, and the
 * list then resizes its rows and shows the opponents of the chosen one.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "ProgressionScreensFixture.h"
#include "game/core/Gamification.h"
#include "game/ui/GameSprites.h"
#include "game/ui/LeagueController.h"
#include "game/ui/LeagueListItem.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Image.h"

namespace Quillon {
namespace {

// League 1 won, league 2 finished third, league 3 opened and not yet finished; league 2
// is played.
constexpr const char* kThreeLeagues =
    R"({"activeLeagueID":2,"data":[{"id":1,"data":[1,1,5,1],"maxEarning":640},{"id":2,"data":[3,6,4,3],"maxEarning":900},)"
    R"({"id":3,"data":[8,7,1,0],"maxEarning":0}],"shallSwitchToNewest":false})";

class LeagueScreen : public ProgressionScreensFixture {
 protected:
  // The component is looked up on each call, so the helpers below work only after BuildScreen has
  // set up the controller.
  LeagueController& List() { return *controller->leagueController->GetComponent<LeagueController>(); }
  void ShowList() {
    controller->leagueController->SetActive(true);
    Loop().RunFrames(2);
  }
  LeagueListItem& Item(int index) { return *List().items.at(static_cast<std::size_t>(index)); }
  // Rows further down have a more negative y, so the sign is turned and a larger value means lower
  // on the list.
  float Top(int index) { return -Item(index).rect->anchoredPosition().y; }
};

TEST_F(LeagueScreen, EveryLeagueHasAnItemWithItsPlayersStarsAndMedal) {
  platform::PlayerPrefs::SetString("PlayerLeagueData", kThreeLeagues);
  BuildScreen();
  ShowList();
  const std::vector<LeagueData>& leagues = game->gameSettings().progression().leagues;
  ASSERT_EQ(List().items.size(), leagues.size());
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(TextOf(Item(i).leagueTxt), "League " + std::to_string(i + 1));
    EXPECT_EQ(TextOf(Item(i).participantTxt),
              std::to_string(game->GetParticipantCount(leagues[static_cast<std::size_t>(i)])));
  }
  struct Case {
    int index;
    bool unlocked;
    int stars;  // 0: none shown
    Icon medal;
  };
  // First place earns three stars and gold, third place one star and bronze. League 3 is open but
  // unfinished, so it has no stars, and league 4 is missing from the saved data, so it is locked.
  // In rows with 0 stars the medal is a filler that the loop skips.
  const Case cases[] = {{0, true, 3, Icon::MedalGold}, {1, true, 1, Icon::MedalBronze}, {2, true, 0, Icon::MedalGold},
                        {3, false, 0, Icon::MedalGold}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    LeagueListItem& item = Item(c.index);
    EXPECT_EQ(Shown(item.content), c.unlocked);
    EXPECT_EQ(Shown(item.lockIcon), !c.unlocked);
    EXPECT_EQ(item.selectBtn->interactable(), c.unlocked);
    EXPECT_EQ(Shown(&item.stars->gameObject()), c.stars > 0);
    if (c.stars == 0) continue;
    // The stars are one strip whose width sets how many show: three stars take three times
    // starWidth.
    EXPECT_FLOAT_EQ(item.stars->sizeDelta().x, item.starWidth * static_cast<float>(c.stars));
    EXPECT_EQ(item.medalImage->sprite(), GameSprites::IconSprite(c.medal));
  }
  // The played league is the selected one.
  EXPECT_EQ(List().selectedItem, &Item(1));
  EXPECT_TRUE(Shown(Item(1).selectedMark));
  EXPECT_FLOAT_EQ(Item(1).background->sizeDelta().y, LeagueListItem::kSelectedHeight);
}

TEST_F(LeagueScreen, SelectingAnOpenLeagueSwitchesToItAndShowsItsOpponents) {
  platform::PlayerPrefs::SetString("PlayerLeagueData", kThreeLeagues);
  BuildScreen();
  ShowList();
  const float row = List().itemHeight;

  Item(2).selectBtn->Press();
  Loop().RunFrames(1);
  EXPECT_EQ(game->league(), 3);
  EXPECT_EQ(CountAnalytics(AnalyticsType::UIActions, "SwitchLeague"), 1);
  EXPECT_EQ(List().selectedItem, &Item(2));
  EXPECT_FLOAT_EQ(Item(2).background->sizeDelta().y, LeagueListItem::kSelectedHeight);
  EXPECT_FLOAT_EQ(Item(1).background->sizeDelta().y, LeagueListItem::kHeight);
  EXPECT_FALSE(Shown(Item(1).selectedMark));
  // The items under the selected one make room for its opponents.
  EXPECT_FLOAT_EQ(Top(2) - Top(1), row);
  // The extra space opens only below the selected row. The gap above it stays one plain row, so
  // the room made for league 2 earlier must have closed again.
  EXPECT_FLOAT_EQ(Top(3) - Top(2), row + LeagueController::kSelectedExtra);

  // League 3 opened at start level 7: its opponents' levels around it, one picture each.
  const LeagueData& league = game->gameSettings().progression().leagues[2];
  // The range includes level 7 itself and is clipped to levels that exist. A weaker range of 8,
  // for example, would begin at -1 and lose the levels below 1.
  std::vector<int> expected;
  for (int level = 7 - league.weakRange; level <= 7 + league.strongerRange; ++level)
    if (level >= 1 && level <= game->maxCharacterLevel()) expected.push_back(level);
  ASSERT_EQ(Item(2).opponentLevels(), expected);
  for (std::size_t position = 0; position < expected.size(); ++position) {
    // Levels are padded to three digits, so level 7 is named Image-007: nine characters and the
    // end mark, which fit in 16.
    char name[16];
    std::snprintf(name, sizeof name, "Image-%03d", expected[position]);
    // The search by name covers more than this item, so the parent is checked as well to show that
    // the picture belongs to league 3.
    const platform::GameObject* picture = platform::GameObject::Find(name);
    ASSERT_TRUE(picture) << name;
    EXPECT_EQ(&picture->transform().parent()->gameObject(), &Item(2).opponents->gameObject());
    EXPECT_FLOAT_EQ(platform::RectOf(const_cast<platform::GameObject&>(*picture)).anchoredPosition().x,
                    76.725f * static_cast<float>(position));
  }
  // The strip is as wide as its pictures together, each taking 76.725: four would need 306.9.
  EXPECT_FLOAT_EQ(Item(2).opponents->sizeDelta().x, 76.725f * static_cast<float>(expected.size()));

  // A locked league takes no selection.
  Item(3).selectBtn->Press();
  Loop().RunFrames(1);
  EXPECT_EQ(game->league(), 3);
  EXPECT_EQ(List().selectedItem, &Item(2));
}

TEST_F(LeagueScreen, ShowingTheScreenAgainSelectsTheLeagueBeingPlayed) {
  platform::PlayerPrefs::SetString("PlayerLeagueData", kThreeLeagues);
  BuildScreen();
  ShowList();
  controller->leagueController->SetActive(false);
  // The league changes while the list is hidden, so showing it again must read the current league
  // and clear the mark left on league 2.
  game->leagueManager.SwitchToNewest();
  ShowList();
  EXPECT_EQ(List().selectedItem, &Item(2));
  EXPECT_FALSE(Shown(Item(1).selectedMark));
  EXPECT_TRUE(Shown(Item(2).selectedMark));
}

}  // namespace
}  // namespace Quillon
