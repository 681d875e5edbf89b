#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace platform {

// Every JSON document the engine and the game read whole (data files, settings, caches,
// stored records) is small. Anything larger, or nested deeper than any document we
// write, is refused before it can take the memory or the stack.
inline constexpr std::size_t kMaxJsonFileBytes = std::size_t{4} << 20;  // 4 MiB
inline constexpr int kMaxJsonDepth = 64;

// Whether the last component of a path may be a symbolic link. Files of the shipped data
// folder may be links (a package may lay them out so); files beside the profile are the
// game's own, and one that became a link is not ours to read or write through.
enum class LinkPolicy { Follow, Refuse };

struct FileText {
  enum class Status { Read, Missing, Refused };
  Status status = Status::Refused;
  std::string text;
  std::string error;  // "<path>: <why>" unless read

  bool ok() const { return status == Status::Read; }
  bool missing() const { return status == Status::Missing; }
};

// Reads a whole regular file of at most maxBytes. A directory, a FIFO, a device or a
// socket in its place is refused without blocking; so is a larger file.
FileText ReadSmallFile(const std::string& path, LinkPolicy links = LinkPolicy::Follow,
                       std::size_t maxBytes = kMaxJsonFileBytes);

// Replaces the file at path with text: written to a new temporary file in the same
// folder (created with O_CREAT|O_EXCL, so never through a link or over another file),
// flushed, then renamed over path, which replaces a link there rather than following
// it. A crash leaves the old file or the new one, never half of one. Empty on success,
// otherwise why not (the temporary file is removed).
std::string ReplaceFile(const std::string& path, std::string_view text);

struct JsonReadOptions {
  bool ignoreComments = false;
  int maxDepth = kMaxJsonDepth;
  LinkPolicy links = LinkPolicy::Follow;
};

template <class Json>
struct JsonDocument {
  FileText::Status status = FileText::Status::Refused;
  Json value;
  std::string error;  // what the reader of the file is told; empty when read

  bool ok() const { return status == FileText::Status::Read; }
  bool missing() const { return status == FileText::Status::Missing; }
};

// Parses a document, refusing one nested deeper than maxDepth. The error is empty on
// success, otherwise "malformed JSON: ..." or "nested deeper than N levels".
template <class Json>
Json ParseJson(std::string_view text, std::string& error, const JsonReadOptions& options = {}) {
  error.clear();
  bool tooDeep = false;
  const int maxDepth = options.maxDepth;
  // The depth is that of the container being opened (0 for the outermost); discarding
  // what lies deeper keeps the document small while the parser runs on to the end.
  auto limitDepth = [&tooDeep, maxDepth](int depth, typename Json::parse_event_t event, Json&) {
    const bool opens = event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start;
    if (opens && depth >= maxDepth) tooDeep = true;
    return !tooDeep;
  };
  Json value;
  try {
    value = Json::parse(text.begin(), text.end(), limitDepth, /*allow_exceptions=*/true, options.ignoreComments);
  } catch (const typename Json::exception& failure) {
    error = std::string("malformed JSON: ") + failure.what();
    return Json();
  }
  if (tooDeep) {
    error = "nested deeper than " + std::to_string(maxDepth) + " levels";
    return Json();
  }
  return value;
}

// The one way a JSON file is read: ReadSmallFile, then ParseJson. Errors name the path.
template <class Json>
JsonDocument<Json> ReadJsonFile(const std::string& path, const JsonReadOptions& options = {}) {
  JsonDocument<Json> document;
  FileText file = ReadSmallFile(path, options.links);
  document.status = file.status;
  if (!file.ok()) {
    document.error = std::move(file.error);
    return document;
  }
  std::string error;
  document.value = ParseJson<Json>(file.text, error, options);
  if (!error.empty()) {
    document.status = FileText::Status::Refused;
    document.error = path + ": " + error;
  }
  return document;
}

}  // namespace platform
