#pragma once
// Shows the Cape Town level the garage chose, once when the race scene starts.
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/scene_object.h"

class capetownlevels : public engine::Component {
  ENGINE_COMPONENT(capetownlevels)
  std::vector<engine::Ref<engine::SceneObject>> capelevels;
  void on_start() override;

 private:
  int capelevelint = 0;
};
