// stompfest-dev ntp: one network time query, shown as the game reads it.
#include <iomanip>
#include <iostream>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "app/dev/DevCommands.h"
#include "game/util/Utilities.h"
#include "platform/core/Paths.h"
#include "platform/core/Settings.h"

namespace stompfest::dev {

namespace {
// Runs a single network time query and prints the raw reading next to two game clock values
// computed from it, as text or as one JSON line. The parser fills a shared options struct, then
// the callback takes a host or port that was not typed from the settings, queries, prints, and
// leaves 0 or 1 as the exit code.
struct NtpOptions {
  std::string host;
  int port = 0;
  bool json = false;
};

int RunNtpQuery(NtpOptions options, CLI::App& command) {
  // Counting the typed options, instead of testing for an empty host or port 0, keeps whatever the
  // user typed. The settings file is loaded only if no settings are in memory yet.
  if (command.count("--host") == 0 || command.count("--port") == 0) {
    if (platform::Settings::document().empty()) platform::Settings::Load(platform::Paths::DataFile("settings.json"));
    if (command.count("--host") == 0) options.host = platform::Settings::GetString("ntp.host", "");
    if (command.count("--port") == 0) options.port = platform::Settings::GetInt("ntp.port", 123, 1, 65535);
  }

  // One query; the two clock readings are derived from it rather than asked again.
  const double ntpTime = Quillon::Utilities::NtpTime(options.host, options.port);
  const int liveTime = Quillon::Utilities::LiveTimeFromNtp(ntpTime);
  const int liveTimeUTC = Quillon::Utilities::LiveTimeUTCFromNtp(ntpTime);

  if (options.json) {
    nlohmann::ordered_json line;
    line["NtpTime"] = ntpTime;
    line["liveTime"] = liveTime;
    line["liveTimeUTC"] = liveTimeUTC;
    std::cout << line.dump() << "\n";
  } else {
    // Without fixed and precision 0, a double this large would print in exponent form with six
    // significant digits.
    std::cout << "NtpTime: " << std::fixed << std::setprecision(0) << ntpTime << " ms since 1900\n"
              << "liveTime: " << liveTime << "\n"
              << "liveTimeUTC: " << liveTimeUTC << "\n";
  }
  std::cout.flush();

  // The readings go out before this test, so a failed query still prints its output and differs by
  // the exit code.
  if (ntpTime > 0) return 0;
  std::cerr << "stompfest-dev ntp: no valid time from " << (options.host.empty() ? "(no host)" : options.host) << ":"
            << options.port << "; the readings above are zero\n";
  return 1;
}
}  // namespace

void AddNtpCommand(CLI::App& app, DevContext& context) {
  CLI::App* command = app.add_subcommand("ntp", "Query a network time server once and print NtpTime, liveTime and liveTimeUTC");
  auto options = std::make_shared<NtpOptions>();
  command->add_option("--host", options->host, "Server host name or address (default: the ntp.host setting)");
  command->add_option("--port", options->port, "Server UDP port (default: the ntp.port setting)");
  command->add_flag("--json", options->json, "Print one JSON object on one line");
  // The callback runs during parsing, after this function has returned, so it shares ownership of
  // the options.
  command->callback([options, command, &context] { context.exitCode = RunNtpQuery(*options, *command); });
}

}  // namespace stompfest::dev
