#include "platform/core/OpenUrl.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <thread>
#include <vector>

#include "platform/core/Log.h"

extern char** environ;

namespace platform {

namespace {
bool StartsWithNoCase(const std::string& text, const char* prefix) {
  const std::size_t n = std::strlen(prefix);
  if (text.size() < n) return false;
  for (std::size_t i = 0; i < n; ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  return true;
}
}  // namespace

bool IsOpenableUrl(const std::string& url) {
  std::size_t hostStart = 0;
  if (StartsWithNoCase(url, "https://")) {
    hostStart = 8;
  } else if (StartsWithNoCase(url, "http://")) {
    hostStart = 7;
  } else {
    return false;
  }
  if (url.size() == hostStart || url[hostStart] == '/') return false;  // no host
  for (const char c : url) {
    const auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u == 0x7f) return false;
  }
  return true;
}

bool OpenUrlWith(const std::string& url, const std::string& opener) {
  if (!IsOpenableUrl(url)) {
    Log::Warning("not opening \"", url, "\": only http and https addresses are opened");
    return false;
  }
  std::vector<char> program(opener.begin(), opener.end());
  program.push_back('\0');
  std::vector<char> address(url.begin(), url.end());
  address.push_back('\0');
  char* argv[] = {program.data(), address.data(), nullptr};
  pid_t pid = 0;
  const int error = posix_spawnp(&pid, program.data(), nullptr, nullptr, argv, environ);
  if (error != 0) {
    Log::Warning("cannot open \"", url, "\": ", opener, " did not start (", std::strerror(error), ")");
    return false;
  }
  // The opener usually hands the page to a running browser and ends; it is reaped on a
  // thread of its own so the game never waits for it and leaves no zombie behind.
  std::thread([pid] {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return true;
}

bool OpenUrl(const std::string& url) { return OpenUrlWith(url, "xdg-open"); }

}  // namespace platform
