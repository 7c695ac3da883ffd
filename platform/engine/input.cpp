/*
 * Turns events queued between frames into one frame's key, text and pointer state, holding a tap's
 * release back until the following begin_frame.
 */
#include "platform/engine/input.h"

namespace engine {

void Input::queue_key_tap(std::string key) {
  queued_down_.push_back(key);
  taps_pending_up_.push_back(std::move(key));
}

void Input::begin_frame() {
  pressed_.clear();
  released_.clear();
  pointer_events_.clear();
  typed_ = std::move(queued_typed_);
  queued_typed_.clear();
  // Taps from an earlier frame go up now.
  for (auto& k : queued_up_) {
    // An up for a key that is not held does not count as a release.
    if (held_.erase(k)) released_.insert(k);
  }
  queued_up_.clear();
  // Releases came first, so a key tapped in two successive frames reads as released and pressed
  // again in the second.
  for (auto& k : queued_down_) {
    if (held_.insert(k).second) pressed_.insert(k);
  }
  queued_down_.clear();
  queued_up_ = std::move(taps_pending_up_);
  taps_pending_up_.clear();
  for (const auto& e : queued_pointer_) {
    pointer_position_ = e.position;
    if (e.kind == PointerEvent::Kind::down) pointer_held_ = true;
    if (e.kind == PointerEvent::Kind::up) pointer_held_ = false;
    pointer_events_.push_back(e);
  }
  queued_pointer_.clear();
}

}  // namespace engine
