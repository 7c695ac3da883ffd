/*
 * Turns the object in `obj` by a step scaled with the frame's time, and does nothing while that
 * reference is empty.
 */
#include "game/ui_effects/rotate.h"

#include "platform/engine/reflect.h"

void rotate::on_frame() {
  auto* o = obj.get();
  if (!o) return;
  float angle = speed * static_cast<float>(time().delta);
  if (!check) angle = -angle;
  o->set_local_rotation(o->local_rotation() * engine::quat_from_euler(engine::Vec3(0, 0, angle)));
}

ENGINE_REFLECT(rotate) {
  t.field("speed", &rotate::speed).field("check", &rotate::check).field("obj", &rotate::obj);
}
