#include "app/dev/DevCommands.h"

namespace stompfest::dev {
void AddNtpCommand(CLI::App&, DevContext&) {}
}  // namespace stompfest::dev
