/*
 * Puts the goal text on its label at the start, counts the time shown and fades the band out
 * before deactivating it.
 */
#include "game/race/RaceGoal.h"

#include <algorithm>

#include "platform/engine/reflect.h"
#include "platform/engine/scene_object.h"

namespace {

constexpr float kFade = 0.5f;

}  // namespace

void RaceGoal::on_start() {
  if (txt) txt->text = goal;
}

void RaceGoal::on_frame() {
  shown += static_cast<float>(time().delta);
  if (!band) return;
  const float left = seconds - shown;
  // With the default 6 seconds, alpha stays 1 until 5.5, is 0.5 at 5.75 and reaches 0 at 6.
  band->alpha = std::clamp(left / kFade, 0.0f, 1.0f);
  if (left <= 0) band->object().set_active(false);
}

ENGINE_REFLECT(RaceGoal) {
  t.field("goal", &RaceGoal::goal)
      .field("seconds", &RaceGoal::seconds)
      .field("txt", &RaceGoal::txt)
      .field("band", &RaceGoal::band)
      .field("shown", &RaceGoal::shown);
}
