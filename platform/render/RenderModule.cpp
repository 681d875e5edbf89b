/*
 * Draws a frame with OpenGL: the enabled cameras in turn, into their textures or the screen, then
 * the 2D overlays on top. AttachContext must succeed before anything is drawn; DetachContext drops
 * the GL objects, and meshes and textures upload again on demand under a later context. For each
 * camera, RenderCamera sorts the visible items into lists and draws opaque parts, surfaces, sky,
 * shadows, transparent parts, lines and particles, in that order. The passes depend on the depth
 * and blend state set between them. Item lists and streamed buffers are scratch space, refilled
 * for each camera.
 */
#include "platform/render/RenderModule.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <limits>

#include <epoxy/gl.h>
#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/Camera.h"
#include "platform/render/GlProgram.h"
#include "platform/render/LevelOfDetail.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleBurst.h"
#include "platform/render/SurfaceShaders.h"
#include "platform/render/Texture.h"
#include "platform/scene/GameObject.h"

namespace platform {

// GL program names, 0 where none was built. Freeing the struct does not delete the programs:
// Delete does, and it needs the context current.
struct RenderModule::Programs {
  unsigned lit = 0, shaded = 0, unlit = 0, shadow = 0, colored = 0, sky = 0;
  // The overlay's programs, one per fragment path (gl::shaders::kUiFragmentHeaders).
  unsigned ui[gl::shaders::kUiPathCount] = {};
  // The registered surfaces' programs in the order of their kinds, 0 where one did
  // not build; surfaces registered after the last look are not built yet.
  std::vector<unsigned> surfaces;
  // Surfaces are left out on purpose: one that fails to build falls back to the lit program, while
  // a gap among the others makes AttachContext fail.
  bool complete() const {
    const bool overlays = std::all_of(std::begin(ui), std::end(ui), [](unsigned p) { return p != 0; });
    return lit && shaded && unlit && shadow && colored && sky && overlays;
  }
  void Delete() {
    for (unsigned p : {lit, shaded, unlit, shadow, colored, sky})
      if (p) glDeleteProgram(p);
    for (unsigned p : ui)
      if (p) glDeleteProgram(p);
    for (unsigned p : surfaces)
      if (p) glDeleteProgram(p);
    *this = {};
  }
};

namespace {

constexpr int kShaderLit = static_cast<int>(ShaderKind::Lit);
constexpr int kShaderUnlit = static_cast<int>(ShaderKind::Unlit);
// Lit parts small on screen (LevelOfDetail::LitPerVertex); no material names it.
constexpr int kShaderLitPerVertex = -1;

// A value that names no shader draws lit.
int ShaderIndex(ShaderKind kind) {
  if (kind == ShaderKind::Unlit) return kShaderUnlit;
  if (SurfaceShaders::Find(kind)) return static_cast<int>(kind);
  return kShaderLit;
}

bool IsSurface(int shader) { return shader >= SurfaceShaders::kFirstKind; }

// The overlay program a command draws with (the order of gl::shaders::kUiFragmentHeaders).
enum class OverlayProgram { Image, Glyph, Solid, ImageShape, GlyphShape };
// The enum's values index Programs::ui, so its order must follow the header table; the assertion
// checks the count but cannot check the order.
static_assert(static_cast<int>(OverlayProgram::GlyphShape) + 1 == gl::shaders::kUiPathCount);

OverlayProgram OverlayPath(const DrawCommand2D& cmd) {
  // The solid path is opaque to its edges, so it marks a shape as it is.
  if (cmd.use == TextureUse::Solid) return OverlayProgram::Solid;
  // A command that writes the stencil takes the shape variant of its image or glyph program, other
  // commands the plain one.
  const bool glyph = cmd.use == TextureUse::DistanceField;
  if (cmd.stencilWrite != StencilWrite::None) return glyph ? OverlayProgram::GlyphShape : OverlayProgram::ImageShape;
  return glyph ? OverlayProgram::Glyph : OverlayProgram::Image;
}

// Lets a surface's bindMaterial set uniforms without touching GL itself. glUniform calls act on
// the program in use, so the program given here must already be bound, as SetLighting does before
// DrawItemsOneByOne creates one.
class GlMaterialUniforms final : public MaterialUniforms {
 public:
  explicit GlMaterialUniforms(unsigned program) : program_(program) {}
  void SetFloat(const char* uniform, float value) override { glUniform1f(gl::Uniform(program_, uniform), value); }
  void SetVector(const char* uniform, const glm::vec4& value) override {
    glUniform4fv(gl::Uniform(program_, uniform), 1, glm::value_ptr(value));
  }

 private:
  unsigned program_;
};

// The six planes of a view volume in world space, taken from the view-projection matrix. A point
// is inside when its clip x, y and z lie between -w and w; x >= -w, for example, becomes dot(r3 +
// r0, point) >= 0, which is planes[0].
struct Frustum {
  glm::vec4 planes[6];
  explicit Frustum(const glm::mat4& m) {
    // Rows of the matrix (glm is column-major).
    const glm::vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]);
    const glm::vec4 r1(m[0][1], m[1][1], m[2][1], m[3][1]);
    const glm::vec4 r2(m[0][2], m[1][2], m[2][2], m[3][2]);
    const glm::vec4 r3(m[0][3], m[1][3], m[2][3], m[3][3]);
    planes[0] = r3 + r0;
    planes[1] = r3 - r0;
    planes[2] = r3 + r1;
    planes[3] = r3 - r1;
    planes[4] = r3 + r2;
    planes[5] = r3 - r2;
    // Scaled to a unit normal, so that a plane's dot product is a distance in world units and can
    // be compared with a radius.
    for (auto& p : planes) p /= glm::length(glm::vec3(p));
  }
  // Errs towards keeping: a sphere outside near a corner may pass, since it need not be wholly
  // behind one single plane. That costs a draw but does not drop something visible.
  bool Intersects(const glm::vec3& c, float radius) const {
    for (const auto& p : planes)
      if (glm::dot(glm::vec3(p), c) + p.w < -radius) return false;
    return true;
  }
};

// The length of the longest basis column, with one square root for the three. A scale of (1, 2, 3)
// gives 3, so a bounding sphere grown by it still covers an unevenly scaled mesh.
float MaxAxisScale(const glm::mat4& m) {
  return std::sqrt(std::max({glm::dot(glm::vec3(m[0]), glm::vec3(m[0])), glm::dot(glm::vec3(m[1]), glm::vec3(m[1])),
                             glm::dot(glm::vec3(m[2]), glm::vec3(m[2]))}));
}

// The first enabled light in the list counts and the rest are ignored. LightColor walks the list
// in the same way, so direction and colour come from the same light; change the two together.
glm::vec3 LightDirection() {
  for (Light* light : Light::All())
    if (light->enabled()) return light->transform().forward();
  return glm::normalize(glm::vec3(0.35f, -0.85f, 0.4f));
}

glm::vec3 LightColor() {
  for (Light* light : Light::All())
    if (light->enabled()) return glm::vec3(light->color().r, light->color().g, light->color().b) * light->intensity();
  return glm::vec3(1.0f, 0.96f, 0.9f);
}

glm::vec3 Rgb(const Color& c) { return {c.r, c.g, c.b}; }

}  // namespace

// Room for a busy frame up front; the lists are cleared rather than freed, so they keep their
// storage from frame to frame. No context is needed here.
RenderModule::RenderModule() {
  opaque_.reserve(8192);
  surfaces_.reserve(16);
  transparent_.reserve(512);
  instances_.reserve(8192);
  shadows_.reserve(1024);
  colored_.reserve(16384);
  overlayList_.Reserve(8192);
}

RenderModule::~RenderModule() {
  // Without a current context there is nothing left to delete; the generation
  // closes so later releases are dropped.
  if (attached_) {
    // DetachContext resets attached_, so this branch is reached when the module goes without
    // having been detached.
    gpu::CloseGeneration();
    delete programs_;
  }
}

