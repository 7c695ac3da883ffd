#include "platform/physics/stepper.h"

#include <cmath>

namespace physics {

StepPlan plan_steps(double carry, double delta, double step, int max_steps) {
  StepPlan p;
  if (!(delta > 0) || !std::isfinite(delta)) delta = 0;
  double total = carry + delta;
  // Frame times are sums of decimal fractions (1/60 is not exact in binary): without the
  // allowance two 1/120 steps would sometimes fit into a 1/60 frame and sometimes only one.
  double n = std::floor(total / step + 1e-6);
  if (n > max_steps) {
    p.steps = max_steps;
    p.dropped = total - max_steps * step;
    p.carry = 0;
    return p;
  }
  p.steps = static_cast<int>(n);
  p.carry = total - n * step;
  if (p.carry < 0) p.carry = 0;
  return p;
}

}  // namespace physics
