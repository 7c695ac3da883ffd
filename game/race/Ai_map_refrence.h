#pragma once
// Keeps each minimap marker 50 units above its car.
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/scene_object.h"

class Ai_map_refrence : public engine::Component {
  ENGINE_COMPONENT(Ai_map_refrence)
  std::vector<engine::Ref<engine::SceneObject>> mesh;
  std::vector<engine::Ref<engine::SceneObject>> cars;

  void on_frame() override;
};
