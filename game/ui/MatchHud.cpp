/*
 * Turns game events and the state of the arena into what the match screen shows. Start subscribes
 * the handlers, which write texts at once and only note times for whatever has to vanish later.
 * LateUpdate then does the timed work each frame: it hides expired alerts and feed lines, moves
 * the floating labels, and hands the pooled tags to the active creatures. Tags remember the level
 * and colour last written to them, so a frame in which nothing changed only moves them.
 */
#include "game/ui/MatchHud.h"

#include <algorithm>

#include "game/arena/CharacterManager.h"
#include "game/arena/Enemy.h"
#include "game/arena/Player.h"
#include "game/config/Config.h"
#include "game/core/EventManager.h"
#include "game/core/Gamification.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace Quillon {

namespace {
constexpr float kDefaultAlertSeconds = 2.0f;
constexpr float kLabelSeconds = 0.9f;
constexpr float kLabelRise = 120.0f;  // screen pixels over a label's life
constexpr float kFeedSeconds = 3.0f;
constexpr float kTagHeight = 3.0f;  // world units over a creature's feet

platform::Color AlertColour(MatchAlertColor color) {
  switch (color) {
    case MatchAlertColor::Red: return platform::Color::Hex(0xff3b5c);
    case MatchAlertColor::Green: return platform::Color::Hex(0x5cff7a);
    case MatchAlertColor::Blue: return platform::Color::Hex(0x5ab8ff);
    case MatchAlertColor::Yellow: return platform::Color::Hex(0xffe14d);
    case MatchAlertColor::Purple: return platform::Color::Hex(0xc77dff);
    case MatchAlertColor::None: break;
  }
  return platform::Color::White();
}

// What a tag's colour says.
constexpr int kEdible = 0, kPlayersOwn = 1, kCanEatPlayer = 2;

const char* kLevelTexts[] = {"0",  "1",  "2",  "3",  "4",  "5",  "6",  "7",  "8",  "9",  "10", "11", "12", "13", "14", "15", "16",
                             "17", "18", "19", "20", "21", "22", "23", "24", "25", "26", "27", "28", "29", "30", "31", "32"};
// The table covers 0 to 32; a level outside it reads "99".
const char* LevelText(int level) {
  return level >= 0 && level < static_cast<int>(std::size(kLevelTexts)) ? kLevelTexts[level] : "99";
}
}  // namespace

void MatchHud::Start() {
  // The handlers are bound to this object, so the subscriptions are kept for OnDestroy to drop.
  subscriptions_.push_back(EventManager::uiRefreshEvent.Subscribe(this, &MatchHud::RefreshHandler));
  subscriptions_.push_back(EventManager::collectionEvent.Subscribe(this, &MatchHud::CollectionHandler));
  subscriptions_.push_back(EventManager::matchAlertEvent.Subscribe(this, &MatchHud::MatchAlertHandler));
  subscriptions_.push_back(EventManager::announceEvent.Subscribe(this, &MatchHud::AnnounceHandler));
  if (matchAlert) matchAlert->SetActive(false);
  for (platform::Text* line : feed)
    if (line) line->gameObject().SetActive(false);
  for (Tag& tag : tags) HideTag(tag);
  HideTag(playerTag);
  for (FloatingLabel& label : labels)
    if (label.rect) label.rect->gameObject().SetActive(false);
  // Changes made before the subscriptions existed sent nothing here, so the first values are read
  // directly.
  RefreshAll();
}

void MatchHud::OnDestroy() { subscriptions_.clear(); }

void MatchHud::RefreshAll() { RefreshHandler(UIRefreshType::All); }

