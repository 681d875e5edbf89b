/*
 * Runs the scrolling list of leagues: one row per league, of which at most one is selected,
 * widened and filled with its opponents' pictures. Start builds the rows once, while OnEnable
 * brings them up to date at later showings; both lay out, scroll and then select the current
 * league's row. A tap goes through SelectHandler, which switches the league before refreshing the
 * rows. selectedItem drives the layout, so Select and Deselect each lay out again after changing
 * it.
 */
#include "game/ui/LeagueController.h"

#include <algorithm>
#include <cstdio>

#include "game/core/EventManager.h"
#include "game/core/Gamification.h"
#include "game/ui/CharacterPortrait.h"
#include "game/ui/LeagueListItem.h"
#include "game/ui/UiBuild.h"
#include "game/util/Utilities.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace Quillon {

void LeagueController::Start() {
  ScrolledController::Start();
  BuildItems();
  RefreshItems();
  Layout();
  ScrollToActive();
  if (LeagueListItem* active = activeItem()) Select(*active);
}

// Adds rows without clearing the list, so it must run only once. Row indexes start at 0, league
// numbers at 1.
void LeagueController::BuildItems() {
  const Gamification* game = Gamification::Instance();
  if (!game || !itemTemplate || !itemContainer) return;
  const std::size_t count = game->gameSettings().progression().leagues.size();
  for (std::size_t i = 0; i < count; ++i) {
    LeagueListItem& item = itemTemplate(itemContainer->transform());
    item.index = static_cast<int>(i);
    item.controller = this;
    items.push_back(&item);
  }
}

void LeagueController::OnEnable() {
  if (items.empty()) return;  // the first showing builds them at its start
  RefreshItems();
  Layout();
  ScrollToActive();
  LeagueListItem* active = activeItem();
  if (selectedItem != active) {
    if (selectedItem) Deselect(*selectedItem);
    if (active) Select(*active);
  }
}

void LeagueController::RefreshItems() {
  for (LeagueListItem* item : items) item->Refresh();
}

LeagueListItem* LeagueController::activeItem() const {
  const Gamification* game = Gamification::Instance();
  if (!game) return nullptr;
  const int index = game->league() - 1;
  // Null when the league has no row, for instance before the rows are built.
  return index >= 0 && index < static_cast<int>(items.size()) ? items[static_cast<std::size_t>(index)] : nullptr;
}

void LeagueController::Layout() {
  const float top = verticalPadding.empty() ? 0 : verticalPadding[0];
  // With nothing selected this is one past the last index, so no row gets the extra space. With
  // row 2 selected, rows 3 and up move down by kSelectedExtra.
  const int selected = selectedItem ? selectedItem->index : static_cast<int>(items.size());
  for (LeagueListItem* item : items) {
    const float y = top + itemHeight * static_cast<float>(item->index) + (item->index > selected ? kSelectedExtra : 0.0f);
    if (item->rect) item->rect->setAnchoredPosition({item->rect->anchoredPosition().x, -y});
  }
  const float bottom = verticalPadding.size() > 1 ? verticalPadding[1] : 0;
  // The extra is included even without a selection, so the content height stays the same whichever
  // row is open.
  SetContentHeight(top + itemHeight * static_cast<float>(items.size()) + kSelectedExtra + bottom);
}

void LeagueController::ScrollToActive() {
  if (items.empty()) return;
  const Gamification* game = Gamification::Instance();
  // Aims two rows above the current league to keep some context: league 7 has index 6 and scrolls
  // to 4, while league 1 gives -2 and is held at 0. The check for an empty list must come first,
  // as clamp needs an upper bound of at least 0.
  const int index = std::clamp((game ? game->league() : 1) - 3, 0, static_cast<int>(items.size()) - 1);
  if (items[static_cast<std::size_t>(index)]->rect) ScrollTo(*items[static_cast<std::size_t>(index)]->rect);
}

void LeagueController::SelectHandler(LeagueListItem& item) {
  Gamification* game = Gamification::Instance();
  if (!game || !item.isUnlocked()) return;
  game->leagueManager.SwitchLeague(item.leagueID(), true);
  // After the switch, so the rows show the new league's state.
  RefreshItems();
  Select(item);
  if (EventManager* bus = EventManager::Instance()) bus->SendEvent(SoundEventType::ButtonTap);
  Utilities::Haptic(ImpactFeedback::Medium);
}

void LeagueController::Select(LeagueListItem& item) {
  // Deselect clears selectedItem, so it has to run before the new row is stored. Choosing the same
  // row again skips it and only refreshes the pictures.
  if (selectedItem && selectedItem != &item) Deselect(*selectedItem);
  ShowOpponents(item);
  item.SetSelected(true);
  selectedItem = &item;
  Layout();
}

void LeagueController::Deselect(LeagueListItem& item) {
  item.SetSelected(false);
  if (selectedItem == &item) selectedItem = nullptr;
  Layout();
}

platform::Image& LeagueController::OpponentImage(int level) {
  // The lookup leaves a null entry for a new level until the picture is stored below.
  if (platform::Image* existing = opponentImages[level]) return *existing;
  char name[16];
  // Clamping keeps the number to three digits, so the name fits the buffer: level 7 gives
  // "Image-007". The key and the portrait use the level as given.
  std::snprintf(name, sizeof name, "Image-%03d", std::clamp(level, 0, 999));
  constexpr float size = LeagueListItem::kOpponentImageSize;
  platform::RectTransform& rect =
      UiBuild::Rect(name, transform(), {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {0, 0}, {size, size});
  rect.transform().setLocalScale(glm::vec3(LeagueListItem::kOpponentImageScale));
  platform::Image& image = UiBuild::AddImage(rect, CharacterPortrait::Sprite(level), platform::Color::White());
  image.setPreserveAspect(true);
  opponentImages[level] = &image;
  return image;
}

void LeagueController::ShowOpponents(LeagueListItem& item) {
  if (!item.opponents) return;
  const std::vector<int>& levels = item.opponentLevels();
  constexpr float step = LeagueListItem::kOpponentImageSize * LeagueListItem::kOpponentImageScale;  // 76.725
  // Four opponents make the strip 4 * 76.725 = 306.9 wide.
  item.opponents->setSizeDelta({step * static_cast<float>(levels.size()), item.opponents->sizeDelta().y});
  // The pictures shown in another row go back to the pool first, hidden.
  for (auto& [level, image] : opponentImages)
    if (image) image->gameObject().SetActive(false);
  // There is one picture per level, taken over from whichever row had it. A level listed twice
  // would therefore show once, at its later place.
  for (std::size_t position = 0; position < levels.size(); ++position) {
    platform::Image& image = OpponentImage(levels[position]);
    platform::RectTransform& rect = platform::RectOf(image.gameObject());
    rect.transform().SetParent(&item.opponents->transform(), false);
    // Anchor and pivot are at the left, so the first picture starts at 0 and each next one a
    // scaled width further.
    rect.setAnchoredPosition({step * static_cast<float>(position), 0});
    image.gameObject().SetActive(true);
  }
}

}  // namespace Quillon
