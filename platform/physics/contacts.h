#pragma once
// What a body touches, read from the simulation's contacts without changing them: for effects
// (sparks where a car scrapes a wall) and sounds.
#include <optional>

#include "platform/engine/math.h"

namespace physics {

class RigidBody;
class Simulation;

struct Touch {
  engine::Vec3 point{0};     // where, in the world
  engine::Vec3 normal{0};    // out of the fixed thing, towards the body
  float impulse = 0;         // newton seconds the contact pushed with in the last fixed step
  engine::Vec3 velocity{0};  // the body's own velocity at the point, m/s
};

// The contact with anything fixed (walls, the ground, props) that pushed the body hardest in
// the last fixed step; nothing when the body touched nothing fixed or is not in the simulation.
std::optional<Touch> hardest_fixed_touch(Simulation& sim, RigidBody& body);

}  // namespace physics
