// The league list and its items.
#include "game/scene/ScreenProgression.h"
#include "game/ui/GameSprites.h"
#include "game/ui/LeagueController.h"
#include "game/ui/LeagueListItem.h"
#include "game/ui/PopUpViewParts.h"
#include "game/ui/UIController.h"
#include "game/ui/UiBuild.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprites.h"
#include "platform/ui/Text.h"

namespace Quillon::ScreenParts {

using namespace platform;
using namespace PopUpLook;
using UiBuild::AddImage;
using UiBuild::AddText;
using UiBuild::Rect;

namespace {
// The row includes its spacing: the card starts 8 below the row's top and leaves 8 under it, so
// neighbouring cards stand 16 apart.
constexpr float kRowHeight = LeagueListItem::kHeight + 16;
constexpr float kStarWidth = 64;

// Builds one row and fills the item's pointers to the parts that change later. `list` is kept by
// the row's tap listener, so it must outlive the row.
LeagueListItem& BuildItem(Transform& parent, LeagueController& list) {
  RectTransform& rect = Rect("LeagueItem", parent, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {-28, kRowHeight});
  LeagueListItem& item = rect.gameObject().AddComponent<LeagueListItem>();
  item.rect = &rect;
  Transform& t = rect.transform();

  // Hung from the row's top with a height of its own instead of being stretched, so the card can
  // be resized through item.background while its top edge stays in place.
  RectTransform& background = Rect("LeagueSelectBtn", t, {0, 1}, {1, 1}, {0.5f, 1}, {0, -8}, {0, LeagueListItem::kHeight});
  Image& face = AddImage(background, Sprites::RoundedPanel(), Color::White(), ImageType::Sliced);
  face.setBorderScale(0.6f);
  Button& select = UiBuild::MakeButton(background, face, [] {});
  select.setPressedScale(0.98f);
  select.setDisabledColor(Color::Hex(0xd9d3ea));
  // The listener ignores the sender and passes the row's own item, so the list knows which league
  // was tapped without a lookup.
  select.onClick().AddListener([&list, &item](GameObject&) { list.SelectHandler(item); });
  item.background = &background;
  item.selectBtn = &select;

  // A child of the card, stretched 4 past it on every side, so the frame follows the card's size.
  // It starts hidden.
  RectTransform& mark = Rect("SelectedMark", background.transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {8, 8});
  AddImage(mark, Sprites::RoundedFrame(), kTitle, ImageType::Sliced);
  mark.gameObject().SetActive(false);
  item.selectedMark = &mark.gameObject();

  // The caption and the arena's size stay in view whether the league is open or not.
  RectTransform& badge = Rect("LeagueIcon", t, {0, 1}, {0, 1}, {0.5f, 0.5f}, {88, -80}, {110, 110});
  AddImage(badge, GameSprites::IconSprite(Icon::Leagues), Color::White()).setPreserveAspect(true);
  item.leagueTxt = &AddText(Rect("LeagueTxt", t, {0, 1}, {0, 1}, {0, 0.5f}, {166, -56}, {360, 60}), "", 50, kInk,
                            TextAnchor::MiddleLeft);
  RectTransform& players = Rect("PlayersIcon", t, {0, 1}, {0, 1}, {0.5f, 0.5f}, {190, -112}, {52, 52});
  AddImage(players, GameSprites::IconSprite(Icon::Players), Color::White()).setPreserveAspect(true);
  item.participantTxt = &AddText(Rect("ParticipantTxt", t, {0, 1}, {0, 1}, {0, 0.5f}, {226, -112}, {300, 46}), "", 38,
                                 kMuted, TextAnchor::MiddleLeft);

  // Holds the stars and the medal, so switching this one object shows or hides both, while the
  // caption and the player count, which hang from the row itself, remain.
  RectTransform& content = Rect("Content", t, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  item.content = &content.gameObject();
  // A window onto the stars, with its pivot on the left edge: its width decides how much of them
  // shows. At 192 all three are visible, at 160 two and a half.
  RectTransform& stars = Rect("Stars", content.transform(), {1, 1}, {1, 1}, {0, 0.5f}, {-400, -80}, {3 * kStarWidth, 66});
  // The mask needs a graphic for its shape; the plain white one serves, and the next line keeps it
  // from being drawn itself.
  AddImage(stars, Sprites::White(), Color::White());
  stars.gameObject().AddComponent<Mask>().setShowMaskGraphic(false);
  // Placed at 0, 64 and 128 from the window's left edge, so narrowing the window cuts stars off at
  // the right without moving the others.
  for (int i = 0; i < 3; ++i) {
    RectTransform& star = Rect("Star", stars.transform(), {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {kStarWidth * static_cast<float>(i), 0},
                               {kStarWidth, kStarWidth});
    AddImage(star, GameSprites::IconSprite(Icon::Star), Color::White()).setPreserveAspect(true);
  }
  item.stars = &stars;
  item.starWidth = kStarWidth;
  RectTransform& medal = Rect("MedalImage", content.transform(), {1, 1}, {1, 1}, {0.5f, 0.5f}, {-92, -80}, {116, 116});
  // Index 0 is gold, 1 silver and 2 bronze; code that picks a medal by index depends on this
  // order.
  item.medalSprites = {GameSprites::IconSprite(Icon::MedalGold), GameSprites::IconSprite(Icon::MedalSilver),
                       GameSprites::IconSprite(Icon::MedalBronze)};
  item.medalImage = &AddImage(medal, item.medalSprites[0], Color::White());
  item.medalImage->setPreserveAspect(true);

  // Shares the medal's centre but stands outside `content`, so it can take the medal's place while
  // the content is hidden.
  RectTransform& lock = Rect("LockIcon", t, {1, 1}, {1, 1}, {0.5f, 0.5f}, {-92, -80}, {96, 96});
  AddImage(lock, GameSprites::IconSprite(Icon::Lock), Color::White()).setPreserveAspect(true);
  item.lockIcon = &lock.gameObject();

  // The opponents met there, in the room the selected card grows into.
  RectTransform& opponents = Rect("Opponents", t, {0, 1}, {0, 1}, {0, 0.5f}, {40, -198}, {0, 80});
  AddImage(opponents, Sprites::RoundedPanel(), Color::Hex(0xe3d8ff), ImageType::Sliced).setBorderScale(0.4f);
  // Starts hidden and without width; the left pivot makes the strip widen to the right once it is
  // given a size.
  opponents.gameObject().SetActive(false);
  item.opponents = &opponents;
  return item;
}
}  // namespace

// Takes no header, unlike the achievements, since no award collectors are wired here.
void BuildLeagueScreen(Transform& root, Transform& popUps, UIController& controller) {
  const ListScreen screen = BuildListScreen(root, popUps, "LeagueController", "LEAGUES", Color::Hex(0xb45cff));
  LeagueController& list = screen.root->AddComponent<LeagueController>();
  list.scrollRect = screen.scroll;
  list.itemContainer = screen.content;
  list.itemHeight = kRowHeight;
  list.verticalPadding = {14, 30};
  // The captured reference is to the component itself, not to a local object, so it stays valid
  // after this function returns. The function is stored in that same component, so the two go
  // together.
  list.itemTemplate = [&list](Transform& parent) -> LeagueListItem& { return BuildItem(parent, list); };
  controller.leagueController = screen.root;
}

}  // namespace Quillon::ScreenParts
