#pragma once
// A follow camera that orbits its target at the distance and angles measured from its own
// pose when enabled, smoothing towards them late in every frame.
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"
#include "platform/engine/scene_object.h"

class CameraRotate : public engine::Component {
  ENGINE_COMPONENT(CameraRotate)
  engine::Ref<engine::SceneObject> targetObject;
  engine::Vec3 targetOffset{0};
  float averageDistance = 5;
  float maxDistance = 20;
  float minDistance = 0.6f;
  float xSpeed = 200, ySpeed = 200;
  int yMinLimit = -80, yMaxLimit = 80;
  int zoomSpeed = 40;
  float panSpeed = 0.3f;
  float zoomDampening = 5;
  float rotateOnOff = 1;

  void Init();
  static float ClampAngle(float angle, float min, float max);
  void on_enabled() override { Init(); }
  void on_start() override { Init(); }
  void on_late_frame() override;

 private:
  float xDeg = 0, yDeg = 0;
  float currentDistance = 0, desiredDistance = 0;
  engine::Quat currentRotation{1, 0, 0, 0}, desiredRotation{1, 0, 0, 0}, rotation{1, 0, 0, 0};
  engine::Vec3 position{0};
  float idleTimer = 0, idleSmooth = 0;
};
