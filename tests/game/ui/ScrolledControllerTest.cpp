/*
 * Drives a ScrolledController over a hand-built list and checks that it sizes the content, brings
 * a chosen row to the top and closes the screen. The fixture builds the canvas, view, rows and
 * close button, hands them to the controller, then runs one frame before a test touches it. Row
 * positions are read back in the view's own coordinates, and the menu's return is read from the
 * game events that the match fixture counts.
 */
#include <gtest/gtest.h>

#include "game/core/EventManager.h"
#include "game/ui/ScrolledController.h"
#include "game/ui/UiBuild.h"
#include "platform/core/Application.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Sprites.h"
#include "tests/game/arena/MatchFixture.h"

namespace Quillon {
namespace {

using UiBuild::Rect;

// A list screen of ten 100-unit rows in a 600-unit view, with its close button.
class ScrolledControllerTest : public MatchFixture {
 protected:
  void SetUp() override {
    platform::Screen::SetSize(1080, 1920);
    Create();
    platform::GameObject& canvas = Loop().scene().CreateObject("Canvas");
    canvas.AddComponent<platform::Canvas>();
    platform::RectTransform& screen = Rect("List", canvas.transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    platform::RectTransform& view =
        Rect("View", screen.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {800, 600});
    // Anchored and pivoted at the view's top edge, so the content hangs downwards and row i starts
    // 100 · i units below its upper edge.
    platform::RectTransform& content = Rect("Content", view.transform(), {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 1000});
    for (int i = 0; i < 10; ++i)
      rows.push_back(&Rect("Row", content.transform(), {0, 1}, {1, 1}, {0.5f, 1},
                           {0, -100.0f * static_cast<float>(i)}, {0, 100}));
    platform::ScrollRect& scroll = view.gameObject().AddComponent<platform::ScrollRect>();
    scroll.setContent(&content);
    scroll.setViewport(&view);
    platform::RectTransform& close = Rect("CloseBtn", screen.transform(), {1, 1}, {1, 1}, {1, 1}, {-20, -20}, {120, 120});
    platform::Image& face = UiBuild::AddImage(close, platform::Sprites::Button(), platform::Color::White());
    // The click action is empty, so whatever closing does in these tests comes from the
    // controller.
    closeButton = &UiBuild::MakeButton(close, face, [] {});
    list = &screen.gameObject().AddComponent<ScrolledController>();
    list->scrollRect = &scroll;
    list->itemContainer = &content;
    list->itemHeight = 100;
    list->verticalPadding = {20, 10};
    Loop().RunFrames(1);
  }

  ScrolledController* list = nullptr;
  platform::Button* closeButton = nullptr;
  std::vector<platform::RectTransform*> rows;
};

TEST_F(ScrolledControllerTest, ContentFitsItsRowsAndHalfARowMore) {
  // 4 rows × 100 units plus half a row of 50 makes 450.
  list->ResizeContent(4);
  EXPECT_EQ(list->itemContainer->sizeDelta(), glm::vec2(0, 450));
  list->SetContentHeight(1234);
  EXPECT_EQ(list->itemContainer->sizeDelta(), glm::vec2(0, 1234)) << "the width stays";
}

TEST_F(ScrolledControllerTest, ScrollToBringsARowToTheTopBelowThePadding) {
  // The view's pivot is its middle, so its 600 units run from -300 to 300 and the first padding
  // entry puts a row at 280. Row 6 needs the content moved by 580, more than the 400 units by
  // which a 1000-unit list overhangs this view; the position is read before another frame runs.
  const platform::RectTransform& view = platform::RectOf(list->scrollRect->gameObject());
  for (const int row : {6, 3, 0}) {
    list->ScrollTo(*rows[static_cast<std::size_t>(row)]);
    glm::vec2 top{0.0f};
    ASSERT_TRUE(view.ScreenPointToLocal(rows[static_cast<std::size_t>(row)]->position(), top));
    EXPECT_NEAR(top.y, 300 - 20, 0.01f) << "row " << row << " lies 20 units below the view's top";
  }
  list->verticalPadding.clear();
  list->ScrollTo(*rows[2]);
  glm::vec2 top{0.0f};
  ASSERT_TRUE(view.ScreenPointToLocal(rows[2]->position(), top));
  EXPECT_NEAR(top.y, 300, 0.01f) << "no padding given, none kept";
}

TEST_F(ScrolledControllerTest, CloseHidesTheScreenAndBringsTheMenuBack) {
  closeButton->Press();
  EXPECT_FALSE(list->gameObject().activeSelf());
  EXPECT_EQ(Count(GameEventType::ShowGameMenu), 1);
}

}  // namespace
}  // namespace Quillon
