#pragma once
// Slides an element in when it is created: it jumps 1000 units off to the side it comes from
// and glides back to its place (plus `offset`) over `Time` seconds. Once per object lifetime.
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/routine.h"

class ButtonAnimate : public engine::Component {
  ENGINE_COMPONENT(ButtonAnimate)
  enum Direction { left = 0, right = 1, top = 2, bottom = 3 };

  engine::Vec3 CurrentTransform{0};
  engine::Vec3 offset{0};
  float Time = 0;
  Direction DirectionType = left;

  void on_created() override;

 private:
  engine::Routine slide(engine::Vec3 from, engine::Vec3 to, double seconds);
};