void MatchHud::RefreshHandler(UIRefreshType type) {
  const Gamification* game = Gamification::Instance();
  if (!game) return;
  const int flags = static_cast<int>(type);
  // The refresh type is a set of bits, so one event can ask for several parts. Level and
  // collection share a branch: either bit rewrites all three of their widgets.
  if (flags & static_cast<int>(UIRefreshType::PlayerLevel | UIRefreshType::Collection)) {
    if (levelTxt) levelTxt->setText(LevelText(game->playerLevel()));
    if (collectionTxt) collectionTxt->setText(game->collectionLabel());
    if (collectionFill) collectionFill->setFillAmount(game->collectionFillRate());
  }
  if (flags & static_cast<int>(UIRefreshType::ParticipantCount)) {
    const int count = game->activeParticipantCount();
    // The shown count starts at -1, so the first real count is written even when it is 0.
    if (count != shownParticipants_ && participantCountTxt) participantCountTxt->setText(std::to_string(count));
    shownParticipants_ = count;
  }
}

void MatchHud::CollectionHandler(glm::vec3 pos, int point) {
  // The empty check also guards the modulo below, which would otherwise divide by zero.
  if (labels.empty() || !drawsWorldLabels) return;
  // Labels are taken in a ring. With 24 of them the 25th catch takes the first one again, even if
  // it is still on screen, and restarts it at the new place.
  FloatingLabel& label = labels[nextLabel_++ % labels.size()];
  label.world = pos;
  label.bornAt = platform::Time::time();
  if (label.text) label.text->setText(point == 1 ? "+1" : "+" + std::to_string(point));
  if (label.rect) label.rect->gameObject().SetActive(true);
}

void MatchHud::MatchAlertHandler(const std::string& message, MatchAlertColor color, float duration) {
  if (matchAlertTxt) {
    matchAlertTxt->setText(message);
    matchAlertTxt->setColor(AlertColour(color));
  }
  if (matchAlert) matchAlert->SetActive(true);
  // The alert is only given an end time here and LateUpdate hides it. A later alert overwrites
  // that time, so it gets its full duration; zero or a negative duration means 2 seconds.
  alertHideTime_ = platform::Time::time() + (duration > 0 ? duration : kDefaultAlertSeconds);
}

void MatchHud::AnnounceHandler(const std::string& eliminator, const std::string& eliminated, bool isPlayer,
                               EliminationType type) {
  // Newest line at the top; the others move down one.
  for (std::size_t i = kFeedCount - 1; i > 0; --i) {
    // Going from the bottom up copies each line before it is overwritten. Visibility and hide time
    // travel with the text, so a line that moves down keeps its remaining time rather than
    // starting its 3 seconds again.
    if (!feed[i] || !feed[i - 1]) continue;
    feed[i]->setText(feed[i - 1]->text());
    feed[i]->gameObject().SetActive(feed[i - 1]->gameObject().activeSelf());
    feedHideTimes_[i] = feedHideTimes_[i - 1];
  }
  if (!feed[0]) return;
  // Composed in one kept buffer: the feed changes with every elimination.
  std::string& line = feedLine_;
  line.clear();
  // In the BattleRoyale case the eliminator is left out and the line ends with the ring text
  // instead, as in "B left the ring" against "A stomped B".
  if (type != EliminationType::BattleRoyale) line.append("<color=#FFE14D>").append(eliminator).append("</color> stomped ");
  if (isPlayer) line.append("<color=#FF3B5C>");
  line.append(eliminated);
  if (isPlayer) line.append("</color>");
  if (type == EliminationType::BattleRoyale) line.append(" <color=#FFB3C1>left the ring</color>");
  feed[0]->setText(line);
  feed[0]->gameObject().SetActive(true);
  feedHideTimes_[0] = platform::Time::time() + kFeedSeconds;
}

void MatchHud::HideTag(Tag& tag) {
  if (tag.rect && tag.rect->gameObject().activeSelf()) tag.rect->gameObject().SetActive(false);
}

