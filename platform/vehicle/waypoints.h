#pragma once
// A course's waypoints: the ordered positions of the container's child objects, or a list
// given directly. Computer drivers and the standings follow them.
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace engine {
class World;
}

namespace vehicle {

class WaypointsContainer : public engine::Component {
  ENGINE_COMPONENT(WaypointsContainer)
  // Positions given directly; when empty the children's world positions are the waypoints,
  // in hierarchy order.
  std::vector<engine::Vec3> points;

  std::vector<engine::Vec3> waypoints() const;
  int count() const;
  engine::Vec3 at(int i) const;  // i taken modulo the count; (0,0,0) for an empty course
};

// The container on the scene object named "Waypoints Container", or null.
WaypointsContainer* find_waypoints_container(engine::World& world);

}  // namespace vehicle
