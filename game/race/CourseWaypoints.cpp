/*
 * Hands its waypoint container to each listed calculator when enabled; without a container, their
 * references stay unchanged.
 */
#include "game/race/CourseWaypoints.h"

#include "platform/engine/reflect.h"

void CourseWaypoints::on_enabled() {
  if (!container) return;
  for (auto& c : calculators)
    if (c) c->waypointsContainer = container;
}

ENGINE_REFLECT(CourseWaypoints) {
  t.field("container", &CourseWaypoints::container).field("calculators", &CourseWaypoints::calculators);
}
