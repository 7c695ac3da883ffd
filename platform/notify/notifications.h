#pragma once
// Local reminder notifications. The game asks for a reminder with a title, a text, a delay
// from now and a few names; every request is recorded (tests and the console read them), and
// a reminder falls due when the device clock passes its time. Where the window has turned on
// desktop delivery and a session bus is there, a reminder that falls due while the game runs
// is shown through the desktop's notification daemon; headless nothing is shown.
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {
class World;
}

namespace notify {

struct Notification {
  std::string title;
  std::string text;
  double delay_seconds = 0;  // from the moment of the request; zero or negative is due at once
  std::string small_icon;
  std::string large_icon;
  std::string custom_data;
  double due_at = 0;   // device clock seconds
  bool due = false;    // the device clock has passed due_at
  bool shown = false;  // handed to the desktop
};

class Notifications {
 public:
  explicit Notifications(engine::World& world);
  ~Notifications();
  Notifications(const Notifications&) = delete;
  Notifications& operator=(const Notifications&) = delete;

  // With `cancel_pending`, reminders not yet due are dropped.
  void initialize(bool cancel_pending);
  void send(std::string title, std::string text, double delay_seconds, std::string small_icon,
            std::string large_icon, std::string custom_data);

  // Every request since the world began, in order.
  const std::vector<Notification>& sent() const { return sent_; }
  // Requests not yet due (and not cancelled).
  std::vector<Notification> pending() const;
  int initializations() const { return initializations_; }

  // Turned on by the window front-end; off headless.
  void set_desktop_delivery(bool on) { desktop_ = on; }
  bool desktop_delivery() const { return desktop_; }

 private:
  void check_due();
  void show(const Notification& n);
  void run();

  engine::World& world_;
  std::vector<Notification> sent_;
  std::vector<std::size_t> scheduled_;  // positions in sent_ not yet due
  int initializations_ = 0;
  bool desktop_ = false;

  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Notification> to_show_;
  bool stop_ = false;
};

Notifications& notifications(engine::World& world);

}  // namespace notify
