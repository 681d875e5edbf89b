#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/render/Color.h"

namespace platform {

class Texture2D;
class RenderTexture;

// How the fragment shader reads a 2D command's texture.
enum class TextureUse : std::uint8_t {
  Image,           // premultiplied RGBA sprite atlas
  DistanceField,   // single-channel glyph distances; the vertex carries the edge
  RenderTarget,    // a camera's render texture (rows bottom to top)
  Solid,           // no texture read: the vertex colour as it is (the plain white picture)
};

struct Vertex2D {
  glm::vec2 position;  // pixels, origin bottom left
  glm::vec2 uv;
  std::uint32_t color;  // RGBA bytes, straight alpha
  float edge;           // distance-field threshold (0.5 is the glyph's outline)
};

struct ScissorRect {
  int x = 0, y = 0, width = -1, height = -1;  // width < 0: no clipping
  bool enabled() const { return width >= 0; }
  bool operator==(const ScissorRect&) const = default;
};

// What a command does to the stencil buffer, where shaped masks keep their outlines.
enum class StencilWrite : std::uint8_t {
  None,       // draws colour where the stencil holds stencilRef (everywhere when it is 0)
  Increment,  // draws no colour: adds one where the stencil holds stencilRef and the shape is opaque
  Decrement,  // draws no colour: takes one away where the stencil holds stencilRef and the shape is opaque
};

struct DrawCommand2D {
  const Texture2D* texture = nullptr;
  const RenderTexture* renderTexture = nullptr;
  TextureUse use = TextureUse::Image;
  ScissorRect scissor;
  std::uint32_t firstIndex = 0;
  std::uint32_t indexCount = 0;
  std::uint8_t stencilRef = 0;
  StencilWrite stencilWrite = StencilWrite::None;
};

// Geometry of the screen overlays (the UI), built on the CPU each frame into
// reused buffers and drawn by the renderer in order. Consecutive quads that share
// a texture, clip rectangle and stencil state end up in one command. A quad that
// would paint no pixel (wholly off the screen set with SetScreenSize, or outside its
// clip rectangle, or fully transparent) is left out.
//
// A mask that is not a rectangle clips by its own shape: what is added between
// BeginMaskShape and EndMaskShape marks the shape in the stencil buffer (inside every
// mask already open), what follows draws only inside it, and the same shape added again
// between BeginMaskRelease and EndMaskRelease clears the mark. Masks nest up to
// kMaxMaskDepth deep.
class DrawList2D {
 public:
  void Clear();
  void Reserve(std::size_t quads);
  // The screen's size in pixels, outside which nothing is added; until it is set, or
  // after Clear, there is no such bound.
  void SetScreenSize(int width, int height);

  void SetTexture(const Texture2D* texture, TextureUse use);
  void SetRenderTexture(const RenderTexture* texture);
  void SetScissor(const ScissorRect& scissor);
  const ScissorRect& scissor() const { return scissor_; }

  static constexpr int kMaxMaskDepth = 255;
  void BeginMaskShape();
  void EndMaskShape();
  void BeginMaskRelease();
  void EndMaskRelease();
  // Shaped masks open around what is added now.
  int maskDepth() const { return maskDepth_; }
  bool usesStencil() const { return usesStencil_; }
  // The pixels whose stencil a command reads or writes (a shape, or what a shape clips):
  // all the stencil a frame needs cleared. Empty (width 0) when there are none.
  const ScissorRect& stencilBounds() const { return stencilBounds_; }

  // Corners counter-clockwise from the bottom left, with their texture coordinates.
  void AddQuad(const glm::vec2 (&corners)[4], const glm::vec2 (&uvs)[4], std::uint32_t color, float edge = 0.5f);
  // An axis-aligned rectangle.
  void AddRect(glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax, std::uint32_t color, float edge = 0.5f);
  // A triangle fan around corners[0] (radial fills).
  void AddFan(const glm::vec2* points, const glm::vec2* uvs, int count, std::uint32_t color);

  const std::vector<Vertex2D>& vertices() const { return vertices_; }
  const std::vector<std::uint32_t>& indices() const { return indices_; }
  const std::vector<DrawCommand2D>& commands() const { return commands_; }
  std::size_t quadCount() const { return indices_.size() / 6; }

 private:
  DrawCommand2D& Current();
  // False when nothing between lo and hi can reach a pixel; else widens the stencil
  // bounds when the quad uses the stencil.
  bool Admit(glm::vec2 lo, glm::vec2 hi);

  std::vector<Vertex2D> vertices_;
  std::vector<std::uint32_t> indices_;
  std::vector<DrawCommand2D> commands_;
  const Texture2D* texture_ = nullptr;
  const RenderTexture* renderTexture_ = nullptr;
  TextureUse use_ = TextureUse::Image;
  ScissorRect scissor_;
  int maskDepth_ = 0;
  StencilWrite stencilWrite_ = StencilWrite::None;
  bool usesStencil_ = false;
  int screenWidth_ = -1, screenHeight_ = -1;
  ScissorRect stencilBounds_{0, 0, 0, 0};
};

// Something drawn over every camera's picture (a UI canvas). Lower order first.
class Overlay {
 public:
  virtual ~Overlay();
  virtual int overlayOrder() const { return 0; }
  virtual void BuildOverlay(DrawList2D& list, int pixelWidth, int pixelHeight) = 0;

  static const std::vector<Overlay*>& All() { return overlays_; }

 protected:
  void RegisterOverlay();
  void UnregisterOverlay();

 private:
  static inline std::vector<Overlay*> overlays_;
};

}  // namespace platform
