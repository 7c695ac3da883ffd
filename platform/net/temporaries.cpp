#include "platform/net/temporaries.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace net {

namespace {

// Whether `name` is STEM.XXXXXX for some STEM, which goes to `stem` when it is.
bool temporary_name(std::string_view name, std::string_view& stem) {
  constexpr std::size_t kSuffix = 7;  // ".XXXXXX"
  if (name.size() <= kSuffix || name[name.size() - kSuffix] != '.') return false;
  for (char c : name.substr(name.size() - 6)) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (!ok) return false;
  }
  stem = name.substr(0, name.size() - kSuffix);
  return true;
}

}  // namespace

int create_temporary(const std::string& file, std::string& temp_path) {
  std::string pattern = file + ".XXXXXX";
  int fd = mkostemp(pattern.data(), O_CLOEXEC);
  if (fd < 0) return -1;
  // A fresh name nobody else can have opened yet: the lock is ours at once.
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    int saved = errno;
    close(fd);
    unlink(pattern.c_str());
    errno = saved;
    return -1;
  }
  temp_path = pattern;
  return fd;
}

std::vector<std::string> remove_stale_temporaries(const std::filesystem::path& folder,
                                                  const std::function<bool(std::string_view)>& ours) {
  std::vector<std::string> removed;
  std::error_code ec;
  std::filesystem::directory_iterator it(folder, ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    std::string_view stem;
    if (!temporary_name(name, stem) || !ours(stem)) continue;
    const std::string path = it->path().string();
    // Opened without following a link; a download still running holds its lock, so it stays.
    int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat st {};
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        unlink(path.c_str()) == 0)
      removed.push_back(path);
    close(fd);
  }
  return removed;
}

}  // namespace net
