#include "platform/services/ServiceLog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/core/Log.h"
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

JsonWriter& ServiceLog::BeginLine(std::string_view service, std::string_view what) {
  // Tokens, keys, ad units and user identifiers ("appToken", "event_token", "key",
  // "adUnit", "customerUserId", "user_id"): neither the file nor the debug log gives them
  // away, while their last characters still tell two apart.
  JsonWriter& line = state_.line;
  line.Clear();
  line.setMasking(true);
  line.BeginObject();
  line.Member("utc", DeviceClock::UtcSeconds());
  line.Member("time", Time::time());
  line.Member("service", service);
  line.Member("call", what);
  return line;
}

void ServiceLog::EndLine() {
  JsonWriter& line = state_.line;
  line.EndObject();
  // Invalid UTF-8 from a caller was replaced rather than thrown about.
  if (Log::Wants(LogLevel::Debug)) Log::Debug("service ", line.text());
  if (state_.fd < 0) return;
  const std::string_view text = line.text();
  const std::size_t length = text.size() + 1;
  if (state_.size > 0 && state_.size + length > state_.maxBytes) {
    Rotate();
    if (state_.fd < 0) return;
  }
  // One write per line with O_APPEND, its newline included: a crash keeps every whole
  // line written so far.
  line.EndLine();
  if (WriteAll(state_.fd, line.text())) state_.size += length;
}

void ServiceLog::Write(std::string_view service, std::string_view what, const nlohmann::ordered_json& details) {
  JsonWriter& line = BeginLine(service, what);
  if (!details.is_null()) {
    line.Key("details");
    line.Value(details);
  }
  EndLine();
}

}  // namespace platform::services
