#pragma once
// Timed steps as C++20 coroutines. A routine is owned by the component that started it, is
// resumed on the frame loop (in the timed-steps phase) and ends when that component is
// destroyed. Inside one, `co_await` a wait:
//
//   co_await engine::seconds(1);            game time, stands still at time scale 0
//   co_await engine::unscaled_seconds(1);   real frame time
//   co_await engine::next_frame();
//   co_await engine::until([&] { return request->done(); });
#include <coroutine>
#include <cstdint>
#include <functional>
#include <string>

namespace engine {

struct Time;

struct Wait {
  enum class Kind { none, frame, game_seconds, unscaled_seconds, until };
  Kind kind = Kind::none;
  double seconds = 0;
  double started_at = 0;  // the clock the wait runs on, when it began
  std::uint64_t started_frame = 0;
  std::function<bool()> condition;

  bool ready(const Time& time) const;
};

class Routine {
 public:
  struct promise_type {
    Wait wait;
    const Time* time = nullptr;  // set when the owning component adopts the routine
    bool failed = false;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { destroy(); }

  bool done() const { return !handle_ || handle_.done(); }
  // Runs the routine up to its next wait, if that wait is over (or it has not begun yet).
  void resume_if_ready();
  void begin(const Time& time);
  void destroy();

 private:
  Handle handle_;
};

// Awaitables. Each records what it waits for in the promise; the scheduler checks it.
struct WaitAwaiter {
  Wait wait;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}
};

inline WaitAwaiter wait_of(Wait::Kind kind, double s = 0) {
  Wait w;
  w.kind = kind;
  w.seconds = s;
  return {std::move(w)};
}
inline WaitAwaiter next_frame() {
  return wait_of(Wait::Kind::frame);
}
inline WaitAwaiter seconds(double s) {
  return wait_of(Wait::Kind::game_seconds, s);
}
inline WaitAwaiter unscaled_seconds(double s) {
  return wait_of(Wait::Kind::unscaled_seconds, s);
}
inline WaitAwaiter until(std::function<bool()> condition) {
  WaitAwaiter a = wait_of(Wait::Kind::until);
  a.wait.condition = std::move(condition);
  return a;
}

}  // namespace engine
