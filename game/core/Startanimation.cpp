/*
 * Ends the intro by hiding one object and showing another, from a 32-second routine or from Skip.
 */
#include "game/core/Startanimation.h"

#include "platform/engine/reflect.h"

void Startanimation::on_start() {
  start_routine(intro());
}

engine::Routine Startanimation::intro() {
  co_await engine::seconds(32);
  end_intro();
}

void Startanimation::Skip() {
  end_intro();
}

// Sets fixed states instead of toggling, so the timed call after a Skip does not reverse it.
void Startanimation::end_intro() {
  if (auto* intro = Animationobj.get()) intro->set_active(false);
  if (auto* start = GameStart.get()) start->set_active(true);
}

ENGINE_REFLECT(Startanimation) {
  t.field("Animationobj", &Startanimation::Animationobj)
      .field("GameStart", &Startanimation::GameStart)
      .op("Skip", &Startanimation::Skip);
}
