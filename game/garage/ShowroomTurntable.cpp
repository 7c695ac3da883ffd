#include "game/garage/ShowroomTurntable.h"

#include <cmath>

#include "platform/engine/reflect.h"
#include "platform/engine/scene_object.h"

void ShowroomTurntable::on_frame() {
  // Kept within one turn so that the angle never loses precision in a long session.
  angle = std::fmod(angle + degreesPerSecond * static_cast<float>(time().delta), 360.0f);
  object().set_local_rotation(engine::quat_from_euler(engine::Vec3(0, angle, 0)));
}

ENGINE_REFLECT(ShowroomTurntable) {
  t.field("degreesPerSecond", &ShowroomTurntable::degreesPerSecond).field("angle", &ShowroomTurntable::angle);
}
