#pragma once
// Points the player's cars at the waypoints of the level that is shown. The player's cars are
// shared by every level of a race scene while each level has its own course, so the reference
// is set when a level comes on screen rather than found by name on the first frame.
#include <vector>

#include "game/race/PositionCalculator.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/vehicle/waypoints.h"

class CourseWaypoints : public engine::Component {
  ENGINE_COMPONENT(CourseWaypoints)
  engine::Ref<vehicle::WaypointsContainer> container;
  std::vector<engine::Ref<PositionCalculator>> calculators;

  void on_enabled() override;
};
