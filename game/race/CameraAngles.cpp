/*
 * Moves its object towards the chosen viewpoint on each frame, and rests while no target is set.
 */
#include "game/race/CameraAngles.h"

#include "game/core/saved_state.h"
#include "game/race/TargetView.h"
#include "platform/engine/reflect.h"

void CameraAngles::SetTarget(int i) {
  int k = game::stored_index("CameraAngles point", i, Points.size());
  // A negative result leaves the previous viewpoint in place.
  if (k >= 0) Target = Points[k];
}

void CameraAngles::on_frame() {
  if (Target) glide_towards(object(), *Target, static_cast<float>(time().delta) * speed);
}

ENGINE_REFLECT(CameraAngles) {
  t.field("Points", &CameraAngles::Points)
      .field("speed", &CameraAngles::speed)
      .field("Target", &CameraAngles::Target)
      .op("SetTarget", &CameraAngles::SetTarget);
}