// Needs a current GL context. The programs are built before any buffer, so a failure leaves just
// them to clean up, attached_ stays false and the call can be made again. When already attached it
// does nothing.
bool RenderModule::AttachContext() {
  if (attached_) return true;
  // The version comes as major * 10 + minor: 3.2 is 32 and is turned down.
  const int version = epoxy_gl_version();
  if (version < 33) {
    Log::Error("the GL context offers version ", version / 10, ".", version % 10, "; the renderer needs 3.3");
    return false;
  }
  programs_ = new Programs();
  namespace s = gl::shaders;
  const std::initializer_list<const char*> meshVertex = {s::kMeshVertexHeaders[0], s::kMeshVertex};
  programs_->lit = gl::BuildProgram("lit", meshVertex, {s::kLitFragment[0], s::kLitFragment[1], s::kLitFragment[2],
                                                        s::kLitFragment[3]});
  programs_->shaded =
      gl::BuildProgram("lit per vertex", {s::kMeshVertexHeaders[2], s::kShadeAt, s::kMeshVertex}, {s::kShadedFragment});
  programs_->unlit = gl::BuildProgram("unlit", meshVertex, {s::kUnlitFragment[0], s::kUnlitFragment[1]});
  programs_->shadow = gl::BuildProgram("shadow", {s::kShadowVertex}, {s::kShadowFragment});
  programs_->colored = gl::BuildProgram("colored", {s::kColoredVertex}, {s::kColoredFragment});
  programs_->sky = gl::BuildProgram("sky", {s::kSkyVertex}, {s::kSkyFragment});
  for (int i = 0; i < s::kUiPathCount; ++i)
    programs_->ui[i] = gl::BuildProgram("ui", {s::kUiVertex}, {s::kUiFragmentHeaders[i], s::kUiFragment});
  // All or nothing: the draw passes use these programs without checking them for 0.
  if (!programs_->complete()) {
    programs_->Delete();
    delete programs_;
    programs_ = nullptr;
    return false;
  }
  BuildSurfacePrograms();
  // Opened once the programs stand; GPU names made from here on are stamped with this generation.
  gpu::OpenGeneration();

  glGenBuffers(1, &instanceBuffer_);

  glGenVertexArrays(1, &shadowVao_);
  glGenBuffers(1, &shadowBuffer_);
  glBindVertexArray(shadowVao_);
  glBindBuffer(GL_ARRAY_BUFFER, shadowBuffer_);
  // Location 0 stays unused: some drivers want it per vertex.
  glEnableVertexAttribArray(1);
  // Centre and radius are read as one vec4 at offset 0, so they must stay the first member of
  // ShadowInstance.
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(ShadowInstance), nullptr);
  // Advances once per blob. No attribute varies between the four vertices of a blob, so the shader
  // has to tell them apart by their number.
  glVertexAttribDivisor(1, 1);
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, sizeof(ShadowInstance),
                        reinterpret_cast<void*>(offsetof(ShadowInstance, opacity)));
  glVertexAttribDivisor(2, 1);

  glGenVertexArrays(1, &coloredVao_);
  glGenBuffers(1, &coloredBuffer_);
  glBindVertexArray(coloredVao_);
  glBindBuffer(GL_ARRAY_BUFFER, coloredBuffer_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(ColoredVertex), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(ColoredVertex),
                        reinterpret_cast<void*>(offsetof(ColoredVertex, uv)));
  glEnableVertexAttribArray(2);
  // The four colour bytes arrive in the shader as 0 to 1.
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(ColoredVertex),
                        reinterpret_cast<void*>(offsetof(ColoredVertex, color)));

  glGenVertexArrays(1, &uiVao_);
  glGenBuffers(1, &uiVertexBuffer_);
  glGenBuffers(1, &uiIndexBuffer_);
  glBindVertexArray(uiVao_);
  glBindBuffer(GL_ARRAY_BUFFER, uiVertexBuffer_);
  // The index buffer binding is part of the vertex array's state, so it has to be made while
  // uiVao_ is bound.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIndexBuffer_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex2D), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex2D), reinterpret_cast<void*>(offsetof(Vertex2D, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex2D),
                        reinterpret_cast<void*>(offsetof(Vertex2D, color)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, sizeof(Vertex2D), reinterpret_cast<void*>(offsetof(Vertex2D, edge)));

  // A core profile wants a vertex array bound even for a draw without attributes, such as the
  // sky's.
  glGenVertexArrays(1, &emptyVao_);
  glBindVertexArray(0);
  attached_ = true;
  // After a detach the old target is gone though its size is still wanted, so the next Render
  // makes it again.
  offscreenDirty_ = offscreenWidth_ > 0;
  Log::Info("renderer ready: ", reinterpret_cast<const char*>(glGetString(GL_RENDERER)), ", GL ",
            reinterpret_cast<const char*>(glGetString(GL_VERSION)));
  return true;
}

// Carries on after the last surface looked at: the list's length gives the next kind, which relies
// on kinds being numbered without gaps from kFirstKind. A failed build is stored as 0, which keeps
// the positions right and stops it from being tried again each frame.
void RenderModule::BuildSurfacePrograms() {
  namespace s = gl::shaders;
  while (static_cast<int>(programs_->surfaces.size()) < SurfaceShaders::count()) {
    const auto kind = static_cast<ShaderKind>(SurfaceShaders::kFirstKind + static_cast<int>(programs_->surfaces.size()));
    const SurfaceShader& surface = *SurfaceShaders::Find(kind);
    const unsigned program =
        gl::BuildProgram(surface.name.c_str(), {s::kMeshVertexHeaders[1], s::kMeshVertex},
                         {s::kSurfacePrelude, s::kLighting[0], s::kLighting[1], surface.fragmentSource.c_str()});
    if (!program) Log::Error("surface ", surface.name, " is drawn lit instead");
    programs_->surfaces.push_back(program);
  }
}

// Catches up on surfaces registered since the last build. A result of 0 tells the caller to draw
// with the lit program.
unsigned RenderModule::SurfaceProgram(int shader) {
  const std::size_t index = static_cast<std::size_t>(shader - SurfaceShaders::kFirstKind);
  if (index >= programs_->surfaces.size()) BuildSurfacePrograms();
  return index < programs_->surfaces.size() ? programs_->surfaces[index] : 0;
}

// Must run while the context is still current, because it deletes GL objects. Calling it again
// does nothing, and AttachContext may follow later.
void RenderModule::DetachContext() {
  if (!attached_) return;
  // Queued deletions go first, while their names still belong to an open generation.
  gpu::DeleteQueued();
  // Meshes and textures still alive keep names of this generation; closing it
  // makes them upload afresh under a later context.
  auto deleteBuffer = [](unsigned& b) {
    if (b) glDeleteBuffers(1, &b);
    b = 0;
  };
  auto deleteVao = [](unsigned& v) {
    if (v) glDeleteVertexArrays(1, &v);
    v = 0;
  };
  deleteBuffer(instanceBuffer_);
  deleteBuffer(shadowBuffer_);
  deleteBuffer(coloredBuffer_);
  deleteBuffer(uiVertexBuffer_);
  deleteBuffer(uiIndexBuffer_);
  deleteVao(shadowVao_);
  deleteVao(coloredVao_);
  deleteVao(uiVao_);
  deleteVao(emptyVao_);
  if (offscreenFbo_) glDeleteFramebuffers(1, &offscreenFbo_);
  if (offscreenColor_) glDeleteRenderbuffers(1, &offscreenColor_);
  if (offscreenDepth_) glDeleteRenderbuffers(1, &offscreenDepth_);
  offscreenFbo_ = offscreenColor_ = offscreenDepth_ = 0;
  programs_->Delete();
  delete programs_;
  programs_ = nullptr;
  gpu::CloseGeneration();
  attached_ = false;
}

