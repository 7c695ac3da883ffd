#pragma once
// Placed in every race scene: shortly after the scene starts it restores the handling set-up
// bought in the garage onto the player's car, together with the paint, rim and engine power
// bought for it, and it offers a wheel choice without prices.
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"

class SceneCustomization : public engine::Component {
  ENGINE_COMPONENT(SceneCustomization)
  int CarIndex = 0;
  std::vector<engine::Color> PaintColors;  // the garage's paint colours, by paint index
  std::vector<float> EngineDefaultPowers;

  void ChangeWheelsBySlider(int i);
  void on_created() override;

 private:
  engine::Routine restore();
};
