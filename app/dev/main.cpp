// stompfest-dev: the developer tools of Stompfest 3D.
#include <exception>
#include <iostream>

#include "app/dev/DevCommands.h"
#include "game/core/GameIdentity.h"
#include "platform/core/Log.h"

// Registers the tool groups on one parser, requires exactly one on the command line, and returns
// the exit code its callback left in the shared context.
int main(int argc, char** argv) {
  Quillon::InstallGameIdentity();
  CLI::App app{"Stompfest 3D developer tools"};
  app.require_subcommand(1);
  stompfest::dev::DevContext context;
  stompfest::dev::AddNtpCommand(app, context);
  stompfest::dev::AddProfileCommand(app, context);
  stompfest::dev::AddEconomyCommand(app, context);
  stompfest::dev::AddServicesCommand(app, context);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    // A request for help also arrives as a ParseError; exit prints the text and returns 0 for it.
    return app.exit(error);
  } catch (const std::exception& error) {
    std::cerr << "stompfest-dev: " << error.what() << "\n";
    return 1;
  }
  return context.exitCode;
}
