#pragma once

#include <string>

namespace platform {

// An exclusive advisory lock on a file beside a profile, held while a program uses the
// profile, so a second program on the same profile is refused instead of both writing.
// It is a flock(2) lock: it belongs to the open file description, so the kernel drops
// it when the holder closes it or dies, and a second open in the same process is
// refused like one in another process. The lock file itself stays; removing it could
// let two programs hold locks on two different files of the same name.
class ProfileLock {
 public:
  enum class Outcome { Acquired, HeldElsewhere, Failed };

  ProfileLock() = default;
  ~ProfileLock() { Release(); }
  ProfileLock(const ProfileLock&) = delete;
  ProfileLock& operator=(const ProfileLock&) = delete;

  // Never waits. On Failed, `error` says why.
  Outcome Acquire(const std::string& lockPath, std::string& error);
  void Release();
  bool held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

}  // namespace platform
