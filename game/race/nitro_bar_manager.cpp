/*
 * Runs a two-state bar: while check is set the value drains towards 0 with the boost control held,
 * otherwise it refills towards 1. Emptying the bar clears check, so refilling starts on the next
 * frame, and a full bar makes the button usable again. The slider and the last two animators are
 * updated after either branch.
 */
#include "game/race/nitro_bar_manager.h"

#include <algorithm>

#include "platform/engine/reflect.h"

void nitro_bar_manager::trigger(const char* name) {
  if (anim1) anim1->SetTrigger(name);
  if (anim2) anim2->SetTrigger(name);
}

void nitro_bar_manager::on_frame() {
  const float dt = static_cast<float>(time().delta);
  if (check) {
    if (cam) cam->maxfov = 120;
    if (refrenceofnitro) refrenceofnitro->pressed = true;
    // At the default speed of 0.2 a full bar drains in 1 / 0.2 = 5 seconds, and refills in the
    // same time.
    temp_value -= speed * dt;
    trigger("yes");
    if (temp_value <= 0) {
      // The refill branch does not touch the control, so it has to be released here, or the boost
      // would stay held.
      if (refrenceofnitro) refrenceofnitro->pressed = false;
      check = false;
      temp_value = 0;
    }
  } else {
    // value1 only ever grows, so the camera's return to 100 speeds up until it snaps.
    value1 += dt * 0.005f;
    // Closes a fraction of the remaining gap each frame: at maxfov 120 and value1 0.1 the next
    // value is 118.
    if (cam) cam->maxfov = cam->maxfov + (100 - cam->maxfov) * std::clamp(value1, 0.0f, 1.0f);
    trigger("no");
    temp_value += speed * dt;
    if (temp_value >= 1) {
      trigger("no");
      if (nitro) nitro->interactable = true;
      temp_value = 1;
    }
  }
  if (slid) slid->set_value_without_notify(temp_value);
  // On the frame that empties the bar, check is already false here.
  if (anim3) anim3->SetBool("yes", check);
  if (anim4) anim4->SetBool("yes", check);
}

ENGINE_REFLECT(nitro_bar_manager) {
  t.field("slid", &nitro_bar_manager::slid)
      .field("speed", &nitro_bar_manager::speed)
      .field("temp_value", &nitro_bar_manager::temp_value)
      .field("check", &nitro_bar_manager::check)
      .field("nitro", &nitro_bar_manager::nitro)
      .field("refrenceofnitro", &nitro_bar_manager::refrenceofnitro)
      .field("anim1", &nitro_bar_manager::anim1)
      .field("anim2", &nitro_bar_manager::anim2)
      .field("anim3", &nitro_bar_manager::anim3)
      .field("anim4", &nitro_bar_manager::anim4)
      .field("cam", &nitro_bar_manager::cam)
      .field("value1", &nitro_bar_manager::value1)
      .op("Setcheck", &nitro_bar_manager::Setcheck);
}
