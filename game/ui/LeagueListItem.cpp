/*
 * Fills one row of the league list from the shared game state. Refresh looks up the player's
 * record for the league and shows either the opened content or the lock, while SetSelected alone
 * sets the card's height and the marks of a selected row. A league counts as open exactly when
 * such a record exists, and the opponent levels can be worked out only from then on.
 */
#include "game/ui/LeagueListItem.h"

#include <algorithm>
#include <string>

#include "game/core/Gamification.h"
#include "game/util/Shown.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace Quillon {

namespace {
const LeagueData* LeagueOf(const Gamification& game, int index) {
  const std::vector<LeagueData>& leagues = game.gameSettings().progression().leagues;
  // The empty check has to come first: with no leagues the upper bound of the clamp would be -1,
  // below its lower bound. Otherwise an index past the table falls back to its nearest end, so
  // with 5 leagues index 7 gives the one at 4.
  if (leagues.empty()) return nullptr;
  return &leagues[static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(leagues.size()) - 1))];
}
}  // namespace

bool LeagueListItem::isUnlocked() const {
  const Gamification* game = Gamification::Instance();
  return game && game->leagueManager.GetData(leagueID()) != nullptr;
}

const std::vector<int>& LeagueListItem::opponentLevels() {
  if (didComputeOpponents_) return opponentLevels_;
  const Gamification* game = Gamification::Instance();
  const LeaguePlayerData* record = game ? game->leagueManager.GetData(leagueID()) : nullptr;
  const LeagueData* league = game ? LeagueOf(*game, index) : nullptr;
  if (!record || !league) return opponentLevels_;  // asked again once the league is open
  didComputeOpponents_ = true;
  const int start = record->playerStartLevel();
  const int top = game->maxCharacterLevel();
  // With a start level of 10, a weak range of 2, a stronger range of 3 and a top level of 12, the
  // loop runs from 8 to 13 and keeps 8 to 12, in ascending order.
  for (int level = start - league->weakRange; level <= start + league->strongerRange; ++level)
    if (level >= 1 && level <= top) opponentLevels_.push_back(level);
  return opponentLevels_;
}

void LeagueListItem::Refresh() {
  const Gamification* game = Gamification::Instance();
  if (leagueTxt) leagueTxt->setText("League " + std::to_string(index + 1));
  if (participantTxt && game)
    if (const LeagueData* league = LeagueOf(*game, index))
      participantTxt->setText(std::to_string(game->GetParticipantCount(*league)));
  const LeaguePlayerData* record = game ? game->leagueManager.GetData(leagueID()) : nullptr;
  SetShown(content, record != nullptr);
  SetShown(lockIcon, record == nullptr);
  if (selectBtn) selectBtn->setInteractable(record != nullptr);
  // A missing record gives 0, which fails the medal test just as a fourth place does.
  const int minRank = record ? record->minRank() : 0;
  const bool medal = minRank >= 1 && minRank <= 3;
  SetShown(stars ? &stars->gameObject() : nullptr, medal);
  SetShown(medalImage ? &medalImage->gameObject() : nullptr, medal);
  if (!medal) return;
  // Three stars for first place, one for third.
  if (stars) stars->setSizeDelta({starWidth * static_cast<float>(4 - minRank), stars->sizeDelta().y});
  if (medalImage && static_cast<std::size_t>(minRank - 1) < medalSprites.size()) {
    medalImage->setSprite(medalSprites[static_cast<std::size_t>(minRank - 1)]);
    medalImage->setColor(platform::Color::White());
  }
}

void LeagueListItem::SetSelected(bool selected) {
  isSelected = selected;
  SetShown(selectedMark, selected);
  SetShown(opponents ? &opponents->gameObject() : nullptr, selected);
  if (background) background->setSizeDelta({background->sizeDelta().x, selected ? kSelectedHeight : kHeight});
}

}  // namespace Quillon
