#include "platform/prefs/move_aside.h"

#include <fcntl.h>
#include <stdio.h>

#include <cerrno>
#include <ctime>
#include <string_view>
#include <system_error>

namespace prefs {

namespace fs = std::filesystem;

namespace {

// A journal left next to a new, empty store would be replayed into it, so they move together.
constexpr std::string_view kCompanions[] = {"-wal", "-shm", "-journal"};

fs::path with_suffix(const fs::path& path, std::string_view suffix) {
  fs::path out = path;
  out += suffix;
  return out;
}

bool present(const fs::path& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}

std::string timestamp() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

// Returns 0 or an errno value. Never replaces an existing file, which may be one moved aside
// earlier in the same second.
int rename_noreplace(const fs::path& from, const fs::path& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
  // The filesystem cannot refuse to replace; checking first leaves only a same-second race.
  if (present(to)) return EEXIST;
  return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

std::string describe(int err) {
  return std::generic_category().message(err);
}

bool companions_free(const fs::path& target) {
  for (std::string_view suffix : kCompanions) {
    if (present(with_suffix(target, suffix))) return false;
  }
  return true;
}

}  // namespace

std::optional<fs::path> move_aside(const fs::path& file, std::string* error) {
  const std::string base = file.string() + ".corrupt-" + timestamp();
  for (int n = 1; n <= 1000; ++n) {
    fs::path target = n == 1 ? fs::path(base) : fs::path(base + "-" + std::to_string(n));
    if (!companions_free(target)) continue;
    int err = rename_noreplace(file, target);
    if (err == EEXIST || err == ENOTEMPTY) continue;
    if (err != 0) {
      *error = describe(err);
      return std::nullopt;
    }
    for (std::string_view suffix : kCompanions) {
      fs::path companion = with_suffix(file, suffix);
      if (!present(companion)) continue;
      err = rename_noreplace(companion, with_suffix(target, suffix));
      if (err == 0) continue;
      std::error_code ec;
      fs::remove_all(companion, ec);
      if (present(companion)) {
        *error = "cannot move or remove " + companion.string() + ": " + describe(err);
        return std::nullopt;
      }
    }
    return target;
  }
  *error = "every name for it is taken";
  return std::nullopt;
}

}  // namespace prefs
