#pragma once

#include <string>
#include <vector>

namespace Quillon {

// The progression cohorts offered remotely (key "card_merge"): each with its weight in
// the draw and the card merge counts it plays with.
struct CardProgConfig {
  struct Cohort {
    int index = 0;
    float percent = 0;
    std::string mergeCounts;  // an integer list, "," between the numbers
  };
  std::vector<Cohort> cohorts;

  // Reads the JSON document; false (out untouched, a warning logged) when it is not an
  // object whose "cohorts" is an array of objects with fields of the right types. A
  // missing field takes its default.
  static bool Parse(const std::string& json, CardProgConfig& out);
};

}  // namespace Quillon
