#pragma once

#include <CLI/CLI.hpp>

namespace stompfest::dev {

// Each developer tool adds its subcommand to the program; the callback it sets on the
// subcommand runs the tool and stores the process exit code in exitCode.
struct DevContext {
  int exitCode = 0;
};

void AddNtpCommand(CLI::App& app, DevContext& context);
void AddProfileCommand(CLI::App& app, DevContext& context);
void AddEconomyCommand(CLI::App& app, DevContext& context);
void AddServicesCommand(CLI::App& app, DevContext& context);

}  // namespace stompfest::dev
