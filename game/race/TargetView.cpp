#include "game/race/TargetView.h"

#include <algorithm>

#include "game/core/saved_state.h"
#include "platform/engine/reflect.h"
#include "platform/prefs/store.h"

void glide_towards(engine::SceneObject& camera, const engine::SceneObject& target, float factor) {
  float f = std::clamp(factor, 0.0f, 1.0f);
  camera.set_position(glm::mix(camera.position(), target.position(), f));
  // Normalised linear blend of rotations, taking the short way round.
  engine::Quat a = camera.rotation(), b = target.rotation();
  if (glm::dot(a, b) < 0) b = -b;
  camera.set_rotation(glm::normalize(a * (1 - f) + b * f));
}

void TargetView::SetPointTarget(int i) {
  // Callers pass valid indices; one from the store or a script is brought into range.
  int k = game::stored_index("TargetView point", i, Points.size());
  if (k >= 0) Target = Points[k];
}

void TargetView::on_start() {
  instance = this;
  SetPointTarget(prefs::get_int("SelectedCar", 0));
}

void TargetView::on_frame() {
  if (Target) glide_towards(object(), *Target, static_cast<float>(time().delta) * Speed);
}

ENGINE_REFLECT(TargetView) {
  t.static_field("instance", &TargetView::instance)
      .field("Target", &TargetView::Target)
      .field("Points", &TargetView::Points)
      .field("Speed", &TargetView::Speed)
      .op("SetPointTarget", &TargetView::SetPointTarget);
}
