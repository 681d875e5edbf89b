/*
 * Stores clips as named states in layers and looks them up by linear search. Lookups hand out
 * pointers into the state vectors, which adding a state to the same layer can invalidate, so a
 * controller is to be filled before animators use it.
 */
#include "platform/anim/AnimatorController.h"

#include <algorithm>

namespace platform {

AnimatorController::AnimatorController() { layers_.push_back({"Base Layer", {}, 0}); }

AnimatorController& AnimatorController::AddState(AnimationClip clip, int layer) {
  if (layer < 0) layer = 0;
  // With only the base layer present, asking for layer 2 makes "Layer 1" and "Layer 2".
  while (static_cast<int>(layers_.size()) <= layer)
    layers_.push_back({"Layer " + std::to_string(layers_.size()), {}, 0});
  auto& states = layers_[static_cast<std::size_t>(layer)].states;
  const auto same = std::find_if(states.begin(), states.end(), [&](const AnimationClip& s) { return s.name == clip.name; });
  // Replacing in place keeps the index, so defaultState still points at the same name.
  if (same != states.end()) {
    *same = std::move(clip);
  } else {
    states.push_back(std::move(clip));
  }
  return *this;
}

AnimatorController& AnimatorController::SetDefaultState(std::string_view name, int layer) {
  if (layer < 0 || layer >= layerCount()) return *this;
  auto& l = layers_[static_cast<std::size_t>(layer)];
  // An unknown name leaves the default as it was, so the state must be added first.
  for (std::size_t i = 0; i < l.states.size(); ++i)
    if (l.states[i].name == name) l.defaultState = static_cast<int>(i);
  return *this;
}

const AnimationClip* AnimatorController::FindState(int layer, std::string_view name) const {
  if (layer < 0 || layer >= layerCount()) return nullptr;
  for (const AnimationClip& state : layers_[static_cast<std::size_t>(layer)].states)
    if (state.name == name) return &state;
  return nullptr;
}

int AnimatorController::FindLayerOf(std::string_view name) const {
  for (int i = 0; i < layerCount(); ++i)
    if (FindState(i, name)) return i;
  return -1;
}

}  // namespace platform
