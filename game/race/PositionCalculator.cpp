#include "game/race/PositionCalculator.h"

#include <glm/gtc/quaternion.hpp>

#include "game/core/saved_state.h"
#include "platform/engine/log.h"
#include "platform/engine/reflect.h"
#include "platform/engine/world.h"

// One waypoint at most per frame, measured in the car's own frame with the height left out.
void PositionCalculator::Point() {
  if (!waypointsContainer) {
    engine::log_warning("Waypoints Container Couldn't Found!");
    waypointsContainer = vehicle::find_waypoints_container(world());
    return;
  }
  int n = waypointsContainer->count();
  if (n == 0) {
    engine::log_warning("Waypoints Container Doesn't Have Any Waypoints!");
    return;
  }
  // A course edited to fewer waypoints mid-race must not leave the index past its end.
  if (currentWaypoint < 0 || currentWaypoint >= n) currentWaypoint = 0;
  auto& car = object();
  engine::Vec3 target = waypointsContainer->at(currentWaypoint);
  target.y = car.position().y;
  engine::Vec3 local = glm::inverse(car.world_matrix()) * glm::vec4(target, 1);
  if (glm::length(local) < static_cast<float>(nextWaypointPassRadius)) {
    currentWaypoint = game::sat_add(currentWaypoint, 1);
    totalWaypointPassed = game::sat_add(totalWaypointPassed, 1);
    if (currentWaypoint >= n) {
      currentWaypoint = 0;
      lap = game::sat_add(lap, 1);
    }
  }
}

ENGINE_REFLECT(PositionCalculator) {
  t.field("waypointsContainer", &PositionCalculator::waypointsContainer)
      .field("currentWaypoint", &PositionCalculator::currentWaypoint)
      .field("lap", &PositionCalculator::lap)
      .field("totalWaypointPassed", &PositionCalculator::totalWaypointPassed)
      .field("nextWaypointPassRadius", &PositionCalculator::nextWaypointPassRadius)
      .op("Point", &PositionCalculator::Point);
}
