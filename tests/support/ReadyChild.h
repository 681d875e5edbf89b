#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace testing_support {

// A forked child that runs `work`, which calls the `readyAndWait` it is given at the
// moment it wants to be killed: the parent hears the word and the child waits there, so
// nothing after that point runs (no Close, no destructor, no checkpoint). The constructor
// returns once the word came or the child ended; a child still alive when the object goes
// is killed then.
class ReadyChild {
 public:
  // A `work` that returns without calling `readyAndWait` could not do its part: the child
  // exits with 2.
  explicit ReadyChild(const std::function<void(const std::function<void()>& readyAndWait)>& work) {
    int ends[2];
    if (pipe(ends) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      close(ends[0]);
      work([&] {
        const char word = 'r';
        if (write(ends[1], &word, 1) != 1) _exit(3);
        for (;;) pause();
      });
      _exit(2);
    }
    close(ends[1]);
    char word = 0;
    ready_ = pid_ > 0 && read(ends[0], &word, 1) == 1;
    close(ends[0]);
  }
  ~ReadyChild() {
    if (pid_ > 0 && status_ < 0) Kill();
  }
  ReadyChild(const ReadyChild&) = delete;
  ReadyChild& operator=(const ReadyChild&) = delete;

  // Whether the child got through its work.
  bool ready() const { return ready_; }
  // Kills the child at once and answers its wait status.
  int Kill() {
    kill(pid_, SIGKILL);
    int status = 0;
    waitpid(pid_, &status, 0);
    status_ = status;
    return status;
  }
  static bool WasKilled(int status) { return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL; }

 private:
  pid_t pid_ = -1;
  bool ready_ = false;
  int status_ = -1;
};

}  // namespace testing_support
