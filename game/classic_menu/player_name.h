#pragma once
// A label that shows the classic player's name.
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/ui/widgets.h"

class player_name : public engine::Component {
  ENGINE_COMPONENT(player_name)
  engine::Ref<ui::Label> txt;

  void on_start() override;
};
