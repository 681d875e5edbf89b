#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <future>
#include <string>
#include <thread>

namespace testing_support {

// A FIFO where a file belongs. Code that opens it for reading the ordinary way blocks
// until a writer comes; FinishesWithin shows that and then releases the reader, so a
// faulty build fails the test instead of hanging it.
class PipeInPlace {
 public:
  explicit PipeInPlace(std::string path) : path_(std::move(path)) { ::mkfifo(path_.c_str(), 0600); }
  ~PipeInPlace() { ::unlink(path_.c_str()); }
  PipeInPlace(const PipeInPlace&) = delete;
  PipeInPlace& operator=(const PipeInPlace&) = delete;

  bool FinishesWithin(const std::function<void()>& work, std::chrono::seconds limit = std::chrono::seconds(5)) {
    std::packaged_task<void()> task(work);
    std::future<void> done = task.get_future();
    std::thread runner(std::move(task));
    const bool finished = done.wait_for(limit) == std::future_status::ready;
    if (!finished) {
      // A writer that leaves at once: the blocked reader sees an empty file and goes on.
      const int writer = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK);
      if (writer >= 0) ::close(writer);
    }
    runner.join();
    return finished;
  }

 private:
  std::string path_;
};

}  // namespace testing_support
