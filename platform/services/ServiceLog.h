#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/services/JsonWriter.h"

namespace platform::services {

namespace detail {
inline constexpr std::size_t kServiceLogMaxBytes = std::size_t{4} << 20;  // 4 MiB
inline constexpr std::size_t kLineRoom = 1024;  // most lines fit: the buffer rarely grows

struct ServiceLogState {
  std::string path;
  int fd = -1;
  std::size_t size = 0;  // bytes in the current file
  std::size_t maxBytes = kServiceLogMaxBytes;
  JsonWriter line{kLineRoom};
};
}  // namespace detail

// What the stand-ins of the outside services receive, one JSON object a line, in a
// file in the profile folder, so a developer can see every analytics, attribution and
// advertising call the game made. Without a file the lines only reach the debug log.
//
// The file is the game's own: a link or anything but a regular file in its place is
// not written through. It is kept to a bounded size: a line that would take it past
// kMaxBytes first moves it to "<path>.1" (replacing the older one there) and starts a
// fresh file, so the log keeps the latest calls and at most two files' worth.
class ServiceLog {
 public:
  static constexpr std::size_t kMaxBytes = detail::kServiceLogMaxBytes;

  static void Open(const std::string& path, std::size_t maxBytes = kMaxBytes);
  // Closing is also the reset: no file, as at start.
  static void Close();
  static const std::string& path() { return state_.path; }
  // service: "analytics", "attribution", "ads", ...; what: the call's name.
  static void Write(std::string_view service, std::string_view what, const nlohmann::ordered_json& details = {});
  // The same line with its details written in place by details(JsonWriter&), member by
  // member: what the services call during play, since it builds no JSON value.
  template <class Details>
  static void WriteWith(std::string_view service, std::string_view what, Details&& details) {
    JsonWriter& line = BeginLine(service, what);
    line.Key("details").BeginObject();
    details(line);
    line.EndObject();
    EndLine();
  }

 private:
  static JsonWriter& BeginLine(std::string_view service, std::string_view what);
  static void EndLine();
  static bool OpenFile();
  static void Rotate();

  static inline detail::ServiceLogState state_;
};

}  // namespace platform::services
