#pragma once
// Follows one car's progress along the course: the next waypoint to reach, laps begun and
// waypoints reached in all.
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/vehicle/waypoints.h"

class PositionCalculator : public engine::Component {
  ENGINE_COMPONENT(PositionCalculator)
  engine::Ref<vehicle::WaypointsContainer> waypointsContainer;
  int currentWaypoint = 0;
  int lap = 0;
  int totalWaypointPassed = 0;
  int nextWaypointPassRadius = 40;

  void Point();
  void on_frame() override { Point(); }
};
