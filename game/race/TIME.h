#pragma once
// A whole-seconds countdown that ends with an empty label and fires its event once.
#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/ref.h"
#include "platform/ui/widgets.h"

class TIME : public engine::Component {
  ENGINE_COMPONENT(TIME)
  engine::Event Oncountfinish;
  float time = 0;
  engine::Ref<ui::Label> time_txt;

  void SetCheck(bool value) { check = value; }
  void on_frame() override;

 private:
  bool check = false;
};
