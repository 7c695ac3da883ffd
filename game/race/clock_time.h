#pragma once
// A minutes-and-seconds countdown that fires its event once when it reaches 00:00.
#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/ref.h"
#include "platform/ui/widgets.h"

class clock_time : public engine::Component {
  ENGINE_COMPONENT(clock_time)
  engine::Event Oncountfinish;
  float sec = 0;
  float min = 0;
  engine::Ref<ui::Label> time_txt;

  void SetCheck(bool value) { check = value; }
  void on_frame() override;

 private:
  bool check = false;
};
