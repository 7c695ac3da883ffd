/*
 * Writes and reads whole files through POSIX descriptors, which a small guard closes on every way
 * out. A write goes to a temporary name in the same folder and takes the real name only after its
 * bytes have been flushed; a read stops at the caller's limit. Failures come back as false or
 * nothing, with the text of errno where a system call failed.
 */
#include "game/replay/durable_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace replay {

namespace {

std::string reason() {
  return std::strerror(errno);
}

// Closes the descriptor when it goes out of scope.
struct Fd {
  int fd = -1;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
};

}  // namespace

bool make_private_folder(const std::filesystem::path& folder, std::string* error) {
  std::error_code ec;
  if (std::filesystem::is_directory(folder, ec)) return true;
  if (!folder.parent_path().empty()) std::filesystem::create_directories(folder.parent_path(), ec);
  // EEXIST counts as success, as another process may have made the folder since the check above.
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
    if (error) *error = "cannot make " + folder.string() + ": " + reason();
    return false;
  }
  return true;
}

bool write_durably(const std::filesystem::path& path, std::string_view bytes, std::string* error) {
  static std::atomic<unsigned> serial{0};
  // The process id keeps writers in different processes apart and the counter those within one;
  // O_EXCL below refuses a name that is already taken.
  const std::filesystem::path temp =
      path.string() + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(serial++);
  auto fail = [&](const std::string& what) {
    // The text is built before the unlink, which may set errno itself.
    if (error) *error = what + " " + temp.string() + ": " + reason();
    ::unlink(temp.c_str());
    return false;
  };
  {
    Fd out{::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600)};
    if (out.fd < 0) {
      if (error) *error = "cannot create " + temp.string() + ": " + reason();
      return false;
    }
    std::size_t done = 0;
    // One call may take only part of the bytes, so the loop goes on from where it stopped; a call
    // broken off by a signal is repeated.
    while (done < bytes.size()) {
      ssize_t n = ::write(out.fd, bytes.data() + done, bytes.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return fail("cannot write");
      done += static_cast<std::size_t>(n);
    }
    if (::fsync(out.fd) != 0) return fail("cannot flush");
  }
  if (::rename(temp.c_str(), path.c_str()) != 0) return fail("cannot rename");
  // The rename itself lasts only once the folder is flushed too.
  std::filesystem::path folder = path.parent_path().empty() ? "." : path.parent_path();
  Fd dir{::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
  if (dir.fd >= 0) ::fsync(dir.fd);
  return true;
}

std::optional<std::string> read_file(const std::filesystem::path& path, std::size_t max_bytes,
                                     std::string* error) {
  auto fail = [&](const std::string& why) -> std::optional<std::string> {
    if (error) *error = why;
    return std::nullopt;
  };
  Fd in{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
  if (in.fd < 0) return fail(reason());
  struct stat st {};
  if (::fstat(in.fd, &st) != 0) return fail(reason());
  if (!S_ISREG(st.st_mode)) return fail("it is not a file");
  // This is an early check on the size at opening. The file may grow while it is read, so the loop
  // holds the limit again.
  if (static_cast<std::uint64_t>(st.st_size) > max_bytes) return fail("it is larger than a replay can be");
  std::string out;
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(in.fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return fail(reason());
    if (n == 0) break;
    if (out.size() + static_cast<std::size_t>(n) > max_bytes)
      return fail("it is larger than a replay can be");
    out.append(buf, static_cast<std::size_t>(n));
  }
  return out;
}

}  // namespace replay
