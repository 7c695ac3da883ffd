#pragma once
// The start-up scene's hand-over: one second after it starts, the next scene (`scene_name`)
// begins loading asynchronously.
#include <string>

#include "platform/engine/component.h"

class slpash : public engine::Component {
  ENGINE_COMPONENT(slpash)
  std::string scene_name;

  void on_start() override;

 private:
  void load();
};
