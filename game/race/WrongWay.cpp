/*
 * Compares the car's position with that of the frame before to get its speed along the course, and
 * adds up the time it runs backwards. A missing car or course, a changed or relocated car and a
 * pause are dealt with first, as none of them gives a usable speed.
 */
#include "game/race/WrongWay.h"

#include <cmath>

#include "platform/engine/reflect.h"
#include "platform/engine/world.h"

namespace {

constexpr float kMoving = 1;      // m/s along the course below which the car is standing
constexpr float kMovedAway = 15;  // metres in one frame: the car was put there, not driven

// Drops the height, so climbing or falling adds nothing to distance or speed.
engine::Vec3 flat(engine::Vec3 v) {
  return {v.x, 0, v.z};
}

}  // namespace

void WrongWay::show(bool on) {
  showing = on;
  if (warning && warning->active_self() != on) warning->set_active(on);
}

void WrongWay::on_frame() {
  engine::SceneObject* c = obj ? obj->player.get() : nullptr;
  const float dt = static_cast<float>(time().delta);
  if (!c || !waypointsContainer || !line_.update(waypointsContainer->waypoints())) {
    if (showing || (warning && warning->active_self())) show(false);
    return;
  }
  const engine::Vec3 pos = c->position();
  // On the first frame car_ is still empty, so this branch also gives last_ its first value.
  if (c != car_.get() || glm::length(flat(pos - last_)) > kMovedAway) {
    car_ = c;
    last_ = pos;
    against = 0;
    show(false);
    return;
  }
  if (dt <= 0) return;  // paused
  const engine::Vec3 dir = line_.direction(line_.nearest(pos));
  const float along = glm::dot(flat(pos - last_), dir) / dt;
  last_ = pos;
  // Between -1 and 1 m/s no time is added, and a car facing against the course keeps what it has
  // gathered.
  if (along < -kMoving) {
    against += dt;
  } else if (along > kMoving || glm::dot(flat(c->forward()), dir) > 0) {
    // Driving along the course, or standing turned round.
    against = 0;
    if (showing) show(false);
  }
  if (against > delay && !showing) show(true);
}

ENGINE_REFLECT(WrongWay) {
  t.field("obj", &WrongWay::obj)
      .field("waypointsContainer", &WrongWay::waypointsContainer)
      .field("warning", &WrongWay::warning)
      .field("delay", &WrongWay::delay)
      .field("against", &WrongWay::against)
      .field("showing", &WrongWay::showing);
}
