#pragma once

namespace Quillon {

// A finish on the podium; the value indexes the medal lists of the profile.
enum class Medal { Gold = 0, Silver = 1, Bronze = 2 };

}  // namespace Quillon
