/*
 * Builds an index from clip name to the player that holds the clip, once in Start, then routes
 * play and stop requests through it. Requests that come before Start has filled the library find
 * no player and do nothing.
 */
#include "game/ui/AnimationController.h"

#include "platform/anim/Animation.h"

namespace Quillon {

void AnimationController::Awake() { ClaimInstance(); }

void AnimationController::Start() {
  if (Instance() != this) return;  // a second one, on its way out
  library.clear();
  for (platform::Animation* player : animations) {
    if (!player) continue;
    // When two players hold a clip of the same name, the later one in the list wins, as its
    // assignment overwrites the earlier.
    for (int i = 0; i < player->clipCount(); ++i) library[player->GetClip(i).name] = player;
  }
}

platform::Animation* AnimationController::Find(std::string_view clipName) const {
  const auto found = library.find(std::string(clipName));
  return found == library.end() ? nullptr : found->second;
}

void AnimationController::PlayAnimation(std::string_view clipName) {
  if (platform::Animation* player = Find(clipName)) player->Play(clipName);
}

void AnimationController::StopAnimation(std::string_view clipName) {
  if (platform::Animation* player = Find(clipName)) {
    // Neither call takes the clip's name, so both act on the player as a whole.
    player->Rewind();
    player->Stop();
  }
}

void AnimationController::PlayAnimations(const std::vector<std::string>& clipNames) {
  for (const std::string& name : clipNames) PlayAnimation(name);
}

void AnimationController::StopAnimations(const std::vector<std::string>& clipNames) {
  for (const std::string& name : clipNames) StopAnimation(name);
}

}  // namespace Quillon
