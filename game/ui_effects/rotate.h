#pragma once
// Spins another object about its local z axis, `speed` degrees per second: one way while
// `check` is set, the other way while it is not.
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/scene_object.h"

class rotate : public engine::Component {
  ENGINE_COMPONENT(rotate)
  float speed = 0;
  bool check = false;
  engine::Ref<engine::SceneObject> obj;

  void on_frame() override;
};
