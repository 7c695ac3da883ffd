/*
 * Keeps a log of reminder requests and, from a hook on the world, marks those whose time has come.
 * The schedule holds positions in the log rather than copies, so log entries must keep their order
 * and are not removed; cancelling empties only the schedule. Reminders for the desktop are copied
 * into a queue guarded by mutex_, and a worker thread, started with the first one, passes them on
 * over D-Bus.
 */
#include "platform/notify/notifications.h"

#include <systemd/sd-bus.h>

#include <algorithm>
#include <cstdlib>

#include "platform/engine/world.h"

namespace notify {

Notifications::Notifications(engine::World& world) : world_(world) {
  world.add_hook(engine::Hook::notifications, [this](engine::World&) { check_due(); });
}

Notifications::~Notifications() {
  if (thread_.joinable()) {
    {
      // Set under the mutex, so the worker cannot miss it between testing its condition and going
      // to sleep.
      std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
  }
}

void Notifications::initialize(bool cancel_pending) {
  ++initializations_;
  if (cancel_pending) scheduled_.clear();
}

void Notifications::send(std::string title, std::string text, double delay_seconds, std::string small_icon,
                         std::string large_icon, std::string custom_data) {
  Notification n;
  n.title = std::move(title);
  n.text = std::move(text);
  n.delay_seconds = delay_seconds;
  n.small_icon = std::move(small_icon);
  n.large_icon = std::move(large_icon);
  n.custom_data = std::move(custom_data);
  // With the clock at 100, a delay of 30 is due at 130; a delay of -5 gives 95 and falls due at
  // the next check.
  n.due_at = world_.clock().now() + delay_seconds;
  sent_.push_back(std::move(n));
  scheduled_.push_back(sent_.size() - 1);
}

std::vector<Notification> Notifications::pending() const {
  std::vector<Notification> out;
  for (auto i : scheduled_) out.push_back(sent_[i]);
  return out;
}

void Notifications::check_due() {
  if (scheduled_.empty()) return;
  double now = world_.clock().now();
  std::erase_if(scheduled_, [&](std::size_t i) {
    Notification& n = sent_[i];
    if (n.due_at > now) return false;
    n.due = true;
    if (desktop_) {
      n.shown = true;
      show(n);
    }
    return true;
  });
}

void Notifications::show(const Notification& n) {
  if (!std::getenv("DBUS_SESSION_BUS_ADDRESS")) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // A copy, because sent_ may move its elements while the worker is still busy with this one.
    to_show_.push_back(n);
  }
  if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
  wake_.notify_all();
}

// Talking to the bus may take a moment; it never happens on the frame loop.
void Notifications::run() {
  sd_bus* bus = nullptr;
  for (;;) {
    Notification n;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      wake_.wait(lock, [&] { return stop_ || !to_show_.empty(); });
      // Tested before the queue, so reminders still waiting at shutdown are dropped.
      if (stop_) break;
      n = std::move(to_show_.front());
      to_show_.pop_front();
    }
    if (!bus) {
      if (sd_bus_open_user(&bus) < 0) {
        bus = nullptr;
        // This reminder is given up; the next one tries to connect again.
        continue;
      }
      // In microseconds: a daemon that does not answer holds up the worker, and a destructor
      // waiting for it, for about two seconds.
      sd_bus_set_method_call_timeout(bus, 2'000'000);
    }
    sd_bus_error error = SD_BUS_ERROR_NULL;
    sd_bus_message* reply = nullptr;
    // The two zeros after the text are the element counts of an empty action list and an empty
    // hint table; -1 leaves the display time to the daemon.
    sd_bus_call_method(bus, "org.freedesktop.Notifications", "/org/freedesktop/Notifications",
                       "org.freedesktop.Notifications", "Notify", &error, &reply, "susssasa{sv}i",
                       "cityracer", 0u, "", n.title.c_str(), n.text.c_str(), 0, 0, -1);
    sd_bus_error_free(&error);
    sd_bus_message_unref(reply);
  }
  if (bus) sd_bus_flush_close_unref(bus);
}

Notifications& notifications(engine::World& world) {
  return world.service<Notifications>();
}

}  // namespace notify
