#pragma once
// Guards against values no play produces: non-finite numbers, sizes and speeds far outside any
// race. Bullet does not survive them (one NaN spreads through every body it touches), so each is
// repaired on the way in, with one log line naming the object so that the bug can be found.
#include <string>
#include <string_view>

#include "platform/engine/math.h"

namespace engine {
class SceneObject;
}

namespace physics {

bool finite(float v);
bool finite(const engine::Vec3& v);
bool finite(const engine::Quat& q);

// `v` within [lo, hi]; a non-finite `v` becomes `fallback`.
float clamp_value(float v, float lo, float hi, float fallback, std::string_view what,
                  const engine::SceneObject& on);
// The same for each component.
engine::Vec3 clamp_each(engine::Vec3 v, float lo, float hi, float fallback, std::string_view what,
                        const engine::SceneObject& on);
// A non-finite vector becomes zero; one longer than `max_length` is shortened to it.
engine::Vec3 clamp_length(engine::Vec3 v, float max_length, std::string_view what,
                          const engine::SceneObject& on);

// Writes "physics: <what> on "<object path>" <detail>".
void report(std::string_view what, const engine::SceneObject& on, std::string_view detail);
std::string format_number(double v);
std::string format_vector(const engine::Vec3& v);

}  // namespace physics
