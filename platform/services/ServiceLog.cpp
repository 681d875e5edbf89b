#include "platform/services/ServiceLog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/core/Log.h"
#include "platform/services/MaskedText.h"
#include "platform/time/DeviceClock.h"
#include "platform/time/Time.h"

namespace platform::services {

namespace {
bool WriteAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t put = ::write(fd, text.data(), text.size());
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    text.remove_prefix(static_cast<std::size_t>(put));
  }
  return true;
}

// Tokens, keys, ad units and user identifiers by their field names ("appToken",
// "event_token", "key", "adUnit", "customerUserId", "user_id"): neither the file nor the
// debug log gives them away, while their last characters still tell two apart.
bool IsSecretName(std::string_view name) {
  std::string lower(name);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const bool endsInKey = lower.size() >= 3 && lower.compare(lower.size() - 3, 3, "key") == 0;
  return endsInKey || lower.find("token") != std::string::npos || lower.find("userid") != std::string::npos ||
         lower.find("user_id") != std::string::npos || lower.find("adunit") != std::string::npos;
}

void MaskSecrets(nlohmann::ordered_json& value) {
  if (value.is_object()) {
    for (auto& [key, member] : value.items()) {
      if (member.is_string() && IsSecretName(key)) {
        member = MaskedText(member.get<std::string>());
      } else {
        MaskSecrets(member);
      }
    }
  } else if (value.is_array()) {
    for (auto& element : value) MaskSecrets(element);
  }
}
}  // namespace

void ServiceLog::Open(const std::string& path, std::size_t maxBytes) {
  Close();
  state_.path = path;
  state_.maxBytes = maxBytes;
  if (!OpenFile()) Close();
}

bool ServiceLog::OpenFile() {
  // O_NOFOLLOW: a link put in the file's place is refused, never appended through.
  // O_NONBLOCK: a FIFO there would otherwise hold the game until someone reads it.
  constexpr int kFlags = O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;
  // 0600: the player's calls are the player's, not every account's on the machine.
  const int fd = ::open(state_.path.c_str(), kFlags, 0600);
  std::string why;
  struct stat info {};
  if (fd < 0) {
    why = errno == ELOOP ? "it is a symbolic link" : std::strerror(errno);
  } else if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    why = "it is not a regular file";
    ::close(fd);
  }
  if (!why.empty()) {
    Log::Warning("services: cannot write ", state_.path, " (", why,
                 "); service calls go to the debug log only");
    return false;
  }
  state_.fd = fd;
  state_.size = static_cast<std::size_t>(info.st_size);
  return true;
}

void ServiceLog::Rotate() {
  ::close(state_.fd);
  state_.fd = -1;
  const std::string older = state_.path + ".1";
  // rename replaces whatever is at the older name, a link included, without following it.
  if (::rename(state_.path.c_str(), older.c_str()) != 0)
    Log::Warning("services: cannot move ", state_.path, " to ", older, " (", std::strerror(errno), ")");
  if (!OpenFile()) Close();
}

void ServiceLog::Close() {
  if (state_.fd >= 0) ::close(state_.fd);
  state_ = detail::ServiceLogState{};
}

void ServiceLog::Write(std::string_view service, std::string_view what, nlohmann::ordered_json details) {
  nlohmann::ordered_json line;
  line["utc"] = DeviceClock::UtcSeconds();
  line["time"] = Time::time();
  line["service"] = service;
  line["call"] = what;
  if (!details.is_null()) line["details"] = std::move(details);
  MaskSecrets(line);
  // Invalid UTF-8 from a caller is replaced rather than thrown about.
  if (Log::Wants(LogLevel::Debug))
    Log::Debug("service ", line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
  if (state_.fd < 0) return;
  std::string text = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  text += '\n';
  if (state_.size > 0 && state_.size + text.size() > state_.maxBytes) {
    Rotate();
    if (state_.fd < 0) return;
  }
  // One write per line with O_APPEND: a crash keeps every whole line written so far.
  if (WriteAll(state_.fd, text)) state_.size += text.size();
}

}  // namespace platform::services
