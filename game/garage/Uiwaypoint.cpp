/*
 * Places a marker according to the stored level and runs a timer that opens one level button.
 * on_start picks the waiting time through waypointIndex and moves the marker, so the map fields
 * must be filled before it runs; on_frame then counts game time against that entry. Waiting times,
 * lock animators and buttons share one index, while the marker's waypoint lies one lower.
 */
#include "game/garage/Uiwaypoint.h"

#include <string>

#include "game/core/saved_state.h"
#include "game/garage/CanvasManager.h"
#include "platform/anim/tween.h"
#include "platform/engine/reflect.h"
#include "platform/prefs/store.h"

void Uiwaypoint::set_map(std::vector<engine::Ref<engine::SceneObject>> points, engine::SceneObject* marker) {
  waypoints = std::move(points);
  Object = marker;
}

void Uiwaypoint::on_start() {
  int level = prefs::get_int("LevelLock", 0);
  if (level <= 4) {
    waypointIndex = level;
    // The animator's parameter is named by the bare level number, such as "3".
    if (Object)
      if (auto* a = Object->get_component<anim::Animator>()) a->SetBool(std::to_string(level), true);
    // A level from the store selects a waiting time every frame: say once if it has none.
    if (level < 0 || level >= static_cast<int>(DestinatedTimeLock.size()))
      game::stored_index("LevelLock", level, DestinatedTimeLock.size());
  }
  // Level 0 has no waypoint, so the marker stays where the scene put it.
  if (level == 0) return;
  // Waypoints count from level 1: level 3 takes waypoints[2].
  int k = game::stored_index("LevelLock", level - 1, waypoints.size());
  // Map positions are interface positions when the map is made of controls.
  if (Object && k >= 0 && waypoints[k])
    anim::set_local_position(*Object, anim::local_position(*waypoints[k]));
}

void Uiwaypoint::on_frame() {
  TimeLock += static_cast<float>(time().delta);
  if (waypointIndex < 0 || waypointIndex >= static_cast<int>(DestinatedTimeLock.size())) return;
  auto i = static_cast<std::size_t>(waypointIndex);
  // The negated comparison also returns when either value is NaN, which a plain "less or equal"
  // test would let through.
  if (!(TimeLock > DestinatedTimeLock[i])) return;
  // The timer starts over instead of stopping, so the steps below repeat after each further
  // waiting time; SoundPlay limits the sound to the first pass.
  TimeLock = 0;
  if (i < LockAnimator.size() && LockAnimator[i]) LockAnimator[i]->set_enabled(true);
  if (i < LevelBtns.size() && LevelBtns[i]) LevelBtns[i]->SetInteractable(true);
  if (!SoundPlay) {
    SoundPlay = true;
    garage::play("LevelUnlock");
  }
}

ENGINE_REFLECT(Uiwaypoint) {
  t.field("waypoints", &Uiwaypoint::waypoints)
      .field("Object", &Uiwaypoint::Object)
      .field("LockAnimator", &Uiwaypoint::LockAnimator)
      .field("TimeLock", &Uiwaypoint::TimeLock)
      .field("DestinatedTimeLock", &Uiwaypoint::DestinatedTimeLock)
      .field("LevelBtns", &Uiwaypoint::LevelBtns)
      .field("moveSpeed", &Uiwaypoint::moveSpeed)
      .field("waypointIndex", &Uiwaypoint::waypointIndex)
      .field("SoundPlay", &Uiwaypoint::SoundPlay);
}
