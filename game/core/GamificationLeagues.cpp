// The active league as the match and the results see it.
#include <algorithm>

#include "game/config/Config.h"
#include "game/core/EventManager.h"
#include "game/core/Gamification.h"
#include "game/merge/Economy.h"
#include "game/services/Analytics.h"
#include "game/util/Saturating.h"
#include "platform/store/PlayerPrefs.h"

namespace Quillon {

// The argument is not used: the stored value comes from the league manager.
void Gamification::setLeagueStartLevel(int /*value*/) {
  platform::PlayerPrefs::SetInt("LeagueStartLevel", leagueManager.playerStartLevel());
}

// Each call adds one to the league manager's own count, whatever is passed in, so this cannot set
// or reset the count.
void Gamification::setLeagueMatchCount(int /*value*/) { leagueManager.setMatchCount(SaturatingAdd(leagueManager.matchCount(), 1));
}

const LeagueData& Gamification::leagueData() const { return gameSettings().progression().GetLeague(league()); }

// A replayed league keeps the cap recorded when it was completed; the newest league follows the
// economy's current cap.
std::int64_t Gamification::maxMatchEarning() const {
  return leagueManager.isPlayingPreviousLeague() ? leagueManager.maxEarning() : Economy::maxMatchEarning;
}

void Gamification::CountStartedMatch() {
  // Both counters move in one profile change, and saturating addition holds them at the integer
  // limit instead of overflowing.
  ChangeProfile([this] {
    setMatchCount(SaturatingAdd(matchCount(), 1));
    setLeagueMatchCount(SaturatingAdd(leagueMatchCount(), 1));
  });
}

void Gamification::DidCompleteLeague() {
  ChangeProfile([this] { CompleteLeague(); });
}

// The league opened and the medal are one result: a league opened without its medal
// would stay so for good.
void Gamification::CompleteLeague() {
  const int rank = matchStats().ranking;
  // The league number is taken before UnlockNext() so that the reports name the league just
  // finished.
  const int completed = league();
  setLeagueStartLevel(playerStartLevel());

  EventManager* bus = EventManager::Instance();
  // The newest league completes whatever the ranking, while a replayed one counts as completed
  // just for first place.
  if (!leagueManager.isPlayingPreviousLeague()) {
    if (bus) bus->SendAnalyticsEvent(AnalyticsType::MatchActions, "LeagueComplete", "League", completed);
    Analytics::SendNexaGameEvent("Match", "League", "Complete", completed);
    leagueManager.setMaxEarning(Economy::maxMatchEarning);
    leagueManager.UnlockNext();
    shallShowLeagueComplete_ = true;
  } else if (rank == 1) {
    leagueManager.shallSwitchToNewest = true;
    if (bus) bus->SendAnalyticsEvent(AnalyticsType::MatchActions, "LeagueReplayComplete", "League", completed);
    Analytics::SendCompleteProgressionEvent(completed);
  }

  const int ratingShowFreq = gameSettings().ratingShowFreq;
  // Compares with the last digit of the league number, read after any unlock: a setting of 3
  // matches leagues 3, 13 and 23, and a setting of 10 or more matches none.
  if (!Config::didShowRatingView() && ratingShowFreq == league() % 10) Config::shallShowRatingView = true;

  if (rank >= 1 && rank <= 3) {
    // Ranks 1 to 3 map to medal values 0 to 2, for replays as well; any other rank earns no medal.
    const auto medal = static_cast<Medal>(rank - 1);
    SetMedalCount(medal, SaturatingAdd(GetMedalCount(medal), 1));
  }
}

}  // namespace Quillon
