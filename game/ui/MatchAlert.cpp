/*
 * Runs each alert as a coroutine that blanks the banner, repaints and relabels it while it is
 * hidden, shows it for the duration and hides it again. AlertHandler stops the previous routine
 * before it starts the next, so a single routine drives the banner at a time.
 */
#include "game/ui/MatchAlert.h"

#include <algorithm>

#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Quillon {

namespace {
// The banner blinks out before the next message comes in, so two alerts in a row read
// as two.
constexpr float kBlankSeconds = 0.1f;
constexpr std::size_t kMessageRoom = 64;
}  // namespace

void MatchAlert::AlertHandler(const std::string& message, MatchAlertColor color, float duration) {
  if (duration == 0) duration = defaultDuration;
  // Left running, the old routine would hide the new alert when its own time ran out.
  if (alertRoutine_) StopCoroutine(alertRoutine_);
  if (message_.capacity() < kMessageRoom) message_.reserve(kMessageRoom);
  // The routine reads the text after a wait, when the caller's string may be gone, so it is copied
  // here.
  message_.assign(message);
  alertRoutine_ = StartCoroutine(ShowAlert(color, duration));
}

void MatchAlert::ApplyTheme(MatchAlertColor color) {
  const auto theme =
      std::find_if(themes.begin(), themes.end(), [color](const MatchAlertColorTheme& t) { return t.color == color; });
  // A colour without a theme keeps the paint of the alert before.
  if (theme == themes.end()) return;
  for (platform::Image* line : lines)
    if (line) line->setColor(theme->frontColor);
  for (platform::Image* glow : glows)
    if (glow) glow->setColor(theme->backColor);
  for (platform::Image* background : backgrounds)
    if (background) background->setColor(theme->backColor.WithAlpha(0.5f));
}

platform::Routine MatchAlert::ShowAlert(MatchAlertColor color, float duration) {
  if (content && content->activeSelf()) content->SetActive(false);
  co_await platform::WaitForSeconds(kBlankSeconds);
  ApplyTheme(color);
  if (labelTxt) {
    labelTxt->reserveText(kMessageRoom);
    labelTxt->setText(message_);
  }
  if (content) content->SetActive(true);
  co_await platform::WaitForSeconds(duration);
  if (content) content->SetActive(false);
  alertRoutine_ = {};
}

}  // namespace Quillon
