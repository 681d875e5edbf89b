#pragma once

namespace Quillon {

// The kinds of haptic feedback a phone offers; the vibration stand-in treats them alike.
enum class ImpactFeedback { Light, Medium, Heavy, Soft, Rigid };
enum class NotificationFeedback { Success, Warning, Error };

}  // namespace Quillon
