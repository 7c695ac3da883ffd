#pragma once
// A HUD label that says how the cars steer right now (the package-wide steering mode the menu
// chose), so a player who chose tilt knows why the mouse or the gamepad's tilt turns the car.
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/ui/widgets.h"

class SteeringModeText : public engine::Component {
  ENGINE_COMPONENT(SteeringModeText)
  engine::Ref<ui::Label> txt;

  void on_frame() override;
};
