#include "platform/store/ProfileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {

ProfileLock::Outcome ProfileLock::Acquire(const std::string& lockPath, std::string& error) {
  Release();
  // Close-on-exec, so a program this one starts does not go on holding the profile.
  const int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = "cannot open lock file " + lockPath + ": " + std::strerror(errno);
    return Outcome::Failed;
  }
  int rc;
  do {
    rc = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    const int cause = errno;
    ::close(fd);
    if (cause == EWOULDBLOCK) return Outcome::HeldElsewhere;
    error = "cannot lock " + lockPath + ": " + std::strerror(cause);
    return Outcome::Failed;
  }
  fd_ = fd;
  return Outcome::Acquired;
}

void ProfileLock::Release() {
  if (fd_ < 0) return;
  ::close(fd_);  // closing the only descriptor of the description drops the lock
  fd_ = -1;
}

}  // namespace platform
