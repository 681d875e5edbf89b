#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/core/LocatedModule.h"

namespace platform {

class Animation;
class AnimationEventReceiver;
class Animator;
class GameObject;

// The engine module that advances every enabled Animator and Animation after the
// frame's updates, by the frame's engine time. In a run without pictures an animator
// whose clips send no events has nothing to do until someone reads or changes it: it
// rests off the list, and its time is caught up from the module's clock when it wakes.
class AnimatorSystem final : public LocatedModule<AnimatorSystem> {
 public:
  AnimatorSystem();

  void AfterUpdate() override;

  // Hands an animation event to the receivers on `object`.
  static void SendEvent(GameObject& object, const std::string& name);

 private:
  friend class Animator;
  friend class Animation;
  static void ReportMissing();
  void Add(Animator& animator);
  void Remove(Animator& animator);
  void Add(Animation& animation);
  void Remove(Animation& animation);
  void Compact();
  template <class T>
  static void AddTo(std::vector<T*>& list, T& item);
  template <class T>
  static bool RemoveFrom(std::vector<T*>& list, T& item);
  template <class T>
  static void Close(std::vector<T*>& list);

  // Removal leaves a gap that the next pass closes, so events may switch players
  // on and off while the lists are walked.
  std::vector<Animator*> animators_;
  std::vector<Animation*> animations_;
  std::vector<AnimationEventReceiver*> receivers_;
  bool hasGaps_ = false;
  double clock_ = 0;  // engine seconds stepped so far
};

}  // namespace platform
