/*
 * Keeps integer counters in a map in front of PlayerPrefs, with a change going to both at once,
 * and lets the instance made last stand as the current one.
 */
#include "game/services/AdViewBehaviour.h"

#include <limits>

#include "platform/store/PlayerPrefs.h"

namespace Quillon {

using platform::PlayerPrefs;

AdViewBehaviour::AdViewBehaviour() : previous_(current_) { current_ = this; }

AdViewBehaviour::~AdViewBehaviour() {
  if (current_ == this) current_ = previous_;
}

int AdViewBehaviour::GetValue(const std::string& key) {
  if (const auto it = countLib.find(key); it != countLib.end()) return it->second;
  int value = 0;
  // A missing key is stored as 0, so the store holds it from the first read on.
  if (PlayerPrefs::HasKey(key))
    value = PlayerPrefs::GetInt(key, 0);
  else
    PlayerPrefs::SetInt(key, 0);
  countLib[key] = value;
  return value;
}

void AdViewBehaviour::SetValue(const std::string& key, int value) {
  countLib[key] = value;
  PlayerPrefs::SetInt(key, value);
}

void AdViewBehaviour::Increment(const std::string& key) {
  const int value = GetValue(key);
  if (value < std::numeric_limits<int>::max()) SetValue(key, value + 1);
}

}  // namespace Quillon