// Records the size without touching GL, so it may be called before a context is attached;
// EnsureOffscreen does the work in the next Render. Zero or a negative size means drawing to the
// window.
void RenderModule::SetOffscreenTarget(int width, int height) {
  offscreenWidth_ = std::max(0, width);
  offscreenHeight_ = std::max(0, height);
  offscreenDirty_ = true;
}

void RenderModule::EnsureOffscreen() {
  if (!offscreenDirty_) return;
  // Cleared before the attempt, so a size the driver refuses is reported once and not tried again
  // each frame.
  offscreenDirty_ = false;
  if (offscreenFbo_) glDeleteFramebuffers(1, &offscreenFbo_);
  if (offscreenColor_) glDeleteRenderbuffers(1, &offscreenColor_);
  if (offscreenDepth_) glDeleteRenderbuffers(1, &offscreenDepth_);
  offscreenFbo_ = offscreenColor_ = offscreenDepth_ = 0;
  // offscreenFbo_ stays 0, which is the window's own framebuffer wherever it is bound.
  if (offscreenWidth_ <= 0 || offscreenHeight_ <= 0) return;
  glGenFramebuffers(1, &offscreenFbo_);
  glGenRenderbuffers(1, &offscreenColor_);
  glGenRenderbuffers(1, &offscreenDepth_);
  glBindRenderbuffer(GL_RENDERBUFFER, offscreenColor_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, offscreenWidth_, offscreenHeight_);
  glBindRenderbuffer(GL_RENDERBUFFER, offscreenDepth_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, offscreenWidth_, offscreenHeight_);
  glBindFramebuffer(GL_FRAMEBUFFER, offscreenFbo_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, offscreenColor_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, offscreenDepth_);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    Log::Error("the offscreen target of ", offscreenWidth_, " x ", offscreenHeight_, " cannot be made");
    glDeleteFramebuffers(1, &offscreenFbo_);
    // With the name back at 0, Render falls back to the window and its size.
    offscreenFbo_ = 0;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Runs the job at once when attached and no other job is running, otherwise keeps it for the next
// Render. A job that asks for another therefore does not nest: the second one waits. An empty
// function is dropped.
void RenderModule::RunWithContext(std::function<void()> job) {
  if (!job) return;
  if (attached_ && !runningJobs_) {
    runningJobs_ = true;
    job();
    runningJobs_ = false;
    return;
  }
  contextJobs_.push_back(std::move(job));
}

// Draws one camera into its texture right away, outside the order of Render. It refills the same
// item lists as a frame does, so it must not be called in the middle of another camera's drawing.
// Afterwards the screen target is bound again, but the viewport stays at the texture's size.
bool RenderModule::RenderToTexture(const Camera& camera) {
  const RenderTexture* target = camera.targetTexture().get();
  if (!attached_ || !target) return false;
  int w = 0, h = 0;
  if (!BindRenderTarget(target, w, h)) return false;
  RenderCamera(camera, h);
  ResolveRenderTarget(target);
  glBindFramebuffer(GL_FRAMEBUFFER, offscreenFbo_);
  glBindVertexArray(0);
  return true;
}

// Reads the single-sampled framebuffer, into which a multisampled picture has already been
// resolved. Fails until the texture has been drawn under the present context.
bool RenderModule::ReadTexturePixels(const RenderTexture& texture, std::vector<std::uint8_t>& rgba) {
  const gpu::Names& names = texture.gpuNames();
  if (!attached_ || !names.live() || !names.framebuffer) return false;
  const int w = texture.width(), h = texture.height();
  std::vector<std::uint8_t> rows(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, names.framebuffer);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
  glBindFramebuffer(GL_FRAMEBUFFER, offscreenFbo_);
  const std::size_t stride = static_cast<std::size_t>(w) * 4;
  // GL returns the bottom row first and callers get the top row first: with a height of 4, output
  // row 0 comes from row 3.
  rgba.resize(rows.size());
  for (int y = 0; y < h; ++y)
    std::copy_n(rows.data() + static_cast<std::size_t>(h - 1 - y) * stride, stride,
                rgba.data() + static_cast<std::size_t>(y) * stride);
  return glGetError() == GL_NO_ERROR;
}

void RenderModule::Render() {
  if (!attached_) return;
  stats_ = {};
  gpu::DeleteQueued();
  if (!contextJobs_.empty()) {
    std::vector<std::function<void()>> jobs;
    // Swapped out before running, so a job that queues another adds to contextJobs_ for the next
    // frame instead of growing the vector being walked.
    jobs.swap(contextJobs_);
    runningJobs_ = true;
    for (auto& job : jobs) job();
    runningJobs_ = false;
  }
  // After the jobs, since one of them may have changed the offscreen size.
  EnsureOffscreen();
  int width = Screen::width(), height = Screen::height();
  if (offscreenFbo_) {
    width = offscreenWidth_;
    height = offscreenHeight_;
  }
  // With no area there is nothing to draw, but the deletions and jobs above have been dealt with.
  if (width <= 0 || height <= 0) return;
  // Kept for ReadPixels, which has to know the size of the picture it reads.
  lastWidth_ = width;
  lastHeight_ = height;

  cameras_.assign(Camera::All().begin(), Camera::All().end());
  // Cameras with a texture go first, so their pictures are ready when a screen camera or an
  // overlay shows them in the same frame. Within each group lower depth is drawn earlier, and
  // equal depths keep their listed order.
  std::stable_sort(cameras_.begin(), cameras_.end(), [](const Camera* a, const Camera* b) {
    const bool at = a->targetTexture() != nullptr, bt = b->targetTexture() != nullptr;
    if (at != bt) return at;
    return a->depth() < b->depth();
  });

  bool screenCleared = false;
  for (Camera* camera : cameras_) {
    if (!camera->enabled()) continue;
    int w = width, h = height;
    if (!BindRenderTarget(camera->targetTexture().get(), w, h)) continue;
    // A screen camera clears according to its own flags; the clear below is for frames in which no
    // camera drew to the screen.
    if (!camera->targetTexture()) screenCleared = true;
    RenderCamera(*camera, h);
    ResolveRenderTarget(camera->targetTexture().get());
  }
  int w = width, h = height;
  // The last camera may have left a texture bound, and the overlays belong on the screen.
  BindRenderTarget(nullptr, w, h);
  if (!screenCleared) {
    // glClear is confined to the scissor rectangle, so a leftover one would leave part of the
    // screen uncleared.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0.1f, 0.12f, 0.18f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  DrawOverlays(width, height);
  glBindVertexArray(0);
}

// Binds the place to draw to and sets the viewport. Without a target the given width and height
// are used as they are; with one they are replaced by the texture's size. The texture's GL objects
// are made on first use under each context. On false the caller must skip the camera.
bool RenderModule::BindRenderTarget(const RenderTexture* target, int& width, int& height) {
  if (!target) {
    glBindFramebuffer(GL_FRAMEBUFFER, offscreenFbo_);
    glViewport(0, 0, width, height);
    return true;
  }
  gpu::Names& names = target->gpuNames();
  if (!names.live()) {
    names = {};
    names.generation = gpu::CurrentGeneration();
    glGenTextures(1, &names.texture);
    glBindTexture(GL_TEXTURE_2D, names.texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, target->width(), target->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The default minifying filter expects mipmaps; as this texture has one level, it would be
    // incomplete and sample as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenRenderbuffers(1, &names.renderbuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, names.renderbuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, target->width(), target->height());
    glGenFramebuffers(1, &names.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, names.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, names.texture, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, names.renderbuffer);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      Log::Error("a render texture of ", target->width(), " x ", target->height(), " cannot be made");
      // Given back at once; the screen target is bound again so that later drawing does not land
      // in a broken framebuffer.
      gpu::Release(names);
      glBindFramebuffer(GL_FRAMEBUFFER, offscreenFbo_);
      return false;
    }
  }
  width = target->width();
  height = target->height();
  // With antialiasing the drawing goes to a second framebuffer, and names.texture gets the picture
  // when ResolveRenderTarget runs.
  const bool multisampled = target->antiAliasing() > 1 && MakeMultisampled(*target);
  glBindFramebuffer(GL_FRAMEBUFFER, multisampled ? target->multisampledNames().framebuffer : names.framebuffer);
  glViewport(0, 0, width, height);
  return true;
}

// False when the texture draws single-sampled: the driver gave no multisampled buffer
// (said once per texture; its next context tries again).
bool RenderModule::MakeMultisampled(const RenderTexture& target) {
  gpu::Names& colour = target.multisampledNames();
  gpu::Names& depth = target.multisampledDepthNames();
  // Live names with framebuffer 0 record that multisampling was already tried and refused under
  // this context.
  if (colour.live()) return colour.framebuffer != 0;
  colour = {};
  depth = {};
  // Stamped before the attempt, so that a failure is remembered as well.
  colour.generation = depth.generation = gpu::CurrentGeneration();
  GLint most = 1;
  glGetIntegerv(GL_MAX_SAMPLES, &most);
  // Limited to what the driver offers: a wish for 8 where 4 is the most gives 4. At 1 or less
  // plain drawing does the same job.
  const int samples = std::min(target.antiAliasing(), static_cast<int>(most));
  if (samples <= 1) return false;
  glGenRenderbuffers(1, &colour.renderbuffer);
  glBindRenderbuffer(GL_RENDERBUFFER, colour.renderbuffer);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, target.width(), target.height());
  glGenRenderbuffers(1, &depth.renderbuffer);
  glBindRenderbuffer(GL_RENDERBUFFER, depth.renderbuffer);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, target.width(), target.height());
  glGenFramebuffers(1, &colour.framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, colour.framebuffer);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour.renderbuffer);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth.renderbuffer);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    Log::Info("a render texture of ", target.width(), " x ", target.height(), " with ", samples,
              " samples cannot be made; it draws without them");
    glDeleteFramebuffers(1, &colour.framebuffer);
    glDeleteRenderbuffers(1, &colour.renderbuffer);
    glDeleteRenderbuffers(1, &depth.renderbuffer);
    colour.framebuffer = colour.renderbuffer = depth.renderbuffer = 0;
    return false;
  }
  return true;
}

