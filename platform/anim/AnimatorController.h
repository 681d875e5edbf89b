#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationClip.h"

namespace platform {

// The states an Animator can be in, by layer: each state plays one clip and is
// named after it. A layer starts in its default state (the first added unless set).
// Shared between the animators of one kind of model; not changed while in use.
class AnimatorController {
 public:
  struct Layer {
    std::string name;
    std::vector<AnimationClip> states;
    int defaultState = 0;
  };

  AnimatorController();

  // Adds (or replaces) the state of `clip.name` on `layer`, making layers as needed.
  AnimatorController& AddState(AnimationClip clip, int layer = 0);
  AnimatorController& SetDefaultState(std::string_view name, int layer = 0);

  int layerCount() const { return static_cast<int>(layers_.size()); }
  const Layer& layer(int index) const { return layers_[static_cast<std::size_t>(index)]; }
  const AnimationClip* FindState(int layer, std::string_view name) const;
  // The first layer holding the state, or -1.
  int FindLayerOf(std::string_view name) const;

 private:
  std::vector<Layer> layers_;
};

}  // namespace platform
