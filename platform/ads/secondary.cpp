/*
 * Keeps two video placements loaded through the sandbox and turns its answers into listener
 * events. Initialize starts a load for both; an answer either makes a placement ready or schedules
 * another load, and closing a shown video starts the next load, so the cycle sustains itself. Each
 * placement carries its state and an attempt number, which ties an answer to the load that asked
 * for it. Waiting and answering go through the sandbox's frame loop, so listeners are not called
 * from inside Initialize or Show.
 */
#include "platform/ads/secondary.h"

#include "platform/ads/sandbox.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"

namespace ads {

void SecondaryNetwork::Initialize(const std::string& gameId) {
  if (initialized_) return;
  initialized_ = true;
  game_id_ = gameId;
  engine::log_debug("secondary network set up for game " + gameId, "ads");
  for (const char* p : {kDefaultPlacement, kRewardedPlacement}) {
    // With delay 0 the load still waits for the next frame, so listeners attached just after
    // Initialize returns miss nothing.
    placements_[p] = Placement{};
    load(p, 0);
  }
}

// Raises the attempt number, and the callbacks carry their own copy of it. If attempt 3 starts
// while the answer to attempt 2 is pending, that answer finds 2 != 3 and is dropped.
void SecondaryNetwork::load(const std::string& placement, double delay) {
  auto& sb = sandbox(world_);
  unsigned attempt = ++placements_[placement].attempt;
  placements_[placement].state = State::loading;
  // The network is a world service: it lives as long as the sandbox that calls back.
  sb.after(delay, [this, placement, attempt] {
    sandbox(world_).load(Network::secondary, "placement " + placement,
                         [this, placement, attempt](const LoadAnswer& a) {
                           auto it = placements_.find(placement);
                           if (it == placements_.end() || it->second.attempt != attempt) return;
                           if (a.filled) {
                             // Set before the event fires, so a listener may call Show from inside
                             // onReady.
                             it->second.state = State::ready;
                             onReady.fire(placement);
                           } else {
                             onError.fire(placement, a.error);
                             load(placement, sandbox(world_).settings(Network::secondary).retry_delay);
                           }
                         });
  });
}

// Going offline or switching fill off hides a loaded placement without changing its state: it is
// ready again as soon as both return, with no new load.
bool SecondaryNetwork::IsReady(std::string_view placementId) const {
  auto it = placements_.find(placementId);
  if (it == placements_.end() || it->second.state != State::ready) return false;
  return world_.device().network_reachable && sandbox(world_).settings(Network::secondary).fill;
}

void SecondaryNetwork::Show(std::string_view placementId) {
  // An owned copy, because the callbacks below run after the caller's view may have gone.
  std::string placement(placementId);
  if (!IsReady(placement)) {
    engine::log_debug("secondary placement " + placement + " not shown: it is not ready", "ads");
    sandbox(world_).post([this, placement] { onFinish.fire(placement, ShowResult::Failed); });
    return;
  }
  ShowRequest r;
  r.network = Network::secondary;
  r.format = placement == kRewardedPlacement ? "rewarded video" : "video";
  r.id = placement;
  // No earned callback is set: listeners tell a full viewing from a skipped one by the ShowResult.
  r.rewarded = placement == kRewardedPlacement;
  r.opened = [this, placement] { onStart.fire(placement); };
  r.closed = [this, placement](bool ran_to_end) {
    // The state is still showing while listeners run, so a Show of this placement from inside
    // onFinish reports Failed; the reload comes after.
    onFinish.fire(placement, ran_to_end ? ShowResult::Finished : ShowResult::Skipped);
    load(placement, 0);
  };
  // A request the sandbox refuses leaves the placement ready.
  if (sandbox(world_).show(std::move(r))) placements_[placement].state = State::showing;
}

SecondaryNetwork& secondary(engine::World& world) {
  return world.service<SecondaryNetwork>();
}

}  // namespace ads
