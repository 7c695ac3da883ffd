/*
 * Rewrites the label each frame, so a change of steering mode shows during the race; a mode other
 * than tilt reads as buttons.
 */
#include "game/race/SteeringModeText.h"

#include "platform/engine/reflect.h"
#include "platform/vehicle/vehicle.h"

void SteeringModeText::on_frame() {
  if (txt)
    txt->text =
        vehicle::steering_mode() == vehicle::SteeringMode::tilt ? "STEERING: TILT" : "STEERING: BUTTONS";
}

ENGINE_REFLECT(SteeringModeText) {
  t.field("txt", &SteeringModeText::txt);
}
