#pragma once
// Counts the race's coin label up from `min` to `max` over two seconds of active frames.
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/ui/widgets.h"

class coin_collection : public engine::Component {
  ENGINE_COMPONENT(coin_collection)
  int min = 0;
  int max = 0;
  engine::Ref<ui::Label> txt;

  void on_frame() override;

 private:
  engine::Ref<ui::Slider> slid;
  float t = 0;
};
