/*
 * Lets effects read and move widgets and plain scene objects through the same calls. For a widget,
 * x and y go to its anchored position while z goes to the transform, whose own x and y are read
 * first and written back unchanged.
 */
#include "game/ui_effects/element_space.h"

#include <algorithm>
#include <cstdio>

#include "platform/engine/scene_object.h"
#include "platform/ui/widgets.h"

namespace game::ui_effects {

engine::Vec3 world_position(const engine::SceneObject& o) {
  if (auto* w = o.get_component<ui::Widget>()) {
    engine::Vec2 c = w->canvas_center();
    return {c.x, c.y, o.position().z};
  }
  return o.position();
}

void set_world_position(engine::SceneObject& o, engine::Vec3 p) {
  if (auto* w = o.get_component<ui::Widget>()) {
    // The offset is in the parent's space, which the parents' scales stretch.
    engine::Vec2 stretch = w->canvas_scale(false);
    // Moves by the difference from the present centre: with a parent scale of 2, going from 100 to
    // 300 adds 200 / 2 = 100 to the anchored position.
    engine::Vec2 move = engine::Vec2(p) - w->canvas_center();
    // An axis with zero scale is not divided, which would give infinity or NaN.
    if (stretch.x != 0) move.x /= stretch.x;
    if (stretch.y != 0) move.y /= stretch.y;
    w->anchored_position += move;
    engine::Vec3 t = o.position();
    t.z = p.z;
    o.set_position(t);
    return;
  }
  o.set_position(p);
}

engine::Vec3 local_position(const engine::SceneObject& o) {
  if (auto* w = o.get_component<ui::Widget>())
    return {w->anchored_position.x, w->anchored_position.y, o.local_position().z};
  return o.local_position();
}

void set_local_position(engine::SceneObject& o, engine::Vec3 p) {
  if (auto* w = o.get_component<ui::Widget>()) {
    w->anchored_position = engine::Vec2(p);
    engine::Vec3 t = o.local_position();
    t.z = p.z;
    o.set_local_position(t);
    return;
  }
  o.set_local_position(p);
}

float ease_out(float t) {
  // Keeps a late frame's t above 1 from turning the curve back down.
  t = std::clamp(t, 0.0f, 1.0f);
  return 1 - (1 - t) * (1 - t);
}

std::string vector_text(engine::Vec3 v) {
  char buf[96];
  // Very large values are cut off at 95 characters, not written past the buffer.
  std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", v.x, v.y, v.z);
  return buf;
}

}  // namespace game::ui_effects
