#pragma once

#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/ui/Graphic.h"

namespace platform {

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };
enum class HorizontalWrapMode { Wrap, Overflow };

// A label: rich text in DejaVu Sans Bold, laid out in its rectangle with
// alignment and word wrapping, optionally with an outline and a drop shadow.
class Text : public Graphic {
 public:
  Text() { setRaycastTarget(false); }

  const std::string& text() const { return text_; }
  void setText(const std::string& t) {
    if (t != text_) {
      text_ = t;
      dirty_ = true;
    }
  }
  // Keeps room for a text this long, so texts that change as the game goes (a feed's
  // lines, counters) are copied in without allocating.
  void reserveText(std::size_t length) {
    if (text_.capacity() < length) text_.reserve(length);
  }
  float fontSize() const { return fontSize_; }
  void setFontSize(float s) { Change(fontSize_, s); }
  TextAnchor alignment() const { return alignment_; }
  void setAlignment(TextAnchor a) { Change(alignment_, a); }
  HorizontalWrapMode horizontalOverflow() const { return wrap_; }
  void setHorizontalOverflow(HorizontalWrapMode m) { Change(wrap_, m); }
  bool supportRichText() const { return richText_; }
  void setSupportRichText(bool on) { Change(richText_, on); }
  float lineSpacing() const { return lineSpacing_; }
  void setLineSpacing(float s) { Change(lineSpacing_, s); }
  // Shrinks the text to fit its rectangle, down to minSize.
  void setBestFit(bool on, float minSize = 10) {
    Change(bestFit_, on);
    Change(bestFitMin_, minSize);
  }

  void setOutline(const Color& color, float width) {
    outlineColor_ = color;
    outlineWidth_ = width;
  }
  void setShadow(const Color& color, glm::vec2 offset) {
    shadowColor_ = color;
    shadowOffset_ = offset;
  }
  void ClearEffects() {
    outlineWidth_ = 0;
    shadowColor_.a = 0;
  }

  // The size the text wants, in canvas units (width unwrapped).
  float preferredWidth();
  float preferredHeight();

  void Populate(const UiDrawContext& context) override;

  struct LaidGlyph {
    glm::vec2 min, max;  // own space, relative to the rectangle's lower left
    glm::vec2 uvMin, uvMax;
    Color color;
    float edge;
  };
  // The laid-out glyphs for a rectangle of this size (cached until something changes).
  const std::vector<LaidGlyph>& Layout(glm::vec2 size);
  int lineCount() const { return lines_; }

 private:
  template <class T>
  void Change(T& field, const T& value) {
    if (field != value) {
      field = value;
      dirty_ = true;
    }
  }
  void LayoutAt(glm::vec2 size, float scaleDown);

  std::string text_;
  float fontSize_ = 40;
  TextAnchor alignment_ = TextAnchor::MiddleCenter;
  HorizontalWrapMode wrap_ = HorizontalWrapMode::Wrap;
  bool richText_ = true;
  bool bestFit_ = false;
  float bestFitMin_ = 10;
  float lineSpacing_ = 1.0f;
  Color outlineColor_ = Color::Black();
  float outlineWidth_ = 0;
  Color shadowColor_ = Color(0, 0, 0, 0);
  glm::vec2 shadowOffset_{0.0f};

  bool dirty_ = true;
  glm::vec2 laidSize_{-1.0f};
  Color laidColor_;
  std::vector<LaidGlyph> glyphs_;
  float laidWidth_ = 0, laidHeight_ = 0;
  int lines_ = 0;
};

}  // namespace platform
