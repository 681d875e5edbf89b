#pragma once

#include <optional>

namespace Quillon {

// The network time readings a launch asks for before its scene exists (the runtime
// flags' initialisation), begun on a worker thread as soon as the profile is open, so
// that the window shows its splash instead of waiting on a silent time server. The
// readings are taken in the order they were begun, by the same calls that would
// otherwise query then and there (Utilities::NtpTime), so every rule sees the values it
// always saw; each is logged on the main thread when taken.
class NetworkTimePrefetch {
 public:
  // `count` readings from the configured server, all asked at once.
  static void Begin(int count);
  // A reading begun has not arrived yet.
  static bool pending();
  // The next reading begun and not yet taken (milliseconds since 1900, 0 for a failed
  // query), waiting for it if it is still on its way; none when nothing is left.
  static std::optional<double> Take();
  // Waits for the worker and forgets what was left.
  static void Reset();
};

}  // namespace Quillon
