#pragma once

#include <string>

namespace platform {

// Opens a web page in the system's browser. Only http and https addresses without
// spaces or control characters are opened; the address goes to the opener as one
// argument of its own (no shell sees it), and the opener runs on without the game
// waiting for it. False, with a line in the log, when the address is refused or the
// opener cannot be started.
bool OpenUrl(const std::string& url);

// The same with another opener program (found on PATH); tests use one that records
// its arguments.
bool OpenUrlWith(const std::string& url, const std::string& opener);

// Whether `url` is an address OpenUrl would hand to the browser.
bool IsOpenableUrl(const std::string& url);

}  // namespace platform