// Averages the samples into the texture's own framebuffer. Must follow the camera's drawing, or
// the texture keeps its earlier picture. For the screen or a single-sampled texture there is
// nothing to do.
void RenderModule::ResolveRenderTarget(const RenderTexture* target) {
  if (!target || !target->multisampledNames().live() || !target->multisampledNames().framebuffer) return;
  // A blit is clipped by the scissor rectangle as well.
  glDisable(GL_SCISSOR_TEST);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, target->multisampledNames().framebuffer);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target->gpuNames().framebuffer);
  // A multisampled source needs equal rectangles on both sides. Colour alone is copied; depth is
  // not needed once the camera is done.
  glBlitFramebuffer(0, 0, target->width(), target->height(), 0, 0, target->width(), target->height(),
                    GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, target->gpuNames().framebuffer);
}

void RenderModule::RenderCamera(const Camera& camera, int viewportHeight) {
  // Clearing obeys the scissor, the depth mask and the colour mask, so the three are reset before
  // it, whatever was drawn last.
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  const Color& bg = camera.backgroundColor();
  switch (camera.clearFlags()) {
    case CameraClearFlags::SolidColor:
      glClearColor(bg.r, bg.g, bg.b, bg.a);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      break;
    // The gradient is drawn behind the opaque surfaces once they are in (DrawSky).
    case CameraClearFlags::Gradient: glClear(GL_DEPTH_BUFFER_BIT); break;
    case CameraClearFlags::Depth: glClear(GL_DEPTH_BUFFER_BIT); break;
    case CameraClearFlags::Nothing: break;
  }

  const glm::mat4 viewProjection = camera.viewProjectionMatrix();
  const glm::vec3 cameraPosition = camera.transform().position();
  CollectItems(camera, viewProjection, viewportHeight);

  glEnable(GL_DEPTH_TEST);
  // Less-or-equal, not less: the sky lies exactly on the far plane, at the depth the buffer was
  // cleared to, and would otherwise fail the test.
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CCW);
  glDisable(GL_BLEND);
  DrawOpaque(viewProjection, cameraPosition);
  // Surfaces are opaque and write depth, so they must be in before the sky. They go one at a time
  // because a material may set uniforms of its own.
  DrawItemsOneByOne(surfaces_, viewProjection, cameraPosition);
  if (camera.clearFlags() == CameraClearFlags::Gradient) DrawSky(camera);

  glEnable(GL_BLEND);
  // Alpha is blended with factor one, so the target keeps its coverage: half-transparent over
  // opaque gives 0.5 + 0.5 = 1, where the colour's factor would give 0.25 + 0.5 = 0.75 and leave a
  // see-through patch in a render texture.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // Shadows are tested against depth but do not write it, so overlapping blobs do not cut into
  // each other.
  glDepthMask(GL_FALSE);
  DrawShadows(camera, viewProjection);
  glDepthMask(GL_TRUE);
  // Transparent items do write depth; being drawn farthest first, they still leave room for the
  // nearer ones.
  DrawItemsOneByOne(transparent_, viewProjection, cameraPosition);
  // Lines and particles are not sorted by distance, so writing depth would let an early one cut
  // holes into a later one behind it.
  glDepthMask(GL_FALSE);
  DrawLinesAndParticles(camera, viewProjection);
  glDepthMask(GL_TRUE);
  glDisable(GL_CULL_FACE);
}

// After the opaque surfaces, on the far plane: the depth test leaves out every pixel
// they cover (the ground hides most of the sky in a match), which the driver then
// neither shades nor writes. Nothing drawn before it blends, so the picture is the
// same as with the gradient under everything.
void RenderModule::DrawSky(const Camera& camera) {
  glDepthMask(GL_FALSE);
  glUseProgram(programs_->sky);
  glUniform3fv(gl::Uniform(programs_->sky, "uTop"), 1, glm::value_ptr(Rgb(camera.backgroundColor())));
  glUniform3fv(gl::Uniform(programs_->sky, "uBottom"), 1, glm::value_ptr(Rgb(camera.horizonColor())));
  glBindVertexArray(emptyVao_);
  // A single triangle with no vertex data: the shader can place its corners by vertex number
  // alone.
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++stats_.drawCalls;
  glDepthMask(GL_TRUE);
}

