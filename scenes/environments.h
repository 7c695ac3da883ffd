#pragma once
// The scenery that says where a course is: the streets or fields beside it, the landmarks far
// off and the skyline or hills on the horizon. All of it is only seen, never collided with.
#include <vector>

#include "platform/engine/world.h"
#include "scenes/geometry.h"
#include "scenes/prop_stretches.h"
#include "scenes/tracks.h"

namespace scenes {

// Lots beside the course start `clearance` metres from its centre line, none in a clearing;
// `seed` picks them.
void place_london(engine::World& w, engine::SceneObject& scenery, const std::vector<Frame>& line,
                  float clearance, unsigned seed, const std::vector<Clearing>& clearings);
void place_shanghai(engine::World& w, engine::SceneObject& scenery, const std::vector<Frame>& line,
                    float clearance, unsigned seed, const std::vector<Clearing>& clearings);
void place_capetown(engine::World& w, engine::SceneObject& scenery, const std::vector<Frame>& line,
                    float clearance, unsigned seed, const std::vector<Clearing>& clearings);
// Farmland with trees and farmhouses; `hills` for the steeper country with more woods.
void place_country(engine::World& w, engine::SceneObject& scenery, const std::vector<Frame>& line,
                   float clearance, unsigned seed, bool hills, const std::vector<Clearing>& clearings);

// The far silhouettes round the whole course, so that the horizon is never a flat line.
void place_skyline(engine::World& w, engine::SceneObject& scenery, Look look, unsigned seed);

}  // namespace scenes
