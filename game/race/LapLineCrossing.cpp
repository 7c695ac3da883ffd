#include "game/race/LapLineCrossing.h"

#include <cmath>

#include "platform/engine/reflect.h"

namespace {

// Further than this from the line when it leaves, the car was put somewhere else, not driven
// out: what it did at the line stands.
constexpr float kMovedAway = 20;

}  // namespace

engine::SceneObject* LapLineCrossing::the_car() const {
  if (car) return car.get();
  return obj ? obj->player.get() : nullptr;
}

float LapLineCrossing::past_line(const engine::SceneObject& c) const {
  engine::Vec3 forward = line->forward();
  forward.y = 0;
  const float length = glm::length(forward);
  if (length < 1e-6f) return 0;
  engine::Vec3 offset = c.position() - line->position();
  offset.y = 0;
  return glm::dot(offset, forward / length);
}

void LapLineCrossing::Enter() {
  const engine::SceneObject* c = the_car();
  if (!c || !line || inside_) return;
  inside_ = true;
  entered_short_ = past_line(*c) < 0;
  if (!entered_short_) return;
  ++crossings;
  if (crossings > laps) {
    laps = crossings;
    OnLap.fire();
  }
}

void LapLineCrossing::Exit() {
  const engine::SceneObject* c = the_car();
  if (!c || !line || !inside_) return;
  inside_ = false;
  const float past = past_line(*c);
  if (std::fabs(past) > kMovedAway) return;
  // Left on the side short of the line: backed out of a forward entry, or crossed backwards.
  if (past < 0) --crossings;
}

ENGINE_REFLECT(LapLineCrossing) {
  t.field("line", &LapLineCrossing::line)
      .field("car", &LapLineCrossing::car)
      .field("obj", &LapLineCrossing::obj)
      .field("OnLap", &LapLineCrossing::OnLap)
      .field("crossings", &LapLineCrossing::crossings)
      .field("laps", &LapLineCrossing::laps)
      .op("Enter", &LapLineCrossing::Enter)
      .op("Exit", &LapLineCrossing::Exit);
}
