#pragma once
// How many fixed steps a frame runs. The simulation advances in whole steps so that its result
// depends on the game time that passed, not on how that time was cut into frames.
namespace physics {

struct StepPlan {
  int steps = 0;
  double carry = 0;    // game time left over for the next frame, less than one step
  double dropped = 0;  // game time given up because the frame would have needed too many steps
};

StepPlan plan_steps(double carry, double delta, double step, int max_steps);

}  // namespace physics
