#pragma once
// The sandbox behind both ad networks. It stands in for the advertising back ends: loads are
// answered after a latency with a fill or a failure drawn from seeded dice, a shown advert is
// a full-screen overlay of interface controls (a countdown and a close button) that the window
// draws and the pointer clicks, and every answer and event reaches the game on the frame loop,
// at the start of a frame, never from inside the call that caused it.
//
// One sandbox per world (a world service); the console's `ads fill` and `ad watch|close`
// reach it through sandbox(world).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ads/dice.h"

namespace engine {
class World;
}

namespace ads {

enum class Network { primary, secondary };
const char* network_name(Network n);

// How one network answers. With `fill` off every load fails with no fill and no placement
// reports ready; with it on, each load draws a failure, then a fill, from the network's dice.
struct NetworkSettings {
  bool fill = true;
  double fill_rate = 1.0;     // chance that a load finds an advert, 0 to 1
  double failure_rate = 0.0;  // chance that a load fails with a network error, 0 to 1
  double load_latency = 0.5;  // real seconds from a load to its answer
  double latency_jitter = 0;  // up to this much more, drawn from the dice
  double retry_delay = 1.0;   // before a secondary placement that found nothing tries again
};

// How long a shown advert runs before its end (and, for a rewarded one, its reward).
struct ShowSettings {
  double interstitial_seconds = 5;
  double rewarded_seconds = 15;
};

struct LoadAnswer {
  bool filled = false;
  std::string error;  // empty when filled
};

// A full-screen advert asked to show. The callbacks run on the frame loop; whatever they
// capture (the advert object, its owner's handlers) is kept until the advert has closed.
struct ShowRequest {
  Network network = Network::primary;
  std::string format;  // "interstitial", "rewarded", "rewarded interstitial", "video", ...
  std::string id;      // ad unit or placement
  bool rewarded = false;
  std::function<void()> opened;
  std::function<void()> earned;
  std::function<void(bool ran_to_end)> closed;
};

// The advert on the screen now.
struct Showing {
  Network network = Network::primary;
  std::string format;
  std::string id;
  bool rewarded = false;
  double seconds_left = 0;
  bool earned = false;
};

// What `watch_to_end` or `close` did, for the console to report.
struct ShowOutcome {
  bool was_showing = false;
  std::string advert;  // "primary rewarded (unit ...)"
  bool rewarded = false;
  bool earned = false;
  bool ran_to_end = false;
};

class Overlay;

class Sandbox {
 public:
  explicit Sandbox(engine::World& world);
  ~Sandbox();
  Sandbox(const Sandbox&) = delete;
  Sandbox& operator=(const Sandbox&) = delete;

  NetworkSettings& settings(Network n);
  ShowSettings& show_settings() { return show_settings_; }
  void set_fill(Network n, bool on);
  void seed(Network n, std::uint64_t seed);

  // Asks the network for an advert: `answer` runs on the frame loop once the latency has
  // passed. An offline device answers with a network error.
  void load(Network n, const std::string& what, std::function<void(const LoadAnswer&)> answer);
  // Runs `call` on the frame loop once `seconds` of real time have passed (0: next frame).
  void after(double seconds, std::function<void()> call);
  // Runs `event` on the frame loop at the start of the next frame.
  void post(std::function<void()> event);

  // Puts a full-screen advert up; false (with a log line) while another one is showing.
  bool show(ShowRequest request);
  const Showing* showing() const { return current_ ? &current_->state : nullptr; }
  // The shown advert runs to its end, pays its reward if it has one, and closes.
  ShowOutcome watch_to_end();
  // The shown advert is closed now: before its end a rewarded one pays nothing.
  ShowOutcome close();

 private:
  struct Timer {
    double due;  // unscaled world time
    std::uint64_t order;
    std::function<void()> call;
  };
  struct Current {
    Showing state;
    ShowRequest request;
    std::unique_ptr<Overlay> overlay;
  };

  void frame();
  void earn();
  ShowOutcome finish(bool to_end);
  double now() const;

  engine::World& world_;
  NetworkSettings settings_[2];
  Dice dice_[2];
  ShowSettings show_settings_;
  std::vector<Timer> timers_;
  std::uint64_t next_order_ = 0;
  std::vector<std::function<void()>> events_;
  std::unique_ptr<Current> current_;
};

// The world's sandbox, created (and hooked into the frame loop) on first use.
Sandbox& sandbox(engine::World& world);

}  // namespace ads
