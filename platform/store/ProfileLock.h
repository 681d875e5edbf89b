#pragma once

#include <sys/types.h>

#include <string>

namespace platform {

// Keeps every other program off a profile while this one uses it, whatever name each
// gives the file: the lock is on the profile file itself (an open-file-description lock,
// fcntl F_OFD_SETLK, on one byte SQLite never locks), so a symbolic link, a hard link or
// another spelling of the path reaches the same lock, and nothing beside the file can be
// deleted to get around it. The kernel drops the lock when the holder closes it or dies.
//
// The `<file>.lock` companion is flock(2)ed as well, as earlier builds and scripts
// (`flock profile.db.lock ...`) do; it is opened without following a symbolic link, so a
// link planted there cannot make the game create or lock some other file.
//
// A program may not close any descriptor of a file SQLite has open, or SQLite's own locks
// on it go (POSIX locks belong to the process). So a second lock on a file this process
// already holds is refused before the file is opened. Use it from one thread.
class ProfileLock {
 public:
  enum class Outcome { Acquired, HeldElsewhere, Failed };

  ProfileLock() = default;
  ~ProfileLock() { Release(); }
  ProfileLock(const ProfileLock&) = delete;
  ProfileLock& operator=(const ProfileLock&) = delete;

  // Locks the profile file at `path`, creating it empty when missing. Never waits. On
  // Failed, `error` says why.
  Outcome Acquire(const std::string& path, std::string& error);
  void Release();
  bool held() const { return fileFd_ >= 0; }
  // The file the lock is on: `path`, or where a symbolic link at `path` leads.
  const std::string& file() const { return file_; }

 private:
  Outcome Lock(const std::string& path, std::string& error);

  int fileFd_ = -1;
  int companionFd_ = -1;
  dev_t device_ = 0;
  ino_t inode_ = 0;
  std::string file_;
};

}  // namespace platform
