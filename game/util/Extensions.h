#pragma once

#include <algorithm>
#include <charconv>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "game/progression/Medal.h"
#include "platform/time/Random.h"

namespace Quillon {

// Helpers on lists, texts and values. List helpers draw from the game's one random
// generator, so a seed repeats them; on an empty list they return the element type's
// default instead of failing.
struct Extensions {
  static inline const std::vector<std::string> punctuation = {"*", "&", "^", "?", "#", "@"};

  // Swaps each element in turn with one at a uniformly random index of the whole list.
  // This is not Fisher-Yates (not every order is equally likely), but a seed must keep
  // giving the orders it always gave.
  template <class T>
  static void Shuffle(std::vector<T>& list) {
    const int count = static_cast<int>(list.size());
    for (int i = 0; i < count; ++i) {
      const int j = platform::Random::Range(0, count);
      using std::swap;
      swap(list[static_cast<std::size_t>(i)], list[static_cast<std::size_t>(j)]);
    }
  }

  template <class T>
  static T PickRandom(const std::vector<T>& list) {
    if (list.empty()) return T{};
    return list[static_cast<std::size_t>(platform::Random::Range(0, static_cast<int>(list.size())))];
  }

  template <class T>
  static bool Contains(const std::vector<T>& list, const T& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
  }

  // Takes the first element equal to `item` out; false when there is none.
  template <class T>
  static bool Remove(std::vector<T>& list, const T& item) {
    const auto found = std::find(list.begin(), list.end(), item);
    if (found == list.end()) return false;
    list.erase(found);
    return true;
  }

  template <class T>
  static T RemoveFirst(std::vector<T>& list) {
    if (list.empty()) return T{};
    T first = std::move(list.front());
    list.erase(list.begin());
    return first;
  }

  // Removes the first element equal to the last one: with repeats, an earlier copy goes.
  template <class T>
  static T RemoveLast(std::vector<T>& list) {
    if (list.empty()) return T{};
    T last = list.back();
    list.erase(std::find(list.begin(), list.end(), last));
    return last;
  }

  template <class T>
  static std::string Print(const std::vector<T>& list) {
    std::string text;
    for (std::size_t i = 0; i < list.size(); ++i) {
      if (i > 0) text += '-';
      text += ToText(list[i]);
    }
    return text;
  }

  // Forward, right, back or left, each a quarter of the time; the argument only picks
  // the overload.
  static glm::vec3 Rand(const glm::vec3& value);

  // An opponent's on-screen name made from a name of the nickname list.
  static std::string AlterNickname(const std::string& nickname);
  // "1st", "2nd", "3rd", "4th" … "11th" … "21st".
  static std::string Rank(int rank);
  // RRGGBB in upper case, for rich-text colour tags.
  static std::string Hex(const glm::vec4& color);
  static std::string Hex(const glm::vec3& color) { return Hex(glm::vec4(color, 1.0f)); }

  template <class T>
  static T MinLimit(T value, std::type_identity_t<T> minValue) {
    return value < minValue ? minValue : value;
  }
  template <class T>
  static T MaxLimit(T value, std::type_identity_t<T> maxValue) {
    return value > maxValue ? maxValue : value;
  }

  static int Index(Medal medal) { return static_cast<int>(medal); }

 private:
  template <class T>
  static std::string ToText(const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
      return value ? "True" : "False";
    } else if constexpr (std::is_arithmetic_v<T>) {
      char buffer[64];
      const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
      return std::string(buffer, result.ptr);
    } else if constexpr (std::is_enum_v<T>) {
      return ToText(static_cast<std::underlying_type_t<T>>(value));
    } else {
      return std::string(std::string_view(value));
    }
  }
};

}  // namespace Quillon
