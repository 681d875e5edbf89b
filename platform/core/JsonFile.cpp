/*
 * Reads small files whole under a size bound, and replaces files by writing a sibling and renaming
 * it over the target. Failed system calls come back as text naming a path, and a scope guard
 * closes the descriptor on every return. Reading examines the opened descriptor rather than the
 * path, so the file checked is the file read.
 */
#include "platform/core/JsonFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace platform {

namespace {
const char* KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISFIFO(mode)) return "a pipe";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  return "not a regular file";
}

// Sole owner of a descriptor; a copy would close the same number twice, perhaps after it had been
// reused.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

FileText Refused(const std::string& path, const std::string& why) {
  FileText result;
  result.status = FileText::Status::Refused;
  result.error = path + ": " + why;
  return result;
}
}  // namespace

FileText ReadSmallFile(const std::string& path, LinkPolicy links, std::size_t maxBytes) {
  // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer.
  int flags = O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
  // This covers the last path component only; links among the parent folders are still followed.
  if (links == LinkPolicy::Refuse) flags |= O_NOFOLLOW;
  const FileDescriptor fd(::open(path.c_str(), flags));
  if (fd.get() < 0) {
    // Saved at once, because building the strings below may change errno.
    const int error = errno;
    if (error == ENOENT) {
      FileText missing;
      missing.status = FileText::Status::Missing;
      missing.error = path + ": cannot open the file (no such file)";
      return missing;
    }
    if (error == ELOOP && links == LinkPolicy::Refuse) return Refused(path, "is a symbolic link; not followed");
    return Refused(path, std::string("cannot open the file (") + std::strerror(error) + ")");
  }

  struct stat info {};
  if (::fstat(fd.get(), &info) != 0)
    return Refused(path, std::string("cannot examine the file (") + std::strerror(errno) + ")");
  if (!S_ISREG(info.st_mode)) return Refused(path, std::string("is ") + KindOf(info.st_mode) + ", not a file");
  const std::string tooLarge = "is larger than " + std::to_string(maxBytes) + " bytes";
  // Turns away a large file before memory is taken for it; the loop checks again since the size
  // can change.
  if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) return Refused(path, tooLarge);

  FileText result;
  result.text.resize(static_cast<std::size_t>(info.st_size));
  std::size_t filled = 0;
  // The file may grow while it is read: read to its end, but never past the bound.
  while (true) {
    // The one byte beyond the bound lets an oversized file be noticed. There is always room left
    // to read into, so a result of 0 means end of file: 100 bytes fill the buffer, it grows to
    // 4196, and the next read returns 0.
    if (filled == result.text.size()) result.text.resize(std::min(maxBytes + 1, filled + 4096));
    const ssize_t got = ::read(fd.get(), result.text.data() + filled, result.text.size() - filled);
    if (got < 0) {
      if (errno == EINTR) continue;
      return Refused(path, std::string("cannot read the file (") + std::strerror(errno) + ")");
    }
    if (got == 0) break;
    filled += static_cast<std::size_t>(got);
    if (filled > maxBytes) return Refused(path, tooLarge);
  }
  result.text.resize(filled);
  result.status = FileText::Status::Read;
  return result;
}

std::string ReplaceFile(const std::string& path, std::string_view text) {
  // The sibling shares the target's folder because rename cannot move a file across file systems.
  std::string temporary = path + ".XXXXXX";
  // mkstemp creates the name with O_CREAT|O_EXCL, readable by the user only.
  const int raw = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (raw < 0) return temporary + ": cannot create (" + std::strerror(errno) + ")";
  bool written = true;
  int error = 0;
  {
    const FileDescriptor fd(raw);
    std::size_t done = 0;
    while (written && done < text.size()) {
      const ssize_t put = ::write(fd.get(), text.data() + done, text.size() - done);
      if (put < 0 && errno == EINTR) continue;
      if (put < 0) {
        written = false;
        error = errno;
      } else {
        // A write may take only part of the text, so the loop goes on from where it stopped.
        done += static_cast<std::size_t>(put);
      }
    }
    // Flushed before the rename, or a crash could leave the final name on data that never reached
    // the disk.
    if (written && ::fsync(fd.get()) != 0) {
      written = false;
      error = errno;
    }
  }
  if (written && ::rename(temporary.c_str(), path.c_str()) != 0) {
    written = false;
    error = errno;
  }
  if (written) return {};
  ::unlink(temporary.c_str());
  return path + ": cannot write (" + std::strerror(error) + ")";
}

}  // namespace platform
