#pragma once
// The player's speed on the race screen, in whole km/h, from the car the game manager put
// into the race.
#include "game/race/GameManager.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/ui/widgets.h"

class Speedometer : public engine::Component {
  ENGINE_COMPONENT(Speedometer)
  engine::Ref<GameManager> obj;
  engine::Ref<ui::Label> txt;

  void on_frame() override;
};
