#pragma once
// Timed steps as C++20 coroutines. A routine is owned by the component that started it, is
// resumed on the frame loop (in the timed-steps phase) and ends when that component is
// destroyed. Inside one, `co_await` a wait:
//
//   co_await engine::seconds(1);            game time, stands still at time scale 0
//   co_await engine::unscaled_seconds(1);   real frame time
//   co_await engine::next_frame();
//   auto loaded = [&] { return request->done(); };
//   co_await engine::until(loaded);         a condition that lives in the routine's frame
//
// Awaitables hold nothing that needs destroying: the compiler this project builds with can
// destroy temporaries of a co_await expression twice, so a condition is referred to, never
// carried, and rvalue conditions are refused at compile time.
#include <coroutine>
#include <cstdint>
#include <string>
#include <type_traits>

namespace engine {

struct Time;

struct Wait {
  enum class Kind { none, frame, game_seconds, unscaled_seconds, until };
  Kind kind = Kind::none;
  double seconds = 0;
  double started_at = 0;  // the clock the wait runs on, when it began
  std::uint64_t started_frame = 0;
  const void* condition = nullptr;                // the callable, owned by the routine's frame
  bool (*test)(const void* condition) = nullptr;  // calls it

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
template <class F>
WaitAwaiter until(const F& condition) {
  static_assert(std::is_invocable_r_v<bool, const F&>, "until() takes a callable returning bool");
  WaitAwaiter a = wait_of(Wait::Kind::until);
  a.wait.condition = &condition;
  a.wait.test = [](const void* c) { return (*static_cast<const F*>(c))(); };
  return a;
}
// A temporary condition would be gone before the wait is checked: name it first.
template <class F>
WaitAwaiter until(const F&& condition) = delete;

}  // namespace engine
