#pragma once
// Shows the London level the garage chose, once when the race scene starts.
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/scene_object.h"

class londonlevels : public engine::Component {
  ENGINE_COMPONENT(londonlevels)
  std::vector<engine::Ref<engine::SceneObject>> londonlevel;
  void on_start() override;

 private:
  int londonint = 0;
};
