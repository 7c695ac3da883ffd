#pragma once
// The showroom's turntable: turns the cars on show slowly about the vertical axis.
#include "platform/engine/component.h"

class ShowroomTurntable : public engine::Component {
  ENGINE_COMPONENT(ShowroomTurntable)
  float degreesPerSecond = 12;
  float angle = 0;
  void on_frame() override;
};
