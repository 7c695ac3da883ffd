/*
 * Throws an element 1000 units off its place at creation, then starts a routine that eases it
 * back. The place is read before the throw, since afterwards it could no longer be read from the
 * object.
 */
#include "game/ui_effects/ButtonAnimate.h"

#include <cmath>

#include "game/ui_effects/element_space.h"
#include "platform/engine/log.h"
#include "platform/engine/reflect.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/world.h"

ENGINE_ENUM_NAMES(ButtonAnimate::Direction, "left", "right", "top", "bottom")

namespace fx = game::ui_effects;

void ButtonAnimate::on_created() {
  CurrentTransform = fx::world_position(object());
  engine::log(fx::vector_text(CurrentTransform));
  engine::Vec3 away = CurrentTransform;
  switch (DirectionType) {
    case left:
      away.x -= 1000;
      break;
    case right:
      away.x += 1000;
      break;
    case top:
      away.y += 1000;
      break;
    case bottom:
      away.y -= 1000;
      break;
  }
  // The routine moves nothing until the next frame, so the element has to be put at the far side
  // here.
  fx::set_world_position(object(), away);
  start_routine(slide(away, CurrentTransform + offset, Time));
}

engine::Routine ButtonAnimate::slide(engine::Vec3 from, engine::Vec3 to, double seconds) {
  // Like a tween: the first step comes in the next frame, and the move lasts `seconds` of
  // game time from the moment it was asked for.
  const double began = time().time;
  // Written as a negation so that NaN becomes 0 too, as negative times do; the slide then ends at
  // its first step.
  if (!(seconds > 0)) seconds = 0;
  for (;;) {
    co_await engine::next_frame();
    double t = seconds > 0 ? (time().time - began) / seconds : 1;
    if (t >= 1 - engine::Time::kEpsilon) break;
    // A quarter of the way through the time, the ease gives 1 - 0.75² = 0.4375 of the distance.
    fx::set_world_position(object(), from + (to - from) * fx::ease_out(static_cast<float>(t)));
  }
  fx::set_world_position(object(), to);
}

ENGINE_REFLECT(ButtonAnimate) {
  t.field("CurrentTransform", &ButtonAnimate::CurrentTransform)
      .field("offset", &ButtonAnimate::offset)
      .field("Time", &ButtonAnimate::Time)
      .field("DirectionType", &ButtonAnimate::DirectionType);
}
