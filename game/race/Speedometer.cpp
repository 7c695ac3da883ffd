#include "game/race/Speedometer.h"

#include <cmath>

#include "platform/engine/reflect.h"
#include "platform/ui/number_format.h"
#include "platform/vehicle/vehicle.h"

void Speedometer::on_frame() {
  if (!txt) return;
  // While the game's time stands still (the pause panel) the cars are held kinematic and read
  // no speed: the figure the player last saw stays, rather than dropping to 0.
  if (!(time().delta > 0) || !(time().scale > 0)) return;
  GameManager* gm = obj ? obj.get() : GameManager::instance.get();
  engine::SceneObject* car = gm ? gm->player.get() : nullptr;
  const vehicle::CarController* controller = car ? vehicle::controller_of(*car) : nullptr;
  // A speed that is not a number (a car thrown out of the physics) reads 0, not garbage.
  const float kmh = controller && std::isfinite(controller->speed) ? std::fabs(controller->speed) : 0.0f;
  txt->text = ui::format_number(kmh, "0");
}

ENGINE_REFLECT(Speedometer) {
  t.field("obj", &Speedometer::obj).field("txt", &Speedometer::txt);
}
