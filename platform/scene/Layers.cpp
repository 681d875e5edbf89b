/*
 * Maps layer numbers to names and back through one process-wide table, and builds bit masks from
 * names.
 */
#include "platform/scene/Layers.h"

namespace platform {

namespace {
// The engine's built-in layers; the rest are unnamed until the project names them.
std::array<std::string, LayerMask::kLayerCount> BuiltInNames() {
  // Slots left out here, such as 3, stay empty, which marks a layer as unnamed.
  std::array<std::string, LayerMask::kLayerCount> n;
  n[0] = "Default";
  n[1] = "TransparentFX";
  n[2] = "Ignore Raycast";
  n[4] = "Water";
  n[5] = "UI";
  return n;
}
}  // namespace

std::array<std::string, LayerMask::kLayerCount>& LayerMask::Names() {
  // Built on the first call, so the table is ready even for code that runs during static
  // initialization.
  static std::array<std::string, kLayerCount> names = BuiltInNames();
  return names;
}

void LayerMask::ResetNames() { Names() = BuiltInNames(); }

int LayerMask::NameToLayer(std::string_view name) {
  const auto& n = Names();
  // When two layers share a name, the lower number wins.
  for (int i = 0; i < kLayerCount; ++i)
    if (!n[i].empty() && n[i] == name) return i;
  return -1;
}

const std::string& LayerMask::LayerToName(int layer) {
  static const std::string empty;
  if (layer < 0 || layer >= kLayerCount) return empty;
  return Names()[layer];
}

void LayerMask::SetLayerName(int layer, std::string name) {
  if (layer < 0 || layer >= kLayerCount) return;
  Names()[layer] = std::move(name);
}

std::uint32_t LayerMask::GetMask(std::initializer_list<std::string_view> names) {
  std::uint32_t mask = 0;
  for (auto name : names) {
    const int layer = NameToLayer(name);
    // Layer i is bit i, so "Water" and "UI" give 16 | 32 = 48; an unknown name adds no bit.
    if (layer >= 0) mask |= 1u << layer;
  }
  return mask;
}

}  // namespace platform
