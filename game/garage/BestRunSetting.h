#pragma once
// The settings panel's switch for the best-run car: each click turns it on or off and stores
// the choice at once under "BestRunCar" (1 on, 0 off; absent means on).
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/scene_object.h"
#include "platform/ui/widgets.h"

class BestRunSetting : public engine::Component {
  ENGINE_COMPONENT(BestRunSetting)
  engine::Ref<ui::Label> txt;               // "BEST RUN: ON" or "BEST RUN: OFF"
  engine::Ref<engine::SceneObject> marker;  // shown while it is on

  void Toggle();
  bool IsOn() const;

  void on_start() override;

 private:
  void show();
};