// Fills the three item lists for one camera in a single walk over the mesh renderers: skips what
// is hidden, masked out or out of view, then picks the level of detail, the shader and the list.
// The draw passes rely on the orders set at the end.
void RenderModule::CollectItems(const Camera& camera, const glm::mat4& viewProjection, int viewportHeight) {
  opaque_.clear();
  surfaces_.clear();
  transparent_.clear();
  const Frustum frustum(viewProjection);
  const glm::vec3 eye = camera.transform().position();
  const std::uint32_t mask = camera.cullingMask();
  // What the size on screen of an item's bounding sphere is reckoned from.
  const glm::vec4 clipWRow(viewProjection[0][3], viewProjection[1][3], viewProjection[2][3], viewProjection[3][3]);
  // For a perspective camera this is 1 / tan(half the vertical angle), about 1.73 at 60 degrees.
  const float projectionScaleY = camera.projectionMatrix()[1][1];
  for (MeshRenderer* r : MeshRenderer::All()) {
    const Mesh* mesh = r->mesh().get();
    const Material* material = r->sharedMaterial().get();
    if (!r->visible() || !mesh || !material || mesh->indices().empty()) continue;
    // Each layer is one bit of the mask, so layer 3 tests the value 8. Layers must stay within 0
    // to 31 for the shift to be valid.
    if ((mask & (1u << static_cast<unsigned>(r->gameObject().layer()))) == 0) continue;
    const glm::mat4 model = r->transform().localToWorldMatrix();
    const glm::vec3 center = glm::vec3(model * glm::vec4(mesh->boundsCenter(), 1.0f));
    // The sphere is scaled by the longest axis, so it still covers a stretched mesh.
    const float radius = mesh->boundsRadius() * MaxAxisScale(model);
    if (!frustum.Intersects(center, radius)) continue;
    const float clipW = glm::dot(clipWRow, glm::vec4(center, 1.0f));
    const float pixels = LevelOfDetail::ScreenRadius(radius, clipW, projectionScaleY, viewportHeight);
    // Read before mesh may be swapped for a coarser one: pixels was reckoned from this sphere, and
    // LitPerVertex needs the two to belong together. The longest edge, by contrast, is that of the
    // mesh really drawn.
    const float boundsRadius = mesh->boundsRadius();
    if (mesh->coarser()) mesh = &mesh->ForScreenRadius(pixels);
    int shader = ShaderIndex(material->shader());
    // Transparent items stay out because DrawItemsOneByOne has no per-vertex path.
    if (shader == kShaderLit && !material->transparent() &&
        LevelOfDetail::LitPerVertex(mesh->longestEdge(), boundsRadius, pixels))
      shader = kShaderLitPerVertex;
    Item item{mesh, material, model, glm::length(center - eye), shader};
    // Tested before the surface case: a transparent surface must be blended in order with the
    // rest, and DrawItemsOneByOne still finds its program.
    if (material->transparent()) {
      transparent_.push_back(item);
    } else if (IsSurface(shader)) {
      surfaces_.push_back(item);
    } else {
      opaque_.push_back(item);
    }
  }
  // Batched by shader and mesh; inside a batch nearest first, so the depth test spares
  // the driver the shading of parts hidden behind nearer ones.
  std::sort(opaque_.begin(), opaque_.end(), [](const Item& a, const Item& b) {
    if (a.shader != b.shader) return a.shader < b.shader;
    // Comparing addresses gives no meaningful order, but it puts equal meshes side by side, which
    // is what DrawOpaque needs to batch them.
    if (a.mesh != b.mesh) return a.mesh < b.mesh;
    return a.distance < b.distance;
  });
  // Farthest first, since blending needs what lies behind to be there already. The distance is
  // that of the bounds' centre, so items that reach into each other are ordered as wholes.
  std::sort(transparent_.begin(), transparent_.end(),
            [](const Item& a, const Item& b) { return a.distance > b.distance; });
}

// Binds the program and gives it the camera, light and ambient values. Must come before any other
// uniform is set for the draw, as glUniform acts on the bound program.
void RenderModule::SetLighting(unsigned program, const glm::mat4& viewProjection, const glm::vec3& cameraPosition) {
  glUseProgram(program);
  glUniformMatrix4fv(gl::Uniform(program, "uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
  glUniform3fv(gl::Uniform(program, "uLightDirection"), 1, glm::value_ptr(LightDirection()));
  glUniform3fv(gl::Uniform(program, "uLightColor"), 1, glm::value_ptr(LightColor()));
  const float k = RenderSettings::ambientIntensity;
  glUniform3fv(gl::Uniform(program, "uAmbientSky"), 1, glm::value_ptr(Rgb(RenderSettings::ambientSkyColor) * k));
  glUniform3fv(gl::Uniform(program, "uAmbientGround"), 1,
               glm::value_ptr(Rgb(RenderSettings::ambientGroundColor) * k));
  glUniform3fv(gl::Uniform(program, "uCameraPosition"), 1, glm::value_ptr(cameraPosition));
  glUniform1f(gl::Uniform(program, "uRim"), RenderSettings::rimStrength);
}

// Leaves the mesh's vertex array bound, making its GL objects on first use under a context and
// uploading again whenever the mesh's version has moved on. BindInstanceAttributes must follow
// before drawing.
void RenderModule::BindMesh(const Mesh& mesh) {
  gpu::Names& names = mesh.gpuNames();
  if (!names.live()) {
    names = {};
    names.generation = gpu::CurrentGeneration();
    glGenVertexArrays(1, &names.vao);
    glGenBuffers(1, &names.vbo);
    glGenBuffers(1, &names.ibo);
    // Forces the upload below, provided a mesh's own version is not 0.
    mesh.gpuVersion() = 0;
  }
  glBindVertexArray(names.vao);
  if (mesh.gpuVersion() != mesh.version()) {
    mesh.gpuVersion() = mesh.version();
    glBindBuffer(GL_ARRAY_BUFFER, names.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices().size() * sizeof(MeshVertex)),
                 mesh.vertices().data(), GL_STATIC_DRAW);
    // Recorded in the vertex array bound above, so drawing later needs no index buffer binding.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, names.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices().size() * sizeof(std::uint32_t)),
                 mesh.indices().data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    // Locations 2 to 7 advance per instance: four matrix columns, colour and emissive. Their
    // pointers are left to BindInstanceAttributes because they differ from batch to batch.
    for (GLuint a = 2; a <= 7; ++a) {
      glEnableVertexAttribArray(a);
      glVertexAttribDivisor(a, 1);
    }
  }
}

// GL 3.3 has no draw call that starts at a given instance, so the attribute pointers are moved
// instead: a batch starting at item 3 reads from 3 * sizeof(Instance). It changes the bound vertex
// array, so BindMesh has to come first.
void RenderModule::BindInstanceAttributes(std::size_t firstInstance) {
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  const std::size_t base = firstInstance * sizeof(Instance);
  // A matrix attribute takes four locations, one for each column.
  for (GLuint c = 0; c < 4; ++c)
    glVertexAttribPointer(2 + c, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                          reinterpret_cast<void*>(base + offsetof(Instance, model) + c * sizeof(glm::vec4)));
  glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                        reinterpret_cast<void*>(base + offsetof(Instance, color)));
  glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                        reinterpret_cast<void*>(base + offsetof(Instance, emissive)));
}

// One instance record per item (model matrix, colour, emissive premultiplied by its
// strength, glossiness), streamed into the shared instance buffer.
void RenderModule::UploadInstances(const std::vector<Item>& items) {
  // Records keep the order of items, so an item's index is also its instance index. The next call
  // replaces them; draw a list before uploading another.
  instances_.clear();
  for (const Item& item : items) {
    const Material& m = *item.material;
    const Color& e = m.emissive();
    instances_.push_back({item.model, m.color().vec4(), glm::vec4(e.r * e.a, e.g * e.a, e.b * e.a, m.glossiness())});
  }
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  // A new store for each upload lets the driver keep the old one for draws still under way instead
  // of waiting for them.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances_.size() * sizeof(Instance)), instances_.data(),
               GL_STREAM_DRAW);
}

// Turns each run of items with the same mesh and shader into one instanced call. Meshes A, A, A, B
// under one shader become two calls: three instances from 0 and one from 3. It relies on the
// sorting in CollectItems; unsorted items would still draw correctly, in more calls.
void RenderModule::DrawOpaque(const glm::mat4& viewProjection, const glm::vec3& cameraPosition) {
  if (opaque_.empty()) return;
  UploadInstances(opaque_);
  // A value no shader has; -1 would not do, as it marks the per-vertex variant.
  int boundShader = std::numeric_limits<int>::min();
  for (std::size_t i = 0; i < opaque_.size();) {
    std::size_t j = i + 1;
    while (j < opaque_.size() && opaque_[j].mesh == opaque_[i].mesh && opaque_[j].shader == opaque_[i].shader) ++j;
    if (opaque_[i].shader != boundShader) {
      boundShader = opaque_[i].shader;
      const unsigned program = boundShader == kShaderUnlit          ? programs_->unlit
                               : boundShader == kShaderLitPerVertex ? programs_->shaded
                                                                    : programs_->lit;
      SetLighting(program, viewProjection, cameraPosition);
    }
    BindMesh(*opaque_[i].mesh);
    BindInstanceAttributes(i);
    glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(opaque_[i].mesh->indices().size()), GL_UNSIGNED_INT,
                            nullptr, static_cast<GLsizei>(j - i));
    ++stats_.drawCalls;
    stats_.meshInstances += static_cast<int>(j - i);
    i = j;
  }
}

