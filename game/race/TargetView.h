#pragma once
// The garage camera rig: glides towards one of its viewpoints, chosen by index.
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/scene_object.h"

class TargetView : public engine::Component {
  ENGINE_COMPONENT(TargetView)
  static inline engine::Ref<TargetView> instance;
  engine::Ref<engine::SceneObject> Target;
  std::vector<engine::Ref<engine::SceneObject>> Points;
  float Speed = 2;

  void SetPointTarget(int i);
  void on_start() override;
  void on_frame() override;
};

// The glide both camera rigs share: a frame-rate dependent approach of position and rotation.
void glide_towards(engine::SceneObject& camera, const engine::SceneObject& target, float factor);
