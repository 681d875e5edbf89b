// The environment shop: a grid of the arena's environments, bought with gems and selected.
#include <algorithm>
#include <cmath>
#include <vector>

#include "game/core/Gamification.h"
#include "game/progression/EnvironmentItem.h"
#include "game/ui/PopUp.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace Quillon {

// The items are built on the first opening and kept. If the build had to give up, the list is
// still empty and the next opening tries again.
void PopUp::OpenEnvironmentShop() {
  if (environmentItems.empty()) BuildEnvironmentShop();
  RefreshEnvironmentShop();
  Raise(GameEventType::HideGameMenu);
}

void PopUp::BuildEnvironmentShop() {
  const Gamification* game = Game();
  // A colCount below 1 would divide by zero in the grid arithmetic below.
  if (!game || !environmentsContent || !environmentItemTemplate || colCount < 1) return;
  // Sorts a copy, so environmentAtlas keeps its own order.
  std::vector<platform::SpritePtr> pictures = environmentAtlas;
  std::sort(pictures.begin(), pictures.end(),
            [](const platform::SpritePtr& a, const platform::SpritePtr& b) { return a->name < b->name; });
  for (const platform::SpritePtr& picture : pictures) {
    // Takes just the pictures whose third character is a dash; the size test comes first so that
    // name[2] exists.
    if (!picture || picture->name.size() < 3 || picture->name[2] != '-') continue;
    // Counts accepted pictures, so a skipped one leaves no hole in the grid or in the indices
    // given to Gamification. With 3 columns, index 4 lands in column 1 of row 1.
    const int index = static_cast<int>(environmentItems.size());
    EnvironmentItem& item = environmentItemTemplate(environmentsContent->transform());
    item.index = index;
    item.setVisual(picture);
    item.setState(game->GetEnvironmentState(index));
    platform::RectTransform& rect = platform::RectOf(item.gameObject());
    rect.setAnchoredPosition({gridStartPos.x + gridSpacing.x * static_cast<float>(index % colCount),
                              gridStartPos.y - gridSpacing.y * static_cast<float>(index / colCount)});
    rect.setLocalScale(glm::vec3(1.0f));
    environmentItems.push_back(&item);
  }
  const auto count = static_cast<int>(environmentItems.size());
  environmentsContent->SetSizeWithCurrentAnchors(platform::RectTransform::Axis::Vertical,
                                                 std::abs(gridStartPos.y) + gridSpacing.y * static_cast<float>(count / colCount));
}

// Reads every state again, since the items outlive a single opening.
void PopUp::RefreshEnvironmentShop() {
  const Gamification* game = Game();
  if (!game) return;
  for (EnvironmentItem* item : environmentItems) {
    item->setState(game->GetEnvironmentState(item->index));
    item->Refresh();
  }
}

}  // namespace Quillon