// Draws in the order given, which transparent items depend on, and sets up the program afresh for
// each item, so one surface's uniforms are followed by the right program for the next.
void RenderModule::DrawItemsOneByOne(const std::vector<Item>& items, const glm::mat4& viewProjection,
                                     const glm::vec3& cameraPosition) {
  if (items.empty()) return;
  UploadInstances(items);
  for (std::size_t i = 0; i < items.size(); ++i) {
    const Item& item = items[i];
    // Stays 0 for the built-in shaders and for a surface whose program did not build; the latter
    // then draws lit.
    const unsigned surface = IsSurface(item.shader) ? SurfaceProgram(item.shader) : 0;
    const unsigned program = surface                       ? surface
                             : item.shader == kShaderUnlit ? programs_->unlit
                                                           : programs_->lit;
    SetLighting(program, viewProjection, cameraPosition);
    if (surface) {
      const SurfaceShader* shader = SurfaceShaders::Find(static_cast<ShaderKind>(item.shader));
      // A surface may do without its own uniforms and leave this empty.
      if (shader->bindMaterial) {
        GlMaterialUniforms uniforms(program);
        shader->bindMaterial(*item.material, uniforms);
      }
    }
    BindMesh(*item.mesh);
    BindInstanceAttributes(i);
    glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(item.mesh->indices().size()), GL_UNSIGNED_INT,
                            nullptr, 1);
    ++stats_.drawCalls;
    ++stats_.meshInstances;
  }
}

// Draws a soft blob on the ground under each caster instead of a true shadow. Position, size and
// strength are reckoned anew for each camera, and the blobs go out in one instanced call.
void RenderModule::DrawShadows(const Camera& camera, const glm::mat4& viewProjection) {
  shadows_.clear();
  const std::uint32_t mask = camera.cullingMask();
  const Frustum frustum(viewProjection);
  // Blobs lean away from the light a little, so they show beside round bodies.
  glm::vec3 lean = LightDirection();
  lean.y = 0;
  // A light from straight above leaves almost nothing after y is dropped; normalizing that would
  // divide by zero, so the blob stays under its object. Otherwise it shifts by 0.3 of its radius.
  if (glm::length(lean) > 1e-4f) lean = glm::normalize(lean) * 0.3f;
  for (BlobShadow* s : BlobShadow::All()) {
    if ((mask & (1u << static_cast<unsigned>(s->gameObject().layer()))) == 0) continue;
    const glm::vec3 p = s->transform().position();
    // An object below its ground height counts as standing on it.
    const float height = std::max(0.0f, p.y - s->groundHeight());
    // The blob widens by 12 % per unit of height: at height 2 it is 1.24 times as wide.
    const float radius = s->radius() * std::abs(s->transform().lossyScale().x) * (1.0f + 0.12f * height);
    // Fades to nothing at six radii above the ground: with a radius of 0.5, a height of 1.5 leaves
    // half. The lower bound of 0.1 avoids a division by zero.
    const float fade = std::clamp(1.0f - height / std::max(0.1f, radius * 6.0f), 0.0f, 1.0f);
    const float opacity = s->opacity() * RenderSettings::shadowStrength * fade;
    if (opacity <= 0.002f || radius <= 0) continue;
    // Lifted slightly off the ground so that the two do not flicker through each other; the
    // polygon offset below helps at a distance and at flat angles.
    const glm::vec3 c = glm::vec3(p.x, s->groundHeight() + 0.03f, p.z) + lean * radius;
    if (!frustum.Intersects(c, radius)) continue;
    shadows_.push_back({glm::vec4(c, radius), opacity});
  }
  stats_.shadows = static_cast<int>(shadows_.size());
  if (shadows_.empty()) return;
  glDisable(GL_CULL_FACE);
  glUseProgram(programs_->shadow);
  glUniformMatrix4fv(gl::Uniform(programs_->shadow, "uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
  glUniform3f(gl::Uniform(programs_->shadow, "uShadowColor"), 0.12f, 0.1f, 0.22f);
  glBindVertexArray(shadowVao_);
  glBindBuffer(GL_ARRAY_BUFFER, shadowBuffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(shadows_.size() * sizeof(ShadowInstance)), shadows_.data(),
               GL_STREAM_DRAW);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Negative values pull the blobs towards the viewer in the depth test.
  glPolygonOffset(-1.0f, -4.0f);
  glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(shadows_.size()));
  glDisable(GL_POLYGON_OFFSET_FILL);
  ++stats_.drawCalls;
  glEnable(GL_CULL_FACE);
}

// Collects lines and particles as triangles in one vertex list, uploads it once and draws up to
// three ranges: lines up to lineVertices, solid particles up to solidEnd, additive particles after
// that. Expects blending on and depth writes off, as RenderCamera sets them.
void RenderModule::DrawLinesAndParticles(const Camera& camera, const glm::mat4& viewProjection) {
  colored_.clear();
  const std::uint32_t mask = camera.cullingMask();
  const glm::vec3 eye = camera.transform().position();
  const glm::vec3 up(0, 1, 0);

  for (LineRenderer* line : LineRenderer::All()) {
    if ((mask & (1u << static_cast<unsigned>(line->gameObject().layer()))) == 0) continue;
    const auto& pts = line->positions();
    const int n = static_cast<int>(pts.size());
    if (n < 2) continue;
    const bool loop = line->loop();
    const glm::mat4 toWorld = line->useWorldSpace() ? glm::mat4(1.0f) : line->transform().localToWorldMatrix();
    auto point = [&](int i) {
      // Neighbours beyond the ends: in a loop of 5 points, -1 wraps to 4; in an open line it stays
      // at 0, which makes the incoming direction zero and is handled below.
      i = loop ? (i % n + n) % n : std::clamp(i, 0, n - 1);
      return glm::vec3(toWorld * glm::vec4(pts[static_cast<std::size_t>(i)], 1.0f));
    };
    auto sideAt = [&](const glm::vec3& p, const glm::vec3& dir) {
      // Flat lines lie level in the world, others turn their width towards the camera.
      glm::vec3 normal = line->alignment() == LineAlignment::Flat ? up : glm::normalize(eye - p);
      glm::vec3 side = glm::cross(dir, normal);
      const float len = glm::length(side);
      // A segment running along the normal has no sideways direction, so a fixed one stands in for
      // a division by zero.
      return len > 1e-6f ? side / len : glm::vec3(1, 0, 0);
    };
    const float halfWidth = line->widthMultiplier() * 0.5f;
    // A loop visits its first point again at the end to close the ring.
    const int count = loop ? n + 1 : n;
    const std::size_t start = colored_.size();
    for (int i = 0; i < count; ++i) {
      const glm::vec3 p = point(i);
      const glm::vec3 prev = point(i - 1), next = point(i + 1);
      glm::vec3 dirIn = p - prev, dirOut = next - p;
      // An open end, or a point repeated in the list, has one usable direction and takes it for
      // both sides. With neither, the point is skipped; its two vertices are left out together, so
      // the strip stays in pairs.
      if (glm::length(dirIn) < 1e-6f) dirIn = dirOut;
      if (glm::length(dirOut) < 1e-6f) dirOut = dirIn;
      if (glm::length(dirIn) < 1e-6f) continue;
      const glm::vec3 sideIn = sideAt(p, glm::normalize(dirIn));
      const glm::vec3 sideOut = sideAt(p, glm::normalize(dirOut));
      glm::vec3 miter = sideIn + sideOut;
      const float ml = glm::length(miter);
      miter = ml > 1e-6f ? miter / ml : sideOut;
      // Lengthens the corner offset so that the line keeps its width round a bend: a right angle
      // gives 1 / 0.707, about 1.41. The limit of 0.35 stops sharp corners from shooting out
      // beyond 2.86 times.
      const float scale = 1.0f / std::max(0.35f, glm::dot(miter, sideOut));
      // Runs from 0 to 1 by point number, not by length, so unevenly spaced points stretch the
      // colour blend.
      const float t = count > 1 ? static_cast<float>(i) / static_cast<float>(count - 1) : 0.0f;
      const std::uint32_t c = Lerp(line->startColor(), line->endColor(), t).ToRgba8();
      colored_.push_back({p - miter * halfWidth * scale, {t, 0.0f}, c});
      colored_.push_back({p + miter * halfWidth * scale, {t, 1.0f}, c});
    }
    // The strip is drawn as triangles: two per segment.
    const std::size_t stripEnd = colored_.size();
    // Three points give six strip vertices, hence two segments and twelve triangle vertices. The
    // bound is the strip's end as it was, because the list grows meanwhile.
    for (std::size_t k = start; k + 3 < stripEnd; k += 2) {
      // Copies, not references: push_back may move the list's storage.
      const ColoredVertex a = colored_[k], b = colored_[k + 1], c = colored_[k + 2], d = colored_[k + 3];
      colored_.push_back(a);
      colored_.push_back(c);
      colored_.push_back(b);
      colored_.push_back(b);
      colored_.push_back(c);
      colored_.push_back(d);
    }
    // The strip was an intermediate step; removing it leaves just this line's triangles.
    colored_.erase(colored_.begin() + static_cast<std::ptrdiff_t>(start),
                   colored_.begin() + static_cast<std::ptrdiff_t>(stripEnd));
  }
  const std::size_t lineVertices = colored_.size();

  // Particles are squares spanned by the camera's own axes, so they face it squarely.
  const glm::vec3 right = camera.transform().right();
  const glm::vec3 camUp = camera.transform().up();
  // A particle out of view never reaches the driver (a line's segments do: the ring's
  // runs round the whole arena and the driver clips what is off screen for little).
  const Frustum frustum(viewProjection);
  std::size_t solidEnd = 0;
  // Solid bursts first, additive ones second, so that each kind forms one unbroken range and needs
  // one blend state.
  for (int pass = 0; pass < 2; ++pass) {
    for (ParticleBurst* burst : ParticleBurst::All()) {
      if (burst->settings().additive != (pass == 1)) continue;
      if ((mask & (1u << static_cast<unsigned>(burst->gameObject().layer()))) == 0) continue;
      const Particle* ps = burst->particles();
      for (int i = 0; i < burst->particleCount(); ++i) {
        const Particle& p = ps[i];
        const float t = p.life > 0 ? p.age / p.life : 1.0f;
        // Shrinks slowly at first: 85 % of the size at half the life, 40 % at the end.
        const float size = p.size * (1.0f - 0.6f * t * t);
        // Half the diagonal of the square, rounded up, so the sphere covers it at any turn.
        if (!frustum.Intersects(p.position, size * 0.7072f)) continue;
        // Starts at the particle's own angle and turns by 3 radians over its life. The half size
        // is folded in, so ax and ay reach from the centre to the edges.
        const float cs = std::cos(p.spin + t * 3.0f) * size * 0.5f, sn = std::sin(p.spin + t * 3.0f) * size * 0.5f;
        const glm::vec3 ax = right * cs + camUp * sn, ay = -right * sn + camUp * cs;
        const std::uint32_t c = burst->ColorOf(p).ToRgba8();
        const ColoredVertex v0{p.position - ax - ay, {0, 0}, c}, v1{p.position + ax - ay, {1, 0}, c},
            v2{p.position + ax + ay, {1, 1}, c}, v3{p.position - ax + ay, {0, 1}, c};
        colored_.push_back(v0);
        colored_.push_back(v1);
        colored_.push_back(v2);
        colored_.push_back(v0);
        colored_.push_back(v2);
        colored_.push_back(v3);
        ++stats_.particles;
      }
    }
    if (pass == 0) solidEnd = colored_.size();
  }
  if (colored_.empty()) return;

  glDisable(GL_CULL_FACE);
  glUseProgram(programs_->colored);
  glUniformMatrix4fv(gl::Uniform(programs_->colored, "uViewProjection"), 1, GL_FALSE,
                     glm::value_ptr(viewProjection));
  glBindVertexArray(coloredVao_);
  glBindBuffer(GL_ARRAY_BUFFER, coloredBuffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(colored_.size() * sizeof(ColoredVertex)), colored_.data(),
               GL_STREAM_DRAW);
  const int round = gl::Uniform(programs_->colored, "uRound");
  if (lineVertices > 0) {
    glUniform1f(round, 0.0f);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pulls lines towards the viewer, further than the shadows, so that one lying on the ground is
    // not swallowed by it.
    glPolygonOffset(-1.0f, -8.0f);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(lineVertices));
    glDisable(GL_POLYGON_OFFSET_FILL);
    ++stats_.drawCalls;
  }
  glUniform1f(round, 1.0f);
  if (solidEnd > lineVertices) {
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(lineVertices), static_cast<GLsizei>(solidEnd - lineVertices));
    ++stats_.drawCalls;
  }
  if (colored_.size() > solidEnd) {
    // Adds light to what is there, so overlapping sparks brighten and their order does not matter.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(solidEnd), static_cast<GLsizei>(colored_.size() - solidEnd));
    // Back to the blending RenderCamera set, which further passes would expect.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    ++stats_.drawCalls;
  }
}

