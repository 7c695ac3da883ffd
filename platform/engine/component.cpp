/*
 * Keeps a component's enabled state, its delayed calls and its routines. Starting a routine or
 * delaying a call stores it here and tells the world through wants_timed_steps; run_timed_steps
 * later runs the due calls first, then the routines. Code run from these lists may add to them,
 * clear them or mark the component for destruction, so work is moved out of its list before it
 * runs and destroy_pending_ is checked between steps.
 */
#include "platform/engine/component.h"

#include <algorithm>
#include <string>

#include "platform/engine/log.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/world.h"

namespace engine {

Component::~Component() = default;

World& Component::world() const {
  return object_->world();
}
const Time& Component::time() const {
  return object_->world().time();
}

void Component::set_enabled(bool on) {
  // Setting the same value again returns here, so the world hears of real changes only.
  if (enabled_ == on) return;
  enabled_ = on;
  object_->world().activation_changed(*object_);
}

bool Component::is_active_and_enabled() const {
  return enabled_ && !destroy_pending_ && object_ && !object_->destroy_pending_ &&
         object_->active_in_hierarchy();
}

void Component::start_routine(Routine routine) {
  if (destroy_pending_ || routine.done()) return;
  routines_.push_back(std::move(routine));
  object_->world().wants_timed_steps(*this);
  // Run up to the first wait now, as the caller expects; the vector may grow meanwhile.
  std::size_t at = routines_.size() - 1;
  Routine started = std::move(routines_[at]);
  started.begin(time());
  if (!started.done() && !destroy_pending_ && at < routines_.size()) routines_[at] = std::move(started);
}

void Component::stop_routines() {
  // The routine running now (if this is called from inside one) is held outside the list
  // while it runs, so only suspended frames are destroyed here.
  routines_.clear();
}

std::size_t Component::running_routines() const {
  return static_cast<std::size_t>(
      std::count_if(routines_.begin(), routines_.end(), [](const Routine& r) { return !r.done(); }));
}

void Component::invoke(std::string_view op, double delay) {
  // The name is looked up now, so an unknown operation is logged at once and not when the delay
  // ends.
  const OpInfo* info = type_info().find_op(op);
  if (!info) {
    log_error(type_info().name + " has no operation \"" + std::string(op) + "\"", "invoke");
    return;
  }
  invoke_later(
      delay,
      [this, info] {
        std::string error;
        info->call(this, {}, &error);
        if (!error.empty()) log_error(type_info().name + "." + info->name + ": " + error, "invoke");
      },
      std::string(op));
}

void Component::invoke_later(double delay, std::function<void()> call, std::string label) {
  if (destroy_pending_) return;
  delayed_.push_back({time().time + delay, std::move(label), std::move(call)});
  object_->world().wants_timed_steps(*this);
}

void Component::cancel_invokes() {
  delayed_.clear();
}

bool Component::is_invoking(std::string_view op) const {
  // An empty name asks about any pending call, including those queued without a label.
  if (op.empty()) return !delayed_.empty();
  return std::any_of(delayed_.begin(), delayed_.end(), [&](const DelayedCall& d) { return d.label == op; });
}

void Component::run_timed_steps(const Time& t) {
  if (!delayed_.empty()) {
    std::vector<DelayedCall> due;
    // Waiting calls stay in front and due ones go behind, both in the order they were added, so
    // due calls run in that order even when their due times differ. The epsilon lets a game time a
    // hair short of due_at count as due.
    auto it = std::stable_partition(delayed_.begin(), delayed_.end(),
                                    [&](const DelayedCall& d) { return t.time < d.due_at - Time::kEpsilon; });
    due.assign(std::make_move_iterator(it), std::make_move_iterator(delayed_.end()));
    delayed_.erase(it, delayed_.end());
    // A call queued from inside d.call() lands in delayed_, not in due, so even a zero delay waits
    // for the next run.
    for (auto& d : due) {
      if (destroy_pending_) return;
      d.call();
    }
  }
  // The size is read again each turn because a resumed routine may start others, which this same
  // pass then visits.
  for (std::size_t i = 0; i < routines_.size() && !destroy_pending_; ++i) {
    if (routines_[i].done()) continue;
    // Moved out while it runs so that a routine starting another cannot move it under us.
    Routine r = std::move(routines_[i]);
    r.resume_if_ready();
    // If the routine called stop_routines, its slot is gone or may hold a newly started one, and r
    // is dropped instead of overwriting it.
    if (i < routines_.size() && routines_[i].done()) routines_[i] = std::move(r);
  }
  routines_.erase(
      std::remove_if(routines_.begin(), routines_.end(), [](const Routine& r) { return r.done(); }),
      routines_.end());
}

void Component::end() {
  delayed_.clear();
  routines_.clear();
  end_life();
}

}  // namespace engine
