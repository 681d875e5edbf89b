#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace platform {

// The 32 named layers of the project. Layers 0..7 carry the engine's built-in names;
// the game names the rest at start-up.
class LayerMask {
 public:
  static constexpr int kLayerCount = 32;
  static constexpr int kDefault = 0;

  static int NameToLayer(std::string_view name);  // -1 when no layer has the name
  static const std::string& LayerToName(int layer);
  static void SetLayerName(int layer, std::string name);
  static std::uint32_t GetMask(std::initializer_list<std::string_view> names);
  static void ResetNames();

 private:
  static std::array<std::string, kLayerCount>& Names();
};

// Tag names. Any text is a tag; "Untagged" is what a new object carries.
inline constexpr std::string_view kUntagged = "Untagged";

}  // namespace platform