// Binds the texture to the active unit and brings the driver's copy up to date, in full or just
// where it changed.
bool RenderModule::BindTexture(const Texture2D& texture) {
  gpu::Names& names = texture.gpuNames();
  const bool fresh = !names.live();
  if (fresh) {
    names = {};
    names.generation = gpu::CurrentGeneration();
    glGenTextures(1, &names.texture);
    // Differs from the texture's version, unless that is 0, and so leads to an upload.
    texture.gpuVersion() = 0;
  }
  glBindTexture(GL_TEXTURE_2D, names.texture);
  if (texture.gpuVersion() == texture.version()) return true;
  texture.gpuVersion() = texture.version();
  const bool rgba = texture.format() == TextureFormat::Rgba8;
  const GLenum internal = rgba ? GL_RGBA8 : GL_R8, format = rgba ? GL_RGBA : GL_RED;
  const int levels = texture.smallerLevelCount();
  // A texture the driver has not seen goes whole (levels and all); a known one only
  // where it changed.
  const TexelRegion region = texture.TakeChangedRegion();
  // The store exists only after a full upload, so a fresh texture must not take the partial path,
  // whatever region it reports.
  const bool whole = fresh || (region.x == 0 && region.y == 0 && region.width == texture.width() &&
                               region.height == texture.height());
  // Rows are tightly packed. With the default alignment of 4, a one-channel texture 5 texels wide
  // would be read with 8 bytes per row and come out slanted.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  for (int index = 0; index <= levels; ++index) {
    const int w = Texture2D::LevelSize(texture.width(), index), h = Texture2D::LevelSize(texture.height(), index);
    const std::uint8_t* pixels = index == 0 ? texture.pixels().data() : texture.level(index).data();
    if (whole) {
      glTexImage2D(GL_TEXTURE_2D, index, static_cast<GLint>(internal), w, h, 0, format, GL_UNSIGNED_BYTE, pixels);
      continue;
    }
    // The region at this level: halved as often as the level, grown to whole texels.
    const int left = region.x >> index, top = region.y >> index;
    // Rounded up, while left and top are rounded down: texels 5 to 7 at full size touch texels 2
    // and 3 one level down, so left is 2 and right is (5 + 3 + 1) >> 1 = 4.
    const int right = std::min(w, (region.x + region.width + (1 << index) - 1) >> index);
    const int bottom = std::min(h, (region.y + region.height + (1 << index) - 1) >> index);
    if (right <= left || bottom <= top) continue;
    // Tells GL how the full level is laid out, so the rectangle is read in place without copying
    // it out first.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, w);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, left);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, top);
    glTexSubImage2D(GL_TEXTURE_2D, index, left, top, right - left, bottom - top, format, GL_UNSIGNED_BYTE, pixels);
  }
  // These settings are global; left as they are, they would skew the next upload of any texture.
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
  glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
  if (whole) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Names the last level there is. Without it GL expects a chain down to a single texel and
    // treats a shorter one as incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, levels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, levels > 0 ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
  }
  return true;
}

