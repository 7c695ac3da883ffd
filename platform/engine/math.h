#pragma once
// The engine's maths types: glm vectors and quaternions, plus an RGBA colour.
#define GLM_FORCE_SILENT_WARNINGS
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Quat = glm::quat;

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  friend bool operator==(const Color&, const Color&) = default;
};

// Rotations as Euler angles in degrees, applied z first, then x, then y (yaw last), which is
// how level designers think about a car's heading.
Quat quat_from_euler(const Vec3& degrees);
Vec3 euler_from_quat(const Quat& q);

}  // namespace engine
