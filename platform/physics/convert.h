/*
 * Converts vectors, quaternions and poses component by component, with no check for non-finite
 * values.
 */
#pragma once
// Between the engine's glm types and Bullet's.
#include <btBulletDynamicsCommon.h>

#include "platform/engine/math.h"

namespace physics {

inline btVector3 to_bt(const engine::Vec3& v) {
  return {v.x, v.y, v.z};
}
inline btQuaternion to_bt(const engine::Quat& q) {
  return {q.x, q.y, q.z, q.w};
}
inline btTransform to_bt(const engine::Vec3& p, const engine::Quat& q) {
  return btTransform(to_bt(q), to_bt(p));
}
inline engine::Vec3 to_vec(const btVector3& v) {
  return {v.x(), v.y(), v.z()};
}
// The engine's constructor takes w first and Bullet's takes it last: identity (0, 0, 0, 1) there
// is (1, 0, 0, 0) here.
inline engine::Quat to_quat(const btQuaternion& q) {
  return engine::Quat(q.w(), q.x(), q.y(), q.z());
}

}  // namespace physics
