#pragma once

#include <functional>
#include <map>
#include <vector>

#include "game/ui/ScrolledController.h"

namespace platform {
class Image;
class Transform;
}  // namespace platform

namespace Quillon {

class LeagueListItem;

// The league screen: one item per league of the arena table, the opened ones with their
// best place; selecting one plays that league from then on and shows its opponents.
class LeagueController : public ScrolledController {
 public:
  static constexpr float kSelectedExtra = 90;  // how far the items below a selected one move down

  std::function<LeagueListItem&(platform::Transform& parent)> itemTemplate;
  std::vector<LeagueListItem*> items;
  LeagueListItem* selectedItem = nullptr;
  // One picture per character level, named "Image-" and the level in three digits,
  // moved into the selected item's row.
  std::map<int, platform::Image*> opponentImages;

  void Start() override;
  void OnEnable() override;

  void RefreshItems();
  // A tap on an item: an opened league becomes the one played and shows its opponents;
  // a locked one does nothing.
  void SelectHandler(LeagueListItem& item);
  void Select(LeagueListItem& item);
  void Deselect(LeagueListItem& item);
  LeagueListItem* activeItem() const;
  // Stacks the items from the top, the ones under the selected item lower by its growth.
  void Layout();

 private:
  void BuildItems();
  void ShowOpponents(LeagueListItem& item);
  platform::Image& OpponentImage(int level);
  void ScrollToActive();
};

}  // namespace Quillon
