#pragma once
// Shows the Shanghai level the garage chose, once when the race scene starts.
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/scene_object.h"

class Shangailevels : public engine::Component {
  ENGINE_COMPONENT(Shangailevels)
  std::vector<engine::Ref<engine::SceneObject>> shangailevels;
  void on_start() override;

 private:
  int shangaiint = 0;
};
