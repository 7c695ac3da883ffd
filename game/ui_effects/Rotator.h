#pragma once
// Spins its own object every frame: `direction` × `speed` degrees per second about its local
// x, y and z axes.
#include "platform/engine/component.h"
#include "platform/engine/math.h"

class Rotator : public engine::Component {
  ENGINE_COMPONENT(Rotator)
  float speed = 1;
  engine::Vec3 direction{1, 0, 0};

  void on_frame() override;
};