void MatchHud::PlaceTag(Tag& tag, const Character& character, int power) {
  const platform::Camera* camera = platform::Camera::main();
  if (!tag.rect || !camera) return;
  const glm::vec3 screen = camera->WorldToScreenPoint(character.transform().position() + glm::vec3(0, kTagHeight, 0));
  // z is the depth in front of the camera; at zero or less the point lies at or behind it, and its
  // x and y would put the tag in a false place.
  if (screen.z <= 0) {
    HideTag(tag);
    return;
  }
  if (!tag.rect->gameObject().activeSelf()) tag.rect->gameObject().SetActive(true);
  tag.rect->setPosition({screen.x, screen.y});
  // Tags are pooled and may stand over a different creature each frame, so the comparison is with
  // what this tag last displayed, not with what the creature had before. The same holds for the
  // colour below.
  if (tag.shownLevel != character.level() && tag.level) tag.level->setText(LevelText(character.level()));
  tag.shownLevel = character.level();
  if (power != tag.shownPower && tag.badge)
    tag.badge->setColor(power == kPlayersOwn     ? platform::Color::Hex(0xffc21a)
                        : power == kCanEatPlayer ? platform::Color::Hex(0xff3b5c)
                                     : platform::Color::Hex(0x3fd16b));
  tag.shownPower = power;
}

void MatchHud::LateUpdate() {
  const float now = platform::Time::time();
  if (matchAlert && matchAlert->activeSelf() && now >= alertHideTime_) matchAlert->SetActive(false);
  for (std::size_t i = 0; i < kFeedCount; ++i)
    if (feed[i] && feed[i]->gameObject().activeSelf() && now >= feedHideTimes_[i]) feed[i]->gameObject().SetActive(false);

  // The alert and feed timers above must run even when no world labels are drawn, so the exit
  // comes after them.
  if (!drawsWorldLabels) return;
  const platform::Camera* camera = platform::Camera::main();
  for (FloatingLabel& label : labels) {
    // A negative birth time marks a label as free.
    if (label.bornAt < 0 || !label.rect) continue;
    const float age = now - label.bornAt;
    // Without a camera a label cannot be placed, so it is retired at once instead of staying
    // frozen on screen.
    if (age >= kLabelSeconds || !camera) {
      label.bornAt = -1;
      label.rect->gameObject().SetActive(false);
      continue;
    }
    const glm::vec3 screen = camera->WorldToScreenPoint(label.world + glm::vec3(0, 2.0f, 0));
    // Rise and fade both follow the share of life used: at 0.45 of 0.9 seconds the label is 60
    // pixels up and its alpha is 0.5.
    label.rect->setPosition({screen.x, screen.y + kLabelRise * age / kLabelSeconds});
    if (label.text) {
      // Only the alpha is replaced, so the label keeps the colour it was given.
      platform::Color colour = label.text->color();
      colour.a = 1.0f - age / kLabelSeconds;
      label.text->setColor(colour);
    }
  }

  const CharacterManager* manager = CharacterManager::Instance();
  const bool playing = Config::isMatchActive();
  if (manager && manager->player && playing && manager->player->gameObject().activeInHierarchy())
    PlaceTag(playerTag, *manager->player, kPlayersOwn);
  else
    HideTag(playerTag);
  // Counts the tags handed out this frame. With 5 active enemies, tags 0 to 4 are placed and the
  // rest are hidden below; outside a match it stays 0 and all of them are hidden.
  std::size_t used = 0;
  if (manager && playing)
    for (const Enemy* enemy : manager->enemies) {
      if (used >= tags.size()) break;
      if (!enemy->gameObject().activeInHierarchy()) continue;
      const Player* player = manager->player;
      // A tag is used up even if PlaceTag hides it for an enemy behind the camera. With no player
      // to compare with, enemies get the edible colour.
      PlaceTag(tags[used++], *enemy, player && enemy->IsStrongerThan(*player) ? kCanEatPlayer : kEdible);
    }
  for (std::size_t i = used; i < tags.size(); ++i) HideTag(tags[i]);
}

}  // namespace Quillon
