/*
 * Shows one of two cameras, starting with the first; the start and both keys go through the same
 * helper.
 */
#include "game/race/SwitchCamera.h"

#include "platform/engine/reflect.h"
#include "platform/engine/world.h"

// The second camera gets the opposite of `on`, so one call switches both and the canvas follows
// the first camera.
void SwitchCamera::first(bool on) {
  if (camera1) camera1->set_enabled(on);
  if (camera2) camera2->set_enabled(!on);
  if (MyCanvas) MyCanvas->set_active(on);
}

void SwitchCamera::on_start() {
  first(true);
}

void SwitchCamera::on_frame() {
  auto& input = world().input();
  if (input.key_pressed("2")) first(false);
  if (input.key_pressed("1")) first(true);  // both in one frame: "1" wins
}

ENGINE_REFLECT(SwitchCamera) {
  t.field("camera1", &SwitchCamera::camera1)
      .field("camera2", &SwitchCamera::camera2)
      .field("MyCanvas", &SwitchCamera::MyCanvas);
}
