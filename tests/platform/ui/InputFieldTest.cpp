/*
 * Follows one text field from focus through typing and deleting to the end of the edit, checking
 * its text, its placeholder and the events it reports. Taps take effect at once, while queued text
 * and keys are handled when the next frame runs.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/input/InputModule.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "tests/platform/ui/UiTestScene.h"

namespace platform {
namespace {

TEST(InputField, TapFocusesTypingEditsReturnEndsAndThePlaceholderShowsWhileEmpty) {
  ui_test::UiScene ui;
  ui.engine.AddModule(std::make_unique<InputModule>());
  RectTransform& box = ui.Box("UsernameField", {0, 0}, {600, 100});
  InputField& field = box.gameObject().AddComponent<InputField>();
  RectTransform& label = ui.Box("Text", {0, 0}, {600, 100}, &box.transform());
  RectTransform& hint = ui.Box("Placeholder", {0, 0}, {600, 100}, &box.transform());
  field.setTextComponent(&label.gameObject().AddComponent<Text>());
  field.setPlaceholder(&hint.gameObject().AddComponent<Text>());
  field.setCharacterLimit(5);
  std::vector<std::string> events;
  field.onSelect().AddListener([&](const std::string& t) { events.push_back("select:" + t); });
  field.onEndEdit().AddListener([&](const std::string& t) { events.push_back("end:" + t); });
  field.SetTextWithoutNotify("");
  EXPECT_TRUE(hint.gameObject().activeSelf());

  ui.events->Tap("UsernameField");
  EXPECT_TRUE(field.isFocused());
  // Focus alone hides the placeholder, although the text is still empty.
  EXPECT_FALSE(hint.gameObject().activeSelf());
  Input::QueueText("Bo\xc3\xa9xyz");  // one accented letter; the limit cuts at five
  ui.engine.RunFrames(1);
  // The limit counts characters, not bytes: the five kept characters take six bytes in UTF-8.
  EXPECT_EQ(field.text(), "Bo\xc3\xa9xy");
  EXPECT_THAT(field.textComponent()->text(), testing::StartsWith("Bo\xc3\xa9xy"));  // and the caret
  Input::QueueKey(KeyCode::Backspace, true);
  ui.engine.RunFrames(1);
  // The key has to come up before it can count as pressed again. Both events are handled in one
  // frame, and the second press removes the x after the first removed the y.
  Input::QueueKey(KeyCode::Backspace, false);
  Input::QueueKey(KeyCode::Backspace, true);
  ui.engine.RunFrames(1);
  EXPECT_EQ(field.text(), "Bo\xc3\xa9");
  Input::QueueKey(KeyCode::Return, true);
  ui.engine.RunFrames(1);
  EXPECT_FALSE(field.isFocused());
  // An exact match here, unlike the prefix check above, because the caret is gone once focus is
  // lost.
  EXPECT_EQ(field.textComponent()->text(), "Bo\xc3\xa9");
  EXPECT_THAT(events, testing::ElementsAre("select:", "end:Bo\xc3\xa9"));

  // Tapping elsewhere also ends an edit.
  ui.events->Tap("UsernameField");
  EXPECT_TRUE(field.isFocused());
  ui.events->TapAt({5, 5});
  EXPECT_FALSE(field.isFocused());
}

}  // namespace
}  // namespace platform
