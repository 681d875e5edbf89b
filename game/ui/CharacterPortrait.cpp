#include "game/ui/CharacterPortrait.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/arena/CreatureModel.h"
#include "game/ui/PortraitStudio.h"
#include "platform/core/FrameLoop.h"
#include "platform/render/RenderModule.h"
#include "platform/ui/Pictures.h"
#include "platform/ui/Sprites.h"
#include "platform/ui/VectorCanvas.h"

namespace Quillon::CharacterPortrait {

namespace {
using platform::Color;
using platform::Path;
using platform::VectorCanvas;
using V = glm::vec2;

// The flat picture is laid out on a 160-pixel square and drawn at the portrait's size.
constexpr float kLayoutSize = 160;

class ScaledCanvas {
 public:
  ScaledCanvas(VectorCanvas& canvas, float scale) : canvas_(canvas), scale_(scale) {}
  void Fill(const Path& path, const Color& color) { canvas_.Fill(Scaled(path), color); }
  void Fill(const Path& path, const VectorCanvas::Paint& paint) {
    canvas_.Fill(Scaled(path), [paint, k = scale_](glm::vec2 p) { return paint(p / k); });
  }
  void Stroke(const Path& path, float width, const Color& color) { canvas_.Stroke(Scaled(path), width * scale_, color); }
  void Shadow(const Path& path, glm::vec2 offset, float radius, const Color& color) {
    canvas_.Shadow(Scaled(path), offset * scale_, radius * scale_, color);
  }

