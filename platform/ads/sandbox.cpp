/*
 * Plays two ad networks inside a world, with loads as timers and one full-screen advert at a time
 * as a countdown under an overlay. The frame hook drives it in a fixed order: due timers, then the
 * countdown, then queued events. Load answers run straight from their timers, while opened, earned
 * and closed callbacks are queued, so they never run inside show() or finish(). A countdown at
 * zero earns a reward but leaves the advert up until it is closed.
 */
#include "platform/ads/sandbox.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/ads/overlay.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"

namespace ads {

namespace {

// Settings come from tests and the console: a value that is not a number counts as 0.
double sane(double x, double lo, double hi) {
  // Written as a negation because NaN fails every comparison: it takes this branch and becomes lo,
  // where a plain x < lo would let it through.
  if (!(x >= lo)) return lo;
  return x > hi ? hi : x;
}

constexpr double kLongest = 3600;  // no sandbox wait is longer than an hour

int index_of(Network n) {
  return n == Network::primary ? 0 : 1;
}

std::string describe(Network n, const std::string& format, const std::string& id) {
  return std::string(network_name(n)) + " " + format + " (" + id + ")";
}

}  // namespace

const char* network_name(Network n) {
  return n == Network::primary ? "primary" : "secondary";
}

Sandbox::Sandbox(engine::World& world) : world_(world) {
  // The first network keeps the default seed 1, so the two draw different sequences.
  dice_[1].reseed(2);
  world.add_hook(engine::Hook::ads, [this](engine::World&) { frame(); });
}

Sandbox::~Sandbox() = default;

NetworkSettings& Sandbox::settings(Network n) {
  return settings_[index_of(n)];
}

void Sandbox::set_fill(Network n, bool on) {
  settings(n).fill = on;
  engine::log_debug(std::string(network_name(n)) + " network fill " + (on ? "on" : "off"), "ads");
}

void Sandbox::seed(Network n, std::uint64_t seed) {
  dice_[index_of(n)].reseed(seed);
}

double Sandbox::now() const {
  return world_.time().unscaled_time;
}

void Sandbox::after(double seconds, std::function<void()> call) {
  // The running order number settles ties between timers due at the same moment, first started
  // first.
  timers_.push_back({now() + sane(seconds, 0, kLongest), next_order_++, std::move(call)});
}

void Sandbox::post(std::function<void()> event) {
  events_.push_back(std::move(event));
}

void Sandbox::load(Network n, const std::string& what, std::function<void(const LoadAnswer&)> answer) {
  const NetworkSettings& s = settings(n);
  Dice& dice = dice_[index_of(n)];
  // Latency 1 with jitter 0.5 and a roll of 0.4 waits 1.2 seconds. The roll is drawn even when
  // jitter is 0, so changing jitter does not shift the later draws.
  double latency = sane(s.load_latency, 0, kLongest) + sane(s.latency_jitter, 0, kLongest) * dice.roll();
  after(latency, [this, n, what, answer = std::move(answer)] {
    // Decided when the answer is due, so a fill switched off meanwhile is honoured.
    const NetworkSettings& now_s = settings(n);
    Dice& d = dice_[index_of(n)];
    LoadAnswer a;
    // The first two tests use no roll. Rolls stay below 1, so a failure rate of 1 fails every load
    // that gets that far, and a fill rate of 0 never fills.
    if (!world_.device().network_reachable)
      a.error = "network error: no connection";
    else if (!now_s.fill)
      a.error = "no fill";
    else if (d.roll() < sane(now_s.failure_rate, 0, 1))
      a.error = "network error";
    else if (d.roll() < sane(now_s.fill_rate, 0, 1))
      a.filled = true;
    else
      a.error = "no fill";
    engine::log_debug(std::string(network_name(n)) + " " + what + (a.filled ? " loaded" : ": " + a.error),
                      "ads");
    answer(a);
  });
}

bool Sandbox::show(ShowRequest request) {
  std::string advert = describe(request.network, request.format, request.id);
  // The slot is shared by both networks.
  if (current_) {
    engine::log_debug(advert + " not shown: another advert is showing", "ads");
    return false;
  }
  auto c = std::make_unique<Current>();
  c->state.network = request.network;
  c->state.format = request.format;
  c->state.id = request.id;
  c->state.rewarded = request.rewarded;
  c->state.seconds_left = sane(
      request.rewarded ? show_settings_.rewarded_seconds : show_settings_.interstitial_seconds, 0, kLongest);
  std::string title =
      std::string("Sandbox advert: ") + network_name(request.network) + " network, " + request.format;
  c->overlay = std::make_unique<Overlay>(world_, title, [this] { close(); });
  c->overlay->update(c->state.seconds_left, c->state.rewarded, false);
  // Has to come before the request is moved into the slot on the next step, which leaves its
  // callbacks unusable here.
  if (request.opened) post(request.opened);
  c->request = std::move(request);
  current_ = std::move(c);
  engine::log_debug(advert + " shown", "ads");
  return true;
}

void Sandbox::earn() {
  current_->state.earned = true;
  engine::log_debug(
      describe(current_->state.network, current_->state.format, current_->state.id) + " reward earned",
      "ads");
  if (current_->request.earned) post(current_->request.earned);
}

ShowOutcome Sandbox::finish(bool to_end) {
  ShowOutcome out;
  if (!current_) return out;
  // Earning needs current_, so it comes before the slot is emptied; it also puts the earned event
  // in the queue ahead of the closed one.
  if (to_end && current_->state.rewarded && !current_->state.earned) earn();
  // Pressing close once the countdown has reached zero counts as running to the end.
  bool ran_to_end = to_end || current_->state.seconds_left <= engine::Time::kEpsilon;
  // Emptying the slot now means a closed handler, which runs later from the queue, can already
  // show the next advert.
  std::unique_ptr<Current> done = std::move(current_);
  out.was_showing = true;
  out.advert = describe(done->state.network, done->state.format, done->state.id);
  out.rewarded = done->state.rewarded;
  out.earned = done->state.earned;
  out.ran_to_end = ran_to_end;
  engine::log_debug(out.advert + " closed" +
                        (ran_to_end     ? ""
                         : out.rewarded ? " early: no reward"
                                        : " early"),
                    "ads");
  if (done->request.closed)
    post([closed = std::move(done->request.closed), ran_to_end] { closed(ran_to_end); });
  // The overlay's objects go at the end of the frame; the advert's callbacks, now held by the
  // posted events, live until those have run.
  return out;
}

ShowOutcome Sandbox::watch_to_end() {
  return finish(true);
}

ShowOutcome Sandbox::close() {
  return finish(false);
}

void Sandbox::frame() {
  // Timers due now, in the order they fall due; ones started by these calls wait a frame.
  double t = now() + engine::Time::kEpsilon;
  // Waiting timers move to the front and due ones to the back. The due ones are taken out before
  // any runs, since a call may add to timers_ and invalidate iterators into it.
  auto split =
      std::stable_partition(timers_.begin(), timers_.end(), [t](const Timer& x) { return x.due > t; });
  std::vector<Timer> due(std::make_move_iterator(split), std::make_move_iterator(timers_.end()));
  timers_.erase(split, timers_.end());
  std::sort(due.begin(), due.end(), [](const Timer& a, const Timer& b) {
    return a.due != b.due ? a.due < b.due : a.order < b.order;
  });
  for (auto& d : due) d.call();

  if (current_) {
    Showing& s = current_->state;
    s.seconds_left = std::max(0.0, s.seconds_left - world_.time().unscaled_delta);
    // The earned flag keeps the reward to one per show, though this test holds again in each frame
    // the finished advert stays up.
    if (s.seconds_left <= engine::Time::kEpsilon && s.rewarded && !s.earned) earn();
    current_->overlay->update(s.seconds_left, s.rewarded, s.earned);
  }

  // The queue is taken over first because an event may post another; that one waits for the next
  // frame.
  auto events = std::move(events_);
  events_.clear();
  for (auto& e : events) e();
}

Sandbox& sandbox(engine::World& world) {
  return world.service<Sandbox>();
}

}  // namespace ads
