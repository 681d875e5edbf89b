/*
 * Stores a material's named floats in a list searched by name, and hands out shared materials from
 * a cache that keeps them until the program ends.
 */
#include "platform/render/Material.h"

#include <cstdint>
#include <map>
#include <tuple>

namespace platform {

void Material::SetFloat(std::string_view name, float value) {
  for (auto& [key, v] : floats_)
    if (key == name) {
      v = value;
      return;
    }
  floats_.emplace_back(std::string(name), value);
}

float Material::GetFloat(std::string_view name, float fallback) const {
  for (const auto& [key, v] : floats_)
    if (key == name) return v;
  return fallback;
}

bool Material::HasProperty(std::string_view name) const {
  for (const auto& [key, v] : floats_)
    if (key == name) return true;
  return false;
}

MaterialPtr SharedColorMaterial(const Color& color, float gloss, ShaderKind shader) {
  static std::map<std::tuple<std::uint32_t, int, int>, MaterialPtr> cache;
  // Glossiness counts in whole hundredths: 0.352 and 0.358 both give 35, so they share whichever
  // material was made first.
  const auto key = std::make_tuple(color.ToRgba8(), static_cast<int>(gloss * 100.0f), static_cast<int>(shader));
  auto it = cache.find(key);
  if (it != cache.end()) return it->second;
  auto m = Material::Create(shader, color);
  m->setGlossiness(gloss);
  // The cache holds this same object, so changing it later shows on every holder but leaves its
  // key as it was.
  cache.emplace(key, m);
  return m;
}

}  // namespace platform
