// The arena environments the player owns, buys with gems and selects.
#include <cstddef>

#include "game/core/EventManager.h"
#include "game/core/Gamification.h"
#include "game/merge/Economy.h"
#include "game/progression/SpecialOfferController.h"
#include "platform/store/PlayerPrefs.h"

namespace Quillon {

namespace {
// One of these states is stored per environment, at the environment's index. Selected implies
// owned, which is why losing the selection turns an environment into an owned one.
constexpr int kLocked = 0;
constexpr int kOwned = 1;
constexpr int kSelected = 2;


// Gives -1 when no entry has the state; the callers test for a negative index.
int FirstIndexOf(const std::vector<int>& states, int state) {
  for (std::size_t i = 0; i < states.size(); ++i)
    if (states[i] == state) return static_cast<int>(i);
  return -1;
}
}  // namespace

bool Gamification::didSetEnvironments() const { return platform::PlayerPrefs::HasKey("Environments"); }

// Replaces the whole stored list, so calling it on a filled profile drops what was owned. The
// first environment starts out selected, which gives the player one without buying. A count below
// 1 leaves the profile untouched.
void Gamification::CreateEnvironments(int count) {
  if (count < 1) return;
  std::vector<int> states(static_cast<std::size_t>(count), kLocked);
  states[0] = kSelected;
  profile_.setEnvironments(std::move(states));
  profile_.SaveEnvironments();
}

int Gamification::GetEnvironmentState(int index) const {
  const std::vector<int>& states = environments();
  // An unknown index reads as locked, so a caller cannot mistake it for something owned.
  if (index < 0 || static_cast<std::size_t>(index) >= states.size()) return kLocked;
  return states[static_cast<std::size_t>(index)];
}

int Gamification::selectedEnvironmentIndex() const { return FirstIndexOf(environments(), kSelected); }
int Gamification::nextLockedEnvironmentIndex() const { return FirstIndexOf(environments(), kLocked); }
bool Gamification::didUnlockAllEnvironments() const { return nextLockedEnvironmentIndex() < 0; }

// Buys a locked environment without selecting it. Every check comes before the profile is touched,
// so a refused purchase takes no gems and sends no event.
void Gamification::UnlockEnvironment(int index) {
  const std::vector<int>& states = environments();
  if (index < 0 || static_cast<std::size_t>(index) >= states.size()) return;
  if (states[static_cast<std::size_t>(index)] != kLocked) return;
  const int price = Economy::GetEnvironmentPrice(index);
  if (gem() < price) return;
  // The payment and the new state go into one profile change, so that they belong to the same
  // step.
  ChangeProfile([&] {
    setGem(gem() - price);
    std::vector<int> changed = environments();
    changed[static_cast<std::size_t>(index)] = kOwned;
    profile_.setEnvironments(std::move(changed));
    profile_.SaveEnvironments();
  });
  if (EventManager* bus = Bus()) {
    bus->SendEvent(UIRefreshType::Environments);
    bus->SendAnalyticsEvent(AnalyticsType::UIActions, "UnlockEnvironment", "Environment", index + 1);
  }
}

// Moves the selection and reports whether anything changed: states {2, 1, 0} with index 1 become
// {1, 2, 0}. There is no price or lock test here, which lets ClaimEnvironmentOffer() hand over an
// environment directly; callers that sell one must check first.
bool Gamification::SelectEnvironment(int index) {
  std::vector<int> changed = environments();
  if (index < 0 || static_cast<std::size_t>(index) >= changed.size()) return false;
  const int selected = selectedEnvironmentIndex();
  if (selected == index) return false;
  // The old selection is cleared before the new one is set, which keeps a single selected entry.
  if (selected >= 0) changed[static_cast<std::size_t>(selected)] = kOwned;
  changed[static_cast<std::size_t>(index)] = kSelected;
  profile_.setEnvironments(std::move(changed));
  profile_.SaveEnvironments();
  return true;
}

void Gamification::ChangeEnvironment(int index) {
  bool changed = false;
  // The result is carried out of the lambda so that the events are sent after the profile change,
  // and not at all when the index was invalid or already selected.
  ChangeProfile([&] { changed = SelectEnvironment(index); });
  if (!changed) return;
  if (EventManager* bus = Bus()) {
    bus->SendEvent(GameEventType::UpdateEnvironment);
    bus->SendAnalyticsEvent(AnalyticsType::UIActions, "ChangeEnvironment", "Environment", index + 1);
  }
}

void Gamification::ClaimEnvironmentOffer(int index) {
  bool changed = false;
  ChangeProfile([&] {
    changed = SelectEnvironment(index);
    // This runs even if the selection did not change, so a claim for the current environment still
    // marks the offer.
    SpecialOfferController::SetOffered();
  });
  if (!changed) return;
  if (EventManager* bus = Bus()) {
    bus->SendEvent(UIRefreshType::Environments);
    bus->SendEvent(GameEventType::UpdateEnvironment);
    bus->SendAnalyticsEvent(AnalyticsType::UIActions, "ChangeEnvironment", "Environment", index + 1);
  }
}

// Considers the first locked environment alone, even if a later one would cost less.
bool Gamification::ShallShowEnvironmentBadge() const {
  const int locked = nextLockedEnvironmentIndex();
  return locked >= 0 && gem() >= Economy::GetEnvironmentPrice(locked);
}

}  // namespace Quillon
