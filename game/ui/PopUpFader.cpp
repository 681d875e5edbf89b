/*
 * Runs a fade in two halves by tweening an image's alpha: enabling the object starts the first,
 * whose end starts the second.
 */
#include "game/ui/PopUpFader.h"

#include "platform/anim/AnimationEventHandler.h"
#include "platform/tween/Ease.h"
#include "platform/ui/Image.h"

namespace Quillon {

void PopUpFader::SetAlpha(float alpha) {
  if (image) image->setColor(image->color().WithAlpha(alpha));
}

void PopUpFader::OnEnable() {
  SetAlpha(0);
  tween_ = platform::Tween::Value(0.0f, 1.0f, kFadeSeconds, [this](float a) { SetAlpha(a); })
               .SetEase(platform::Ease::InOutQuad)
               .SetLink(gameObject())
               .OnComplete([this] {
                 // Reported while the screen is fully covered, before the hold begins, so the
                 // handler can change what lies behind unseen.
                 if (handler) handler->AnimationEvent("DidFadeIn");
                 FadeOut();
               });
}

// With the hold, a whole run takes 0.35 + 0.2 + 0.35 = 0.9 seconds.
void PopUpFader::FadeOut() {
  tween_ = platform::Tween::Value(1.0f, 0.0f, kFadeSeconds, [this](float a) { SetAlpha(a); })
               .SetEase(platform::Ease::InOutQuad)
               .SetDelay(kHoldSeconds)
               .SetLink(gameObject())
               .OnComplete([this] {
                 if (handler) handler->AnimationEvent("DidFadeOut");
               });
}

void PopUpFader::OnDisable() { tween_.Kill(); }

}  // namespace Quillon
