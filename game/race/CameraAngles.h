#pragma once
// A camera rig gliding towards one of its viewpoints; buttons choose the viewpoint.
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/scene_object.h"

class CameraAngles : public engine::Component {
  ENGINE_COMPONENT(CameraAngles)
  std::vector<engine::Ref<engine::SceneObject>> Points;
  float speed = 2;
  engine::Ref<engine::SceneObject> Target;

  void SetTarget(int i);
  void on_frame() override;
};
