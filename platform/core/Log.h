#pragma once

#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3, Off = 4 };

const char* LogLevelName(LogLevel level);

struct LogRecord {
  LogLevel level;
  std::string message;  // as written, rich-text tags and all (escaped and cut as below)
  std::string text;     // as printed: the message without its rich-text tags
};

// The engine's log. Lines at or above the threshold go to stderr; every line also
// reaches the installed sinks (tests capture with LogCapture, the services write files).
// Much of what is logged comes from files, the store or the network, so a line never
// carries a control character (it could forge a line or drive the terminal: each is
// written as a visible escape) and never runs on without bound (each value of a line is
// cut to kMaxValueBytes, a whole line to kMaxLineBytes, with an ellipsis). The game writes
// some lines with the rich-text tags of its screens ("<color=yellow>…</color>"); a
// terminal or a file cannot show them, so the printed text leaves them out, as the text
// on screen does.
class Log {
 public:
  using Sink = std::function<void(const LogRecord&)>;

  static constexpr std::size_t kMaxValueBytes = 512;
  static constexpr std::size_t kMaxLineBytes = 4096;

  static void Write(LogLevel level, std::string_view message);

  // Control characters as escapes ("\n", "\r", "\t", "\e", "\x01", "\x7f"), then cut to at
  // most maxBytes (ellipsis included) without splitting a UTF-8 character.
  static std::string Printable(std::string_view text, std::size_t maxBytes);

  template <class... Parts>
  static void Debug(const Parts&... parts) { Emit(LogLevel::Debug, parts...); }
  template <class... Parts>
  static void Info(const Parts&... parts) { Emit(LogLevel::Info, parts...); }
  template <class... Parts>
  static void Warning(const Parts&... parts) { Emit(LogLevel::Warning, parts...); }
  template <class... Parts>
  static void Error(const Parts&... parts) { Emit(LogLevel::Error, parts...); }
  // An error that would repeat every frame (a missing engine module) is written the
  // first time only; the same text again is dropped until Reset.
  static void ErrorOnce(std::string_view message);

  // Lines below this level are not printed (sinks still see them).
  static void SetConsoleLevel(LogLevel level);
  static LogLevel ConsoleLevel();

  static int AddSink(Sink sink);
  static void RemoveSink(int id);
  // Whether a line at this level would be printed or seen by a sink.
  static bool Wants(LogLevel level);

  // As at start: console at Info, no sinks, nothing reported once yet. Only when no
  // LogCapture lives, as its sink would be dropped.
  static void Reset();

 private:
  template <class Part>
  static void AppendValue(std::string& line, const Part& part) {
    std::ostringstream out;
    out << part;
    line += Printable(out.str(), kMaxValueBytes);
  }

  template <class... Parts>
  static void Emit(LogLevel level, const Parts&... parts) {
    // Lines nobody reads are not formatted: a debug line in a hot path costs nothing.
    if (!Wants(level)) return;
    std::string line;
    (AppendValue(line, parts), ...);
    Write(level, line);
  }
};

// Collects every log line written while it lives; optionally keeps them off the console.
class LogCapture {
 public:
  explicit LogCapture(bool silenceConsole = true);
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogRecord>& records() const { return records_; }
  bool Contains(std::string_view fragment) const;
  bool Contains(LogLevel level, std::string_view fragment) const;
  int Count(LogLevel level) const;
  void Clear() { records_.clear(); }

 private:
  std::vector<LogRecord> records_;
  int sinkId_ = -1;
  LogLevel previousConsole_;
  bool silenced_;
};

}  // namespace platform
