/*
 * Eases a camera towards a desired rotation and distance and keeps it placed relative to its
 * target. Init reads the starting angles from the camera's pose, takes the distance from
 * averageDistance and makes a target if none is set. on_late_frame then blends the rotation and
 * distance and derives the position from the blended values, so Init has to come first.
 */
#include "game/race/CameraRotate.h"

#include <algorithm>

#include "platform/engine/reflect.h"
#include "platform/engine/world.h"

namespace {
float unsigned_angle(engine::Vec3 a, engine::Vec3 b) {
  float d = glm::dot(glm::normalize(a), glm::normalize(b));
  // Rounding can push the dot product just past 1, where acos would give NaN.
  return glm::degrees(std::acos(std::clamp(d, -1.0f, 1.0f)));
}
engine::Quat nlerp(engine::Quat a, engine::Quat b, float f) {
  // A quaternion and its negative are the same rotation; flipping one makes the blend take the
  // shorter way.
  if (glm::dot(a, b) < 0) b = -b;
  return glm::normalize(a * (1 - f) + b * f);
}
}  // namespace

void CameraRotate::Init() {
  auto& cam = object();
  // Init runs on enabling and again on start; the target made the first time is kept and reused.
  if (!targetObject) {
    // The target belongs to this camera's scene, like everything the camera creates.
    auto& t = world().create_object("Cam Target");
    t.set_position(cam.position() + cam.forward() * averageDistance);
    targetObject = &t;
  }
  currentDistance = desiredDistance = averageDistance;
  position = cam.position();
  rotation = currentRotation = desiredRotation = cam.rotation();
  xDeg = unsigned_angle(engine::Vec3(1, 0, 0), cam.right());
  yDeg = unsigned_angle(engine::Vec3(0, 1, 0), cam.up());
  // This only records the position; the camera itself is first moved in on_late_frame.
  position = targetObject->position() - (rotation * engine::Vec3(0, 0, 1) * currentDistance + targetOffset);
}

float CameraRotate::ClampAngle(float angle, float min, float max) {
  // One full turn at most is taken off before the limits apply: 400 becomes 40, and -370 becomes
  // -10.
  if (angle < -360) angle += 360;
  if (angle > 360) angle -= 360;
  return std::clamp(angle, min, max);
}

void CameraRotate::on_late_frame() {
  if (!targetObject) return;
  auto& cam = object();
  // The share of the remaining gap closed per call: 0.02 * 5 = 0.1 with the default dampening.
  const float f = 0.02f * zoomDampening;
  yDeg = ClampAngle(yDeg, static_cast<float>(yMinLimit), static_cast<float>(yMaxLimit));
  desiredRotation = engine::quat_from_euler(engine::Vec3(yDeg, xDeg, 0));
  currentRotation = cam.rotation();
  rotation = nlerp(currentRotation, desiredRotation, std::clamp(f, 0.0f, 1.0f));
  cam.set_rotation(rotation);
  idleTimer = 0;
  idleSmooth = 0;
  desiredDistance = std::clamp(desiredDistance, minDistance, maxDistance);
  // With f at 0.1, a distance of 5 heading for 10 goes to 5.5, then 5.95.
  currentDistance = currentDistance + (desiredDistance - currentDistance) * f;
  // Uses this frame's blended rotation and distance, so it must follow both. The offset is
  // subtracted in world axes: a y of -1 raises the camera by 1.
  position = targetObject->position() - (rotation * engine::Vec3(0, 0, 1) * currentDistance + targetOffset);
  cam.set_position(position);
}

ENGINE_REFLECT(CameraRotate) {
  t.field("targetObject", &CameraRotate::targetObject)
      .field("targetOffset", &CameraRotate::targetOffset)
      .field("averageDistance", &CameraRotate::averageDistance)
      .field("maxDistance", &CameraRotate::maxDistance)
      .field("minDistance", &CameraRotate::minDistance)
      .field("xSpeed", &CameraRotate::xSpeed)
      .field("ySpeed", &CameraRotate::ySpeed)
      .field("yMinLimit", &CameraRotate::yMinLimit)
      .field("yMaxLimit", &CameraRotate::yMaxLimit)
      .field("zoomSpeed", &CameraRotate::zoomSpeed)
      .field("panSpeed", &CameraRotate::panSpeed)
      .field("zoomDampening", &CameraRotate::zoomDampening)
      .field("rotateOnOff", &CameraRotate::rotateOnOff)
      .field("xDeg", &CameraRotate::xDeg)
      .field("yDeg", &CameraRotate::yDeg)
      .field("currentDistance", &CameraRotate::currentDistance)
      .field("desiredDistance", &CameraRotate::desiredDistance)
      .field("currentRotation", &CameraRotate::currentRotation)
      .field("desiredRotation", &CameraRotate::desiredRotation)
      .field("rotation", &CameraRotate::rotation)
      .field("position", &CameraRotate::position)
      .field("idleTimer", &CameraRotate::idleTimer)
      .field("idleSmooth", &CameraRotate::idleSmooth)
      .op("Init", &CameraRotate::Init);
}
