#pragma once

namespace platform {

// Puts every process-wide value of the engine back as a freshly started program has
// it: time, the random generator, application and screen facts, input, main-thread
// work, settings, registered scenes, layer names and the physics settings, the
// preference store (closed), the device clock (the system's), the service stand-ins
// and the log. The program starts once and never needs this; tests start each case
// with it.
//
// Left alone on purpose: the program's identity, given once at start-up; memoised
// read-only resources (meshes, sprites, the font, synthesised clips, registered surface
// shaders, whose kinds their registrants keep) and the coroutine frame pool; and the
// stamps and generations that caches compare for equality (transform change stamps,
// GPU and audio device generations, physics epochs), which must never repeat within a
// process.
//
// Throws std::logic_error, having changed nothing, while an engine runs or any object
// lives: the current engine, its modules, the singletons and the renderers' lists come
// and go with them, and resetting under them would leave them inconsistent.
void ResetProcessState();

}  // namespace platform