// Lets the overlays add to one shared draw list, in ascending order so that higher ones land on
// top, then uploads its geometry once and draws it command by command. State is changed just where
// a command differs from the one before.
void RenderModule::DrawOverlays(int width, int height) {
  // Sorted in a copy, which leaves the registry's list alone; equal orders keep their listed
  // order.
  overlays_.assign(Overlay::All().begin(), Overlay::All().end());
  std::stable_sort(overlays_.begin(), overlays_.end(),
                   [](const Overlay* a, const Overlay* b) { return a->overlayOrder() < b->overlayOrder(); });
  overlayList_.Clear();
  overlayList_.SetScreenSize(width, height);
  for (Overlay* o : overlays_) o->BuildOverlay(overlayList_, width, height);
  stats_.overlayQuads = static_cast<int>(overlayList_.quadCount());
  if (overlayList_.commands().empty()) return;

  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  // Colours come with alpha already multiplied in, hence the factor of one.
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // Uniforms belong to a program, so each overlay program gets its own copy, used this frame or
  // not.
  for (unsigned program : programs_->ui) {
    glUseProgram(program);
    glUniform2f(gl::Uniform(program, "uInverseSize"), 1.0f / static_cast<float>(width),
                1.0f / static_cast<float>(height));
    glUniform1i(gl::Uniform(program, "uTexture"), 0);
  }
  // The loop above left a program bound; 0 matches none of them, so the first command binds its
  // own.
  unsigned boundProgram = 0;
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(uiVao_);
  glBindBuffer(GL_ARRAY_BUFFER, uiVertexBuffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(overlayList_.vertices().size() * sizeof(Vertex2D)),
               overlayList_.vertices().data(), GL_STREAM_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIndexBuffer_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(overlayList_.indices().size() * sizeof(std::uint32_t)),
               overlayList_.indices().data(), GL_STREAM_DRAW);
  // Shaped masks start from a clear stencil, wherever the frame reads or writes it; a
  // frame without them leaves it alone.
  const bool stencil = overlayList_.usesStencil();
  // The scissor keeps the clear to the area the masks use.
  if (const ScissorRect& area = overlayList_.stencilBounds(); stencil && area.width > 0 && area.height > 0) {
    glEnable(GL_SCISSOR_TEST);
    glScissor(area.x, area.y, area.width, area.height);
    // Clearing obeys the stencil write mask, so its bits must be open.
    glStencilMask(0xFF);
    glClearStencil(0);
    glClear(GL_STENCIL_BUFFER_BIT);
  }
  // The stencil state last set: -1 off, else the reference and the write.
  int boundStencil = -1;
  for (const DrawCommand2D& cmd : overlayList_.commands()) {
    if (cmd.indexCount == 0) continue;
    if (cmd.renderTexture) {
      if (!cmd.renderTexture->gpuNames().live()) continue;  // not rendered yet
      glBindTexture(GL_TEXTURE_2D, cmd.renderTexture->gpuNames().texture);
    } else if (cmd.use != TextureUse::Solid) {
      // Without a texture there is nothing to sample, so the command is left out.
      if (!cmd.texture) continue;
      BindTexture(*cmd.texture);
      glBindVertexArray(uiVao_);
    }
    const unsigned program = programs_->ui[static_cast<int>(OverlayPath(cmd))];
    if (program != boundProgram) {
      glUseProgram(program);
      boundProgram = program;
    }
    if (cmd.scissor.enabled()) {
      glEnable(GL_SCISSOR_TEST);
      glScissor(cmd.scissor.x, cmd.scissor.y, cmd.scissor.width, cmd.scissor.height);
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
    // Packs the reference and the write into one number for comparison: reference 2 with write
    // value 1 gives 9. The write must fit in the low two bits, from which wrote reads it back.
    const int wanted = stencil && (cmd.stencilRef > 0 || cmd.stencilWrite != StencilWrite::None)
                           ? cmd.stencilRef << 2 | static_cast<int>(cmd.stencilWrite)
                           : -1;
    if (wanted != boundStencil) {
      const bool writes = cmd.stencilWrite != StencilWrite::None;
      const bool wrote = boundStencil >= 0 && (boundStencil & 3) != 0;
      if (wanted < 0) {
        glDisable(GL_STENCIL_TEST);
      } else {
        glEnable(GL_STENCIL_TEST);
        // Passes where the stencil equals the reference, which makes masks nest: an increment at
        // reference 1 raises 1 to 2 inside the outer mask alone, and content at reference 2 then
        // shows where both cover.
        glStencilFunc(GL_EQUAL, cmd.stencilRef, 0xFF);
        const GLenum op = cmd.stencilWrite == StencilWrite::Increment   ? GL_INCR
                          : cmd.stencilWrite == StencilWrite::Decrement ? GL_DECR
                                                                        : GL_KEEP;
        glStencilOp(GL_KEEP, GL_KEEP, op);
      }
      // Drawing a mask marks the stencil and leaves the picture alone, so colour writes go off for
      // it and come back with the next ordinary command.
      if (writes != wrote) {
        const GLboolean colour = writes ? GL_FALSE : GL_TRUE;
        glColorMask(colour, colour, colour, colour);
      }
      boundStencil = wanted;
    }
    // GL wants a byte offset into the index buffer: first index 6 becomes 24.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(cmd.indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(static_cast<std::size_t>(cmd.firstIndex) * sizeof(std::uint32_t)));
    ++stats_.drawCalls;
  }
  // The last command may have been a mask. Were colour writes left off, the plain clear in Render,
  // which does not set the colour mask, would do nothing in the next frame.
  if (boundStencil >= 0) {
    glDisable(GL_STENCIL_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  }
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glEnable(GL_DEPTH_TEST);
}

// Gives the last frame as RGB with the top row first, the layout EncodePng takes. For a window,
// call it after Render and before the buffers are swapped, as the back buffer's content is
// undefined afterwards. False before the first frame.
bool RenderModule::ReadPixels(std::vector<std::uint8_t>& rgb, int& width, int& height) {
  if (!attached_ || lastWidth_ <= 0 || lastHeight_ <= 0) return false;
  width = lastWidth_;
  height = lastHeight_;
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, offscreenFbo_);
  // The back buffer exists in the window's framebuffer alone; an offscreen one reads from its
  // colour attachment by default.
  if (!offscreenFbo_) glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  rgb.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
  for (int y = 0; y < height; ++y) {
    // Takes rows from the bottom up and drops alpha: pixel 2 goes from bytes 8 to 10 of its source
    // row to bytes 6 to 8 of the output row.
    const std::uint8_t* src = rgba.data() + static_cast<std::size_t>(height - 1 - y) * static_cast<std::size_t>(width) * 4;
    std::uint8_t* dst = rgb.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width) * 3;
    for (int x = 0; x < width; ++x) {
      dst[x * 3] = src[x * 4];
      dst[x * 3 + 1] = src[x * 4 + 1];
      dst[x * 3 + 2] = src[x * 4 + 2];
    }
  }
  return glGetError() == GL_NO_ERROR;
}

// Blocks until the driver has carried out the commands given so far; without a context there are
// none to wait for.
void RenderModule::Finish() {
  if (attached_) glFinish();
}

}  // namespace platform
