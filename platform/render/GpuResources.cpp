/*
 * Defers deletion of GL objects: Release queues their names and DeleteQueued deletes them. Each
 * opened generation gets a new number, which tells current names from stale ones.
 */
#include "platform/render/GpuResources.h"

#include <vector>

#include <epoxy/gl.h>

namespace platform::gpu {

namespace {
int currentGeneration = 0;
int lastGeneration = 0;
// Deliberately never freed: static destructors of meshes may still queue names.
std::vector<Names>& Queue() {
  static auto* queue = new std::vector<Names>();
  return *queue;
}
}  // namespace

bool Names::live() const { return generation != 0 && generation == currentGeneration; }

int OpenGeneration() {
  // Counting on from lastGeneration, which closing leaves alone, means names from an earlier
  // generation never look live again.
  currentGeneration = ++lastGeneration;
  Queue().clear();
  return currentGeneration;
}

void CloseGeneration() {
  currentGeneration = 0;
  Queue().clear();
}

int CurrentGeneration() { return currentGeneration; }

void Release(Names& names) {
  // Stale names are dropped, since the same numbers may now belong to other objects.
  if (names.live()) Queue().push_back(names);
  names = Names{};
}

void DeleteQueued() {
  auto& queue = Queue();
  // With no generation open, the queue is emptied without any GL call.
  if (currentGeneration == 0) {
    queue.clear();
    return;
  }
  for (const Names& n : queue) {
    if (n.vao) glDeleteVertexArrays(1, &n.vao);
    if (n.vbo) glDeleteBuffers(1, &n.vbo);
    if (n.ibo) glDeleteBuffers(1, &n.ibo);
    if (n.texture) glDeleteTextures(1, &n.texture);
    if (n.framebuffer) glDeleteFramebuffers(1, &n.framebuffer);
    if (n.renderbuffer) glDeleteRenderbuffers(1, &n.renderbuffer);
  }
  queue.clear();
}

}  // namespace platform::gpu
