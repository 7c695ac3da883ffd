#pragma once
// The nitro bar: drains while a boost runs and refills afterwards, holds the boost control
// down and widens the chase camera during the boost.
#include "platform/anim/animator.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/ui/widgets.h"
#include "platform/vehicle/vehicle.h"

class nitro_bar_manager : public engine::Component {
  ENGINE_COMPONENT(nitro_bar_manager)
  engine::Ref<ui::Slider> slid;
  float speed = 0.2f;
  bool check = false;
  engine::Ref<ui::Button> nitro;
  engine::Ref<vehicle::TouchControl> refrenceofnitro;
  engine::Ref<anim::Animator> anim1, anim2, anim3, anim4;
  engine::Ref<vehicle::ChaseCamera> cam;

  void Setcheck(bool value) { check = value; }
  void on_frame() override;

 private:
  float temp_value = 1;
  float value1 = 0;
  void trigger(const char* name);
};
