#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace platform::services {

namespace detail {
struct ServiceLogState {
  std::string path;
  std::FILE* file = nullptr;
};
}  // namespace detail

// What the stand-ins of the outside services receive, one JSON object a line, in a
// file in the profile folder, so a developer can see every analytics, attribution and
// advertising call the game made. Without a file the lines only reach the debug log.
class ServiceLog {
 public:
  static void Open(const std::string& path);
  // Closing is also the reset: no file, as at start.
  static void Close();
  static const std::string& path() { return state_.path; }
  // service: "analytics", "attribution", "ads", ...; what: the call's name.
  static void Write(std::string_view service, std::string_view what, nlohmann::ordered_json details = {});

 private:
  static inline detail::ServiceLogState state_;
};

}  // namespace platform::services
