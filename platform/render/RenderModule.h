#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "platform/core/FrameLoop.h"
#include "platform/render/DrawList2D.h"

namespace platform {

class Camera;
class Mesh;
class Material;
class Texture2D;
class RenderTexture;

struct RenderStats {
  int drawCalls = 0;
  int meshInstances = 0;
  int shadows = 0;
  int particles = 0;
  int overlayQuads = 0;
};

// Draws every enabled camera's view of the scene, then the overlays (the UI), with
// OpenGL 3.3 core. It needs a current GL context (AttachContext); without one the
// frame is skipped, so a headless engine may carry it at no cost.
class RenderModule : public FrameLoopModule {
 public:
  RenderModule();
  ~RenderModule() override;

  // Call with the context current. False (and a log line) when the context cannot
  // run the renderer's shaders; the renderer then stays idle.
  bool AttachContext();
  // Frees every GL object; call while the context is still current.
  void DetachContext();
  bool hasContext() const { return attached_; }

  // Draw into an offscreen target of this size instead of the window (benchmarks,
  // screenshots without a visible window). 0 × 0 goes back to the window.
  void SetOffscreenTarget(int width, int height);

  void Render() override;

  // Runs `job` with the context current: at once when there is one, else at the start
  // of the first frame drawn with one (a scene is often built before its window's
  // context exists). A job posted by a job runs at the start of the next frame, so work
  // can be spread over frames. Jobs still waiting when the renderer goes are dropped.
  void RunWithContext(std::function<void()> job);
  // Draws one camera into its target texture now, outside the frame and whether or not
  // the camera is enabled: pictures drawn once (portraits, thumbnails). False without a
  // context or a target.
  bool RenderToTexture(const Camera& camera);
  // A render texture's pixels as drawn (RGBA, premultiplied by coverage over a clear
  // transparent background), top row first.
  bool ReadTexturePixels(const RenderTexture& texture, std::vector<std::uint8_t>& rgba);
  // The last frame's pixels, RGB, top row first. Call before the buffers swap.
  bool ReadPixels(std::vector<std::uint8_t>& rgb, int& width, int& height);
  // Waits until the GPU has finished the frame (benchmarks).
  void Finish();

  const RenderStats& stats() const { return stats_; }

 private:
  struct Instance {
    glm::mat4 model;
    glm::vec4 color;
    glm::vec4 emissive;  // rgb emission, a = glossiness
  };
  struct Item {
    const Mesh* mesh;
    const Material* material;
    glm::mat4 model;
    float distance;
    int shader;
  };
  struct ShadowInstance {
    glm::vec4 centerRadius;
    float opacity;
  };
  struct ColoredVertex {
    glm::vec3 position;
    glm::vec2 uv;
    std::uint32_t color;
  };
  struct Programs;

  void BuildSurfacePrograms();
  unsigned SurfaceProgram(int shader);
  void RenderCamera(const Camera& camera, int viewportHeight);
  // The visible items, each with the mesh (or coarser stand-in) its size on screen needs.
  void CollectItems(const Camera& camera, const glm::mat4& viewProjection, int viewportHeight);
  void UploadInstances(const std::vector<Item>& items);
  void DrawOpaque(const glm::mat4& viewProjection, const glm::vec3& cameraPosition);
  void DrawItemsOneByOne(const std::vector<Item>& items, const glm::mat4& viewProjection,
                         const glm::vec3& cameraPosition);
  void DrawSky(const Camera& camera);
  void DrawShadows(const Camera& camera, const glm::mat4& viewProjection);
  void DrawLinesAndParticles(const Camera& camera, const glm::mat4& viewProjection);
  void DrawOverlays(int width, int height);
  void SetLighting(unsigned program, const glm::mat4& viewProjection, const glm::vec3& cameraPosition);
  void BindMesh(const Mesh& mesh);
  void BindInstanceAttributes(std::size_t firstInstance);
  bool BindTexture(const Texture2D& texture);
  bool BindRenderTarget(const RenderTexture* target, int& width, int& height);
  bool MakeMultisampled(const RenderTexture& target);
  void ResolveRenderTarget(const RenderTexture* target);
  void EnsureOffscreen();

  bool attached_ = false;
  Programs* programs_ = nullptr;
  unsigned instanceBuffer_ = 0;
  unsigned shadowVao_ = 0, shadowBuffer_ = 0;
  unsigned coloredVao_ = 0, coloredBuffer_ = 0;
  unsigned uiVao_ = 0, uiVertexBuffer_ = 0, uiIndexBuffer_ = 0;
  unsigned emptyVao_ = 0;
  unsigned offscreenFbo_ = 0, offscreenColor_ = 0, offscreenDepth_ = 0;
  int offscreenWidth_ = 0, offscreenHeight_ = 0;
  bool offscreenDirty_ = false;
  int lastWidth_ = 0, lastHeight_ = 0;

  std::vector<Item> opaque_;
  std::vector<Item> surfaces_;  // opaque items of registered surface shaders
  std::vector<Item> transparent_;
  std::vector<Instance> instances_;
  std::vector<ShadowInstance> shadows_;
  std::vector<ColoredVertex> colored_;
  std::vector<Camera*> cameras_;
  std::vector<std::function<void()>> contextJobs_;
  bool runningJobs_ = false;
  std::vector<Overlay*> overlays_;
  DrawList2D overlayList_;
  RenderStats stats_;
};

}  // namespace platform
