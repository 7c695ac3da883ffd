#pragma once
// Names the car on show: the label follows the garage's car index.
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/ui/widgets.h"

class ShowroomCarName : public engine::Component {
  ENGINE_COMPONENT(ShowroomCarName)
  engine::Ref<ui::Label> label;
  std::vector<std::string> names;  // by car index
  void on_frame() override;
};
