/*
 * Finds the renderer at start, then gives it a new texture offset in each frame. The offset comes
 * from the total game time, not from the last offset, so rounding doesn't add up.
 */
#include "game/ui_effects/animatedArrow.h"

#include "platform/engine/reflect.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/world.h"

void animatedArrow::on_start() {
  rend = object().get_component<render::MeshRenderer>();
}

void animatedArrow::on_frame() {
  // At -0.5 and 3 s this is (0, -1.5); it isn't wrapped, hence the repeat flag.
  offset_ = engine::Vec2(0, static_cast<float>(world().time().time * scrollSpeed));
  repeat_ = true;
  if (auto* r = rend.get()) {
    r->mainTextureOffset = offset_;
    r->mainTextureRepeat = true;
  }
}

ENGINE_REFLECT(animatedArrow) {
  t.field("scrollSpeed", &animatedArrow::scrollSpeed)
      .field("rend", &animatedArrow::rend)
      .property("mainTextureOffset", [](animatedArrow& a) { return a.mainTextureOffset(); })
      .property("repeats", [](animatedArrow& a) { return a.repeats(); });
}
