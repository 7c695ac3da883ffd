// Settings: rendering quality, steering and volume.
#include "game/garage/CanvasManager.h"
#include "platform/prefs/store.h"
#include "platform/render/quality.h"
#include "platform/vehicle/vehicle.h"

using garage::play;
using garage::show;

namespace {

// The quality choices are indices into the engine's list of levels: 6 is the best the renderer
// offers (its level 0), 3 the cheapest (its level 3).
void apply_engine_quality(int engine_index) {
  render::set_quality(6 - engine_index);
}

}  // namespace

void CanvasManager::show_quality(engine::SceneObject* marker, int engine_index, bool index_first,
                                 int stored) {
  if (index_first) apply_engine_quality(engine_index);
  for (const Object* m : {&veryhighgreen, &Highgreen, &Mediumgreen, &Lowgreen}) show(*m, m->get() == marker);
  if (!index_first) apply_engine_quality(engine_index);
  // Remembered, so the choice survives a restart.
  prefs::set_int("Quality", stored);
  play("ButtonClick");
}

void CanvasManager::Quality_V_high() {
  show_quality(veryhighgreen.get(), 6, true, 0);
}
void CanvasManager::Quality_high() {
  show_quality(Highgreen.get(), 5, true, 1);
}
void CanvasManager::Quality_medium() {
  show_quality(Mediumgreen.get(), 4, false, 2);
}
void CanvasManager::Quality_Low() {
  show_quality(Lowgreen.get(), 3, false, 3);
}

// The choice steers every car from then on, as the classic menu's does: the menu the player
// came through decides how the race steers.
void CanvasManager::BtnControling() {
  show(TiltControl, false);
  show(BtnControl, true);
  ControlIndex = 0;
  vehicle::set_steering_mode(vehicle::SteeringMode::buttons);
  play("ButtonClick");
}

void CanvasManager::TiltControling() {
  show(TiltControl, true);
  show(BtnControl, false);
  ControlIndex = 1;
  vehicle::set_steering_mode(vehicle::SteeringMode::tilt);
  play("ButtonClick");
}

void CanvasManager::Volume(ui::Slider* slider) {
  if (!slider) return;
  float v = slider->value;
  if (audioSource) audioSource->volume = v * 0.5f;
  VolumeValue = v * 0.5f;
}

void CanvasManager::SaveSettings() {
  prefs::set_float("VolumeValue", VolumeValue);
  prefs::set_int("ControlType", ControlIndex);
  Back();
}

void CanvasManager::StoreSound() {
  play("StoreSound");
}
void CanvasManager::SettingSound() {
  play("Setting");
}
