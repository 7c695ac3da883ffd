#include "app/single_copy.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace app {

namespace {

long read_holder(int fd) {
  char text[32] = {};
  ssize_t n = pread(fd, text, sizeof text - 1, 0);
  if (n <= 0) return 0;
  char* end = nullptr;
  long pid = std::strtol(text, &end, 10);
  return end != text && *end == '\n' && pid > 0 ? pid : 0;
}

}  // namespace

FolderLock::~FolderLock() {
  // Closing lets go of the lock; the file stays, naming a process that is gone, which is harmless.
  ::close(fd_);
}

FolderLock::Attempt FolderLock::take(const std::filesystem::path& folder) {
  Attempt a;
  std::string path = (folder / kFileName).string();
  // Close-on-exec: a program the game starts (a browser for a link) must not inherit the lock.
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) {
    a.error = "cannot open " + path + " (" + std::strerror(errno) + ")";
    return a;
  }
  int rc;
  do rc = flock(fd, LOCK_EX | LOCK_NB);
  while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    if (errno != EWOULDBLOCK) {
      a.error = "cannot lock " + path + " (" + std::strerror(errno) + ")";
    } else {
      // The holder writes its id just after taking the lock: give it a moment to.
      for (int i = 0; i < 50 && (a.holder = read_holder(fd)) == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::close(fd);
    return a;
  }
  std::string pid = std::to_string(static_cast<long>(getpid())) + "\n";
  // Should this fail, the lock holds all the same; only a second copy's message lacks the id.
  if (ftruncate(fd, 0) == 0) {
    [[maybe_unused]] ssize_t n = pwrite(fd, pid.data(), pid.size(), 0);
  }
  a.lock.reset(new FolderLock(fd));
  return a;
}

std::string already_running_message(const std::filesystem::path& folder, long holder) {
  std::string who = holder > 0 ? " (process " + std::to_string(holder) + ")" : "";
  return "The game is already running with the data folder " + folder.string() + who +
         ". Close that copy first, or start this one with another --data-dir.";
}

}  // namespace app