 private:
  Path Scaled(const Path& path) const { return VectorCanvas::Transformed(path, {0, 0}, scale_); }
  VectorCanvas& canvas_;
  float scale_;
};

void Draw(ScaledCanvas& c, const CreatureLook& look) {
  const V o(80, 92);
  const float rx = 54;
  const float ry = 54 * std::min(1.25f, std::max(0.85f, look.stretch));
  const Color outline = look.body.Scaled(0.62f);
  // Ears and horns sit behind the body.
  if (look.ears == EarStyle::Round) {
    for (const float side : {-1.0f, 1.0f}) {
      c.Fill(VectorCanvas::Circle(o + V(side * 38, -ry + 6), 17), outline);
      c.Fill(VectorCanvas::Circle(o + V(side * 38, -ry + 6), 13), look.accent);
    }
  } else if (look.ears == EarStyle::Pointy || look.ears == EarStyle::Long) {
    const float h = look.ears == EarStyle::Long ? 46 : 30;
    for (const float side : {-1.0f, 1.0f})
      c.Fill(Path{o + V(side * 18, -ry + 14), o + V(side * 46, -ry - h + 16), o + V(side * 48, -ry + 26)}, look.accent);
  }
  for (int i = 0; i < look.horns; ++i) {
    const float x = look.horns == 1 ? 0.0f : (i == 0 ? -22.0f : 22.0f);
    c.Fill(Path{o + V(x - 9, -ry + 8), o + V(x, -ry - 22), o + V(x + 9, -ry + 8)}, Color::Hex(0xfff3d6));
  }
  c.Shadow(VectorCanvas::Ellipse(o, V(rx, ry)), {0, 5}, 7, Color(0.1f, 0.05f, 0.2f, 0.35f));
  c.Fill(VectorCanvas::Ellipse(o, V(rx + 4, ry + 4)), outline);
  c.Fill(VectorCanvas::Ellipse(o, V(rx, ry)),
         platform::Sprites::VerticalPaint(look.body.Scaled(1.15f), look.body.Scaled(0.88f), o.y - ry, o.y + ry));
  c.Fill(VectorCanvas::Ellipse(o + V(0, ry * 0.38f), V(rx * 0.62f, ry * 0.5f)), look.belly);
  // Eyes.
  const float eye = look.bigEyes ? 13 : 9;
  for (const float side : {-1.0f, 1.0f}) {
    const V e = o + V(side * 20, -ry * 0.22f);
    c.Fill(VectorCanvas::Circle(e, eye), Color::White());
    c.Fill(VectorCanvas::Circle(e + V(side * 2, 2), eye * 0.55f), Color::Hex(0x2b2140));
    c.Fill(VectorCanvas::Circle(e + V(side * 2 - 3, -2), eye * 0.2f), Color::White());
  }
  // Mouth, with fangs for the fierce ones.
  c.Stroke(Path{o + V(-12, ry * 0.12f), o + V(0, ry * 0.2f), o + V(12, ry * 0.12f)}, 4, Color::Hex(0x2b2140));
  if (look.fangs)
    for (const float side : {-1.0f, 1.0f})
      c.Fill(Path{o + V(side * 8 - 4, ry * 0.15f), o + V(side * 8, ry * 0.3f), o + V(side * 8 + 4, ry * 0.16f)},
             Color::White());
  if (look.crown) {
    const V b = o + V(0, -ry - 2);
    c.Fill(Path{b + V(-26, 6), b + V(-26, -16), b + V(-13, -4), b + V(0, -22), b + V(13, -4), b + V(26, -16),
                b + V(26, 6)},
           Color::Hex(0xffc21a));
  }
  c.Fill(VectorCanvas::Ellipse(o + V(-22, -ry * 0.62f), V(14, 7)), Color(1, 1, 1, 0.35f));
}

// Pictures drawn in one frame at most: a screen that asks for every level at once (the
// card collection, built with the scene) spreads the drawing over a few frames.
constexpr int kModelsPerFrame = 2;

struct Portrait {
  platform::SpritePtr sprite;
  bool modelled = false;  // drawn from the 3D model
};

// A cache of pictures, which stay valid for the whole process like the atlas that holds
// them: a scene or a test starting afresh finds the same pictures.
struct Studio {
  std::map<int, Portrait> portraits;
  std::vector<int> waiting;  // levels to draw from their models, the last asked first
  std::uint64_t posted = 0;  // the drawing job the renderer holds, 0 for none
  std::uint64_t lastJob = 0;
};

Studio& State() {
  static Studio studio;
  return studio;
}

// Drawn at half the portrait's size and doubled: a stand-in until the model is drawn
// over it (or where nothing draws at all), and the card collection asks for every level
// while the scene is built.
platform::SpritePtr FlatPicture(int level) {
  const std::string name = "Character-" + std::to_string(level);
  if (!platform::Pictures::drawn())
    return platform::SpriteAtlas::Shared().Add(name, PortraitStudio::kSize, PortraitStudio::kSize, {});
  constexpr int half = PortraitStudio::kSize / 2;
  VectorCanvas canvas(half, half);
  ScaledCanvas c(canvas, static_cast<float>(half) / kLayoutSize);
  Draw(c, CreatureLooks::Variant(level));
  const std::vector<std::uint8_t> small = canvas.ToBytes();
  std::vector<std::uint8_t> doubled(static_cast<std::size_t>(PortraitStudio::kSize) * PortraitStudio::kSize * 4);
  auto at = [&](int x, int y, int channel) {
    x = std::clamp(x, 0, half - 1);
    y = std::clamp(y, 0, half - 1);
    return static_cast<int>(small[(static_cast<std::size_t>(y) * half + static_cast<std::size_t>(x)) * 4 +
                                  static_cast<std::size_t>(channel)]);
  };
  // Each output pixel between its nearest source pixels, weights 3:1 along each axis.
  for (int y = 0; y < PortraitStudio::kSize; ++y)
    for (int x = 0; x < PortraitStudio::kSize; ++x) {
      const int sx = x / 2, sy = y / 2, nx = x % 2 ? sx + 1 : sx - 1, ny = y % 2 ? sy + 1 : sy - 1;
      for (int channel = 0; channel < 4; ++channel) {
        const int sum = 9 * at(sx, sy, channel) + 3 * at(nx, sy, channel) + 3 * at(sx, ny, channel) +
                        at(nx, ny, channel);
        doubled[(static_cast<std::size_t>(y) * PortraitStudio::kSize + static_cast<std::size_t>(x)) * 4 +
                static_cast<std::size_t>(channel)] = static_cast<std::uint8_t>((sum + 8) / 16);
      }
    }
  return platform::SpriteAtlas::Shared().Add(name, PortraitStudio::kSize, PortraitStudio::kSize, doubled);
}

void DrawModel(platform::RenderModule& renderer, int level) {
  Portrait& portrait = State().portraits[level];
  if (portrait.modelled || !portrait.sprite) return;
  std::vector<std::uint8_t> pixels;
  if (!PortraitStudio::Render(renderer, level, pixels)) return;
  portrait.modelled = platform::SpriteAtlas::Shared().Replace(*portrait.sprite, pixels);
}

platform::RenderModule* Renderer() {
  if (!platform::FrameLoop::HasCurrent()) return nullptr;
  return platform::FrameLoop::Current().FindModule<platform::RenderModule>();
}

void PostDrawing();

void DrawWaiting(platform::RenderModule& renderer) {
  Studio& studio = State();
  studio.posted = 0;
  for (int drawn = 0; drawn < kModelsPerFrame && !studio.waiting.empty(); ++drawn) {
    const int level = studio.waiting.back();
    studio.waiting.pop_back();
    DrawModel(renderer, level);
  }
  if (!studio.waiting.empty()) PostDrawing();  // the renderer keeps it for the next frame
}

// One job at a time, held by the renderer until it has its context; a renderer that
// goes without drawing drops it, and the next ask posts another.
void PostDrawing() {
  Studio& studio = State();
  platform::RenderModule* renderer = Renderer();
  if (studio.posted || !renderer) return;
  const std::uint64_t job = studio.posted = ++studio.lastJob;
  auto dropped = std::shared_ptr<void>(nullptr, [job](void*) {
    if (State().posted == job) State().posted = 0;
  });
  renderer->RunWithContext([renderer, dropped] { DrawWaiting(*renderer); });
}
}  // namespace

platform::SpritePtr Sprite(int level) {
  Studio& studio = State();
  Portrait& portrait = studio.portraits[level];
  if (!portrait.sprite) portrait.sprite = FlatPicture(level);
  if (portrait.modelled) return portrait.sprite;
  // The model is drawn over the flat picture in place: at once when the context is
  // there, else from the first frame drawn.
  std::erase(studio.waiting, level);
  platform::RenderModule* renderer = Renderer();
  if (renderer && renderer->hasContext()) {
    renderer->RunWithContext([renderer, level] { DrawModel(*renderer, level); });
    return portrait.sprite;
  }
  studio.waiting.push_back(level);
  PostDrawing();
  return portrait.sprite;
}

bool IsModelled(int level) {
  const auto found = State().portraits.find(level);
  return found != State().portraits.end() && found->second.modelled;
}

}  // namespace Quillon::CharacterPortrait
