#pragma once
// One running copy of the game per data folder. Two copies on one folder would each keep
// their own progress and one would lose it, so the second one stops. The operating system
// holds the lock (flock on a file in the folder), so a copy that was killed leaves none behind;
// the file names the holder's process for the message the second copy gives.
#include <filesystem>
#include <memory>
#include <string>

namespace app {

class FolderLock {
 public:
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  struct Attempt {
    std::unique_ptr<FolderLock> lock;  // null when another copy holds the folder, or on `error`
    long holder = 0;                   // that copy's process id (0 when it has not written it yet)
    std::string error;                 // why the lock file could not be used at all
  };
  static Attempt take(const std::filesystem::path& folder);

  static constexpr const char* kFileName = "cityracer.lock";

 private:
  explicit FolderLock(int fd) : fd_(fd) {}
  int fd_;
};

// What the second copy tells the player.
std::string already_running_message(const std::filesystem::path& folder, long holder);

}  // namespace app
