#pragma once
// Flips between two cameras with the keys "1" and "2"; the second hides an interface canvas.
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/scene_object.h"
#include "platform/render/camera.h"

class SwitchCamera : public engine::Component {
  ENGINE_COMPONENT(SwitchCamera)
  engine::Ref<render::Camera> camera1, camera2;
  engine::Ref<engine::SceneObject> MyCanvas;

  void on_start() override;
  void on_frame() override;

 private:
  void first(bool on);
};
