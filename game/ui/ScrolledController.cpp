/*
 * Gives list screens their closing, sizing and scrolling. Closing only deactivates the object; the
 * menu comes back through OnDisable, so any other way of hiding the screen restores it too.
 */
#include "game/ui/ScrolledController.h"

#include "game/core/EventManager.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"

namespace Quillon {

namespace {
// Searches depth first, the node itself before its children. A node with the right name but no
// Button does not end the search.
platform::Button* FindButton(platform::Transform& node, std::string_view name) {
  if (node.gameObject().name() == name)
    if (platform::Button* button = node.gameObject().GetComponent<platform::Button>()) return button;
  for (platform::Transform* child : node.children())
    if (platform::Button* found = FindButton(*child, name)) return found;
  return nullptr;
}
}  // namespace

void ScrolledController::Start() {
  if (platform::Button* close = FindButton(transform(), "CloseBtn"))
    close->onClick().AddListener([this](platform::GameObject&) { CloseHandler(); });
}

void ScrolledController::OnDisable() {
  // A screen torn down (with its scene, say) brings back no menu.
  if (gameObject().isDestroyQueued() || gameObject().scene().isDestroying()) return;
  EventManager::gameEvent.Raise(GameEventType::ShowGameMenu);
}

void ScrolledController::CloseHandler() { gameObject().SetActive(false); }

void ScrolledController::ResizeContent(int itemCount) {
  // Five rows of 100 units give 500 + 50 = 550.
  SetContentHeight(itemHeight * static_cast<float>(itemCount) + itemHeight / 2);
}

void ScrolledController::SetContentHeight(float height) {
  if (itemContainer) itemContainer->setSizeDelta({itemContainer->sizeDelta().x, height});
}

void ScrolledController::ScrollTo(const platform::RectTransform& target) {
  if (!scrollRect || !itemContainer) return;
  // Layout is worked out on demand here, from the rectangles as they stand: there is
  // no pass to force.
  const platform::RectTransform& view = platform::RectOf(scrollRect->gameObject());
  glm::vec2 content{0.0f}, row{0.0f};
  // Both points are taken into the view's local space so they can be subtracted; if either
  // conversion fails, the list stays where it is.
  if (!view.ScreenPointToLocal(itemContainer->position(), content) || !view.ScreenPointToLocal(target.position(), row))
    return;
  const float topPadding = verticalPadding.empty() ? 0 : verticalPadding[0];
  // Ends any movement under way, which could otherwise carry the list off the target.
  scrollRect->StopMovement();
  // With content.y 50, row.y −150 and padding 10, the content moves to 50 − (−140) = 190.
  itemContainer->setAnchoredPosition({itemContainer->anchoredPosition().x, content.y - (row.y + topPadding)});
}

}  // namespace Quillon
