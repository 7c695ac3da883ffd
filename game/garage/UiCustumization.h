#pragma once
// Connects the garage's tuning sliders and rim buttons to the vehicle package's handling
// operations on its active player vehicle (the car on show), and stores or restores the
// handling set-up when the garage asks.
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/ui/widgets.h"

class UiCustumization : public engine::Component {
  ENGINE_COMPONENT(UiCustumization)
  static inline engine::Ref<UiCustumization> instance;

  void SetFrontCambersBySlider(ui::Slider* slider);
  void SetRearCambersBySlider(ui::Slider* slider);
  void SetFrontSuspensionDistancesBySlider(ui::Slider* slider);
  void SetRearSuspensionDistancesBySlider(ui::Slider* slider);
  void SaveStats();
  void LoadStats();
  void ChangeWheelsBySlider(int i);
  void on_start() override;
};
