#pragma once

namespace platform::gpu {

// GL object names that belong to one GL context. A generation number tells a
// handle made under a context that has since gone (nothing to delete then) from
// one that is still live.
struct Names {
  unsigned vao = 0, vbo = 0, ibo = 0, texture = 0, framebuffer = 0, renderbuffer = 0;
  int generation = 0;
  bool live() const;
};

// The renderer opens and closes the generation as it gains and loses its context.
int OpenGeneration();
void CloseGeneration();
int CurrentGeneration();  // 0 while no context exists

// Called from destructors of CPU-side objects (meshes, textures), which may run
// anywhere; the names are deleted later by the renderer on its own thread and context.
void Release(Names& names);
// The renderer's side: deletes everything queued. Needs the context current.
void DeleteQueued();

}  // namespace platform::gpu
