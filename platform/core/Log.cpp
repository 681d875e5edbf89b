/*
 * Turns raw text into one bounded, escaped line and hands it to stderr and to the installed sinks.
 * Every route ends in Write: it has Printable escape and cut the text, strips the rich-text tags,
 * prints if the threshold allows, then passes a record to the sinks whatever the level. Threshold,
 * sinks and errors already reported sit in one process-wide state. LogCapture is a sink bound to
 * the lifetime of an object.
 */
#include "platform/core/Log.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <utility>

#include "platform/ui/RichText.h"

namespace platform {

namespace {
struct LogState {
  LogLevel consoleLevel = LogLevel::Info;
  std::vector<std::pair<int, Log::Sink>> sinks;
  int nextSinkId = 1;
  std::set<std::string, std::less<>> reportedOnce;
};

// Built on first use, so logging from another file's static initialiser finds a ready state.
LogState& State() {
  static LogState state;
  return state;
}
}  // namespace

const char* LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
    case LogLevel::Off: return "off";
  }
  return "?";
}

std::string Log::Printable(std::string_view text, std::size_t maxBytes) {
  static constexpr std::string_view kEllipsis = "\u2026";  // UTF-8, 3 bytes
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(std::min(text.size(), maxBytes));
  // The longest prefix so far that ends on a whole character or escape and leaves room
  // for the ellipsis: where a line that runs over is cut.
  std::size_t fits = 0;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    // A byte of the form 10xxxxxx continues a UTF-8 character and is no place to cut. With
    // maxBytes 8 and "abcdefghi", fits stops at 5, since 5 + 3 is the last sum within 8; the ninth
    // byte overruns and the result is "abcde" plus the ellipsis, exactly 8 bytes.
    if ((byte & 0xC0) != 0x80 && out.size() + kEllipsis.size() <= maxBytes) fits = out.size();
    if (byte >= 0x20 && byte != 0x7F) {
      out += c;
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else if (byte == 0x1B) {
      out += "\\e";
    } else {
      out += "\\x";
      out += kHex[byte >> 4];
      out += kHex[byte & 0x0F];
    }
    if (out.size() > maxBytes) {
      out.resize(fits);
      out += kEllipsis;
      return out;
    }
  }
  return out;
}

void Log::Write(LogLevel level, std::string_view raw) {
  const std::string message = Printable(raw, kMaxLineBytes);
  // Tags are taken out of the escaped line, so a tag cut short by the limit stays as text.
  std::string text = message.find('<') == std::string::npos ? message : StripRichText(message);
  LogState& state = State();
  // Off as threshold silences even Error (3 < 4), and a line written at level Off is refused by
  // the second test.
  if (level >= state.consoleLevel && level != LogLevel::Off) {
    std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(text.size()), text.data());
  }
  if (state.sinks.empty()) return;
  LogRecord record{level, message, std::move(text)};
  // A sink may add or remove sinks; walk a copy of the ids.
  auto sinks = state.sinks;
  for (auto& [id, sink] : sinks) sink(record);
}

// Must stay in step with the tests in Write: Emit drops the line unformatted when this is false.
bool Log::Wants(LogLevel level) {
  const LogState& state = State();
  return (level >= state.consoleLevel && level != LogLevel::Off) || !state.sinks.empty();
}

void Log::ErrorOnce(std::string_view message) {
  auto& reported = State().reportedOnce;
  if (reported.find(message) != reported.end()) return;
  // Noted before writing, so a sink that reports the same error from inside Write ends at the
  // check above instead of recursing.
  reported.emplace(message);
  Write(LogLevel::Error, message);
}

// Sink ids start at 1 again, so an id from before the reset may name a different sink afterwards.
void Log::Reset() { State() = LogState{}; }

void Log::SetConsoleLevel(LogLevel level) { State().consoleLevel = level; }
LogLevel Log::ConsoleLevel() { return State().consoleLevel; }

int Log::AddSink(Sink sink) {
  LogState& state = State();
  int id = state.nextSinkId++;
  state.sinks.emplace_back(id, std::move(sink));
  return id;
}

void Log::RemoveSink(int id) {
  auto& sinks = State().sinks;
  std::erase_if(sinks, [id](const auto& entry) { return entry.first == id; });
}

// The sink holds this, which is why a capture cannot be copied. The old threshold is read before
// silencing; nested captures must end in reverse order, or the inner one puts back Off last.
LogCapture::LogCapture(bool silenceConsole) : previousConsole_(Log::ConsoleLevel()), silenced_(silenceConsole) {
  sinkId_ = Log::AddSink([this](const LogRecord& record) { records_.push_back(record); });
  if (silenceConsole) Log::SetConsoleLevel(LogLevel::Off);
}

LogCapture::~LogCapture() {
  Log::RemoveSink(sinkId_);
  if (silenced_) Log::SetConsoleLevel(previousConsole_);
}

// Searches the escaped message with its tags: a newline is found as a backslash and an n.
bool LogCapture::Contains(std::string_view fragment) const {
  for (const auto& r : records_)
    if (r.message.find(fragment) != std::string::npos) return true;
  return false;
}

bool LogCapture::Contains(LogLevel level, std::string_view fragment) const {
  for (const auto& r : records_)
    if (r.level == level && r.message.find(fragment) != std::string::npos) return true;
  return false;
}

int LogCapture::Count(LogLevel level) const {
  int n = 0;
  for (const auto& r : records_) n += r.level == level ? 1 : 0;
  return n;
}

}  // namespace platform
