/*
 * Adds a small turn in every frame, scaled by the frame's time so that the speed doesn't depend on
 * the frame rate.
 */
#include "game/ui_effects/Rotator.h"

#include "platform/engine/reflect.h"
#include "platform/engine/scene_object.h"

void Rotator::on_frame() {
  auto& o = object();
  engine::Vec3 step = direction * speed * static_cast<float>(time().delta);
  o.set_local_rotation(o.local_rotation() * engine::quat_from_euler(step));
}

ENGINE_REFLECT(Rotator) {
  t.field("speed", &Rotator::speed).field("direction", &Rotator::direction);
}
