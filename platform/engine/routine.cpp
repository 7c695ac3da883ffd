/*
 * Carries a coroutine from one wait to the next. A co_await stores its Wait in the promise,
 * stamped with the current frame and clock, and resume_if_ready later tests it against the same
 * Time. begin has to come first, since it supplies the Time pointer without which no wait resumes.
 */
#include "platform/engine/routine.h"

#include <exception>
#include <string>

#include "platform/engine/log.h"
#include "platform/engine/time.h"

namespace engine {

bool Wait::ready(const Time& t) const {
  switch (kind) {
    case Kind::none:
      return true;
    case Kind::frame:
      // Strictly later, so a wait begun in frame 7 ends in frame 8 at the earliest.
      return t.frame > started_frame;
    case Kind::game_seconds:
      return Time::elapsed(started_at, t.time, seconds);
    case Kind::unscaled_seconds:
      return Time::elapsed(started_at, t.unscaled_time, seconds);
    case Kind::until:
      return !test || test(condition);
  }
  return true;
}

void Routine::promise_type::unhandled_exception() {
  failed = true;
  try {
    throw;
  } catch (const std::exception& e) {
    log_error(std::string("stopped by an error: ") + e.what(), "routine");
  } catch (...) {
    log_error("stopped by an unknown error", "routine");
  }
}

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    destroy();
    handle_ = other.handle_;
    other.handle_ = {};
  }
  return *this;
}

void Routine::destroy() {
  if (handle_) handle_.destroy();
  handle_ = {};
}

void Routine::begin(const Time& time) {
  if (!handle_) return;
  handle_.promise().time = &time;
  handle_.resume();
}

void Routine::resume_if_ready() {
  if (done()) return;
  auto& p = handle_.promise();
  if (!p.time || !p.wait.ready(*p.time)) return;
  // Cleared before resuming: the body may store its next wait during resume, and clearing
  // afterwards would wipe it.
  p.wait = Wait{};
  handle_.resume();
}

void WaitAwaiter::await_suspend(Routine::Handle h) {
  auto& p = h.promise();
  p.wait = wait;
  if (p.time) {
    p.wait.started_frame = p.time->frame;
    p.wait.started_at = p.wait.kind == Wait::Kind::unscaled_seconds ? p.time->unscaled_time : p.time->time;
  }
}

}  // namespace engine
