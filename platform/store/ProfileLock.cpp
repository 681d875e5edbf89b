#include "platform/store/ProfileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

namespace platform {

namespace {

// SQLite locks bytes from 1 GiB on (pending, reserved, shared); byte 0 is never among
// them, so this lock and SQLite's, ours or another program's, never meet, and a tool can
// read a profile while the game holds it.
constexpr off_t kLockedByte = 0;

// The files this process holds. A forked child inherits the list but not the store, so
// an entry counts only in the process that made it.
struct HeldFile {
  dev_t device;
  ino_t inode;
  pid_t holder;
};

std::vector<HeldFile>& HeldFiles() {
  static std::vector<HeldFile> files;
  return files;
}

bool HeldHere(dev_t device, ino_t inode) {
  const pid_t self = ::getpid();
  const auto& files = HeldFiles();
  return std::any_of(files.begin(), files.end(), [&](const HeldFile& held) {
    return held.device == device && held.inode == inode && held.holder == self;
  });
}

std::string Reason(int cause) { return std::strerror(cause); }

}  // namespace

ProfileLock::Outcome ProfileLock::Acquire(const std::string& path, std::string& error) {
  Release();
  // Between the open and the lock another program may have moved the file away (a game
  // setting an unreadable profile aside) and made a new one: the lock would then be on
  // the old file. Checking that the name still leads to the locked file, and trying
  // again when it does not, closes that gap.
  for (int attempt = 0; attempt < 3; ++attempt) {
    const Outcome outcome = Lock(path, error);
    if (outcome != Outcome::Acquired) return outcome;
    struct stat now {};
    if (::stat(path.c_str(), &now) == 0 && now.st_dev == device_ && now.st_ino == inode_) return outcome;
    Release();
  }
  error = "the file " + path + " keeps being replaced";
  return Outcome::Failed;
}

ProfileLock::Outcome ProfileLock::Lock(const std::string& path, std::string& error) {
  struct stat existing {};
  if (::stat(path.c_str(), &existing) == 0 && HeldHere(existing.st_dev, existing.st_ino)) {
    return Outcome::HeldElsewhere;
  }
  // Close-on-exec, so a program this one starts does not go on holding the profile.
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = "cannot open " + path + ": " + Reason(errno);
    return Outcome::Failed;
  }
  struct stat opened {};
  if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
    ::close(fd);
    error = path + " is not a regular file";
    return Outcome::Failed;
  }
  struct flock range {};
  range.l_type = F_WRLCK;
  range.l_whence = SEEK_SET;
  range.l_start = kLockedByte;
  range.l_len = 1;
  if (::fcntl(fd, F_OFD_SETLK, &range) != 0) {
    const int cause = errno;
    ::close(fd);
    if (cause == EAGAIN || cause == EACCES) return Outcome::HeldElsewhere;
    error = "cannot lock " + path + ": " + Reason(cause);
    return Outcome::Failed;
  }
  fileFd_ = fd;
  device_ = opened.st_dev;
  inode_ = opened.st_ino;
  HeldFiles().push_back({device_, inode_, ::getpid()});

  std::error_code ec;
  file_ = path;
  if (std::filesystem::is_symlink(path, ec)) {
    const std::filesystem::path target = std::filesystem::canonical(path, ec);
    if (!ec) file_ = target.string();
  }

  const std::string companion = file_ + ".lock";
  const int companionFd = ::open(companion.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (companionFd < 0) {
    const int cause = errno;
    Release();
    error = cause == ELOOP ? "the lock file " + companion + " is a symbolic link; remove it"
                           : "cannot open lock file " + companion + ": " + Reason(cause);
    return Outcome::Failed;
  }
  int rc;
  do {
    rc = ::flock(companionFd, LOCK_EX | LOCK_NB);
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    const int cause = errno;
    ::close(companionFd);
    Release();
    if (cause == EWOULDBLOCK) return Outcome::HeldElsewhere;
    error = "cannot lock " + companion + ": " + Reason(cause);
    return Outcome::Failed;
  }
  companionFd_ = companionFd;
  return Outcome::Acquired;
}

void ProfileLock::Release() {
  if (companionFd_ >= 0) {
    ::close(companionFd_);
    companionFd_ = -1;
  }
  if (fileFd_ >= 0) {
    auto& files = HeldFiles();
    const pid_t self = ::getpid();
    files.erase(std::remove_if(files.begin(), files.end(),
                               [&](const HeldFile& held) {
                                 return held.device == device_ && held.inode == inode_ && held.holder == self;
                               }),
                files.end());
    ::close(fileFd_);  // closing the only descriptor of the description drops the lock
    fileFd_ = -1;
  }
  file_.clear();
}

}  // namespace platform
