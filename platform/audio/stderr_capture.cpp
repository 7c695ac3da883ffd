#include "platform/audio/stderr_capture.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>

namespace audio {

namespace {

// Puts standard error back and closes the file it was sent to, however `work` ended.
class Redirect {
 public:
  Redirect() {
    std::fflush(stderr);
    // In memory, so a full disk does not stop it and nothing is left behind.
    sink_ = ::memfd_create("stderr", MFD_CLOEXEC);
    if (sink_ < 0) return;
    saved_ = ::dup(STDERR_FILENO);
    if (saved_ < 0 || ::dup2(sink_, STDERR_FILENO) < 0) restore();
  }
  ~Redirect() { restore(); }
  Redirect(const Redirect&) = delete;
  Redirect& operator=(const Redirect&) = delete;

  bool active() const { return saved_ >= 0; }

  // What was written, with standard error put back first.
  std::string take() {
    std::fflush(stderr);
    const int sink = sink_;
    sink_ = -1;
    restore();
    std::string text;
    if (sink >= 0 && ::lseek(sink, 0, SEEK_SET) == 0) {
      char buf[4096];
      for (ssize_t n; (n = ::read(sink, buf, sizeof buf)) > 0;) text.append(buf, static_cast<std::size_t>(n));
    }
    if (sink >= 0) ::close(sink);
    return text;
  }

 private:
  void restore() {
    if (saved_ >= 0) {
      std::fflush(stderr);
      ::dup2(saved_, STDERR_FILENO);
      ::close(saved_);
      saved_ = -1;
    }
    if (sink_ >= 0) {
      ::close(sink_);
      sink_ = -1;
    }
  }

  int sink_ = -1;
  int saved_ = -1;
};

}  // namespace

std::string capture_stderr(const std::function<void()>& work) {
  Redirect redirect;
  work();
  return redirect.active() ? redirect.take() : std::string();
}

}  // namespace audio
