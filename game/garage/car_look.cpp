/*
 * Applies a car's stored purchases to its scene object, with keys built from the car number: n = 2
 * reads "Car2paint", "Car2Rim" and "Car2EnginePower". Paint and rim go on in one call, top speed
 * in another, and neither needs the other first. An absent key leaves that part of the car as it
 * is.
 */
#include "game/garage/car_look.h"

#include <cmath>
#include <string>

#include "game/core/saved_state.h"
#include "platform/engine/log.h"
#include "platform/prefs/store.h"
#include "platform/render/mesh.h"
#include "platform/vehicle/vehicle.h"

namespace garage {

render::MeshRenderer* body_renderer(engine::SceneObject& body) {
  return body.get_component<render::MeshRenderer>();
}

void apply_bought_look(engine::SceneObject& car, int n, const std::vector<engine::Color>& paints) {
  const std::string paint_key = "Car" + std::to_string(n) + "paint";
  if (prefs::has_key(paint_key)) {
    int k = game::stored_index(paint_key, prefs::get_int(paint_key, 0), paints.size());
    auto* body = car.child("Body");
    // A negative k or a car with no "Body" child skips the paint only; the rim is still tried.
    if (k >= 0 && body) vehicle::paint_body(*body, paints[k]);
  }
  const std::string rim_key = "Car" + std::to_string(n) + "Rim";
  if (prefs::has_key(rim_key)) {
    int k = game::stored_index(rim_key, prefs::get_int(rim_key, 0), vehicle::changeable_wheels().size());
    if (auto* c = vehicle::controller_of(car); c && k >= 0) c->ChangeWheels(k);
  }
}

void apply_bought_power(engine::SceneObject& car, int n) {
  const std::string key = "Car" + std::to_string(n) + "EnginePower";
  if (!prefs::has_key(key)) return;
  float power = prefs::get_float(key, 0);
  // A top speed that is not a positive number would stop the car or poison its physics.
  if (!std::isfinite(power) || power <= 0) {
    engine::log_warning("\"" + key + "\" = " + std::to_string(power) + " is not a top speed; keeping " +
                        car.name() + "'s own");
    return;
  }
  // Replaces the top speed instead of adding to it, so repeating the call does not raise it
  // further.
  if (auto* c = vehicle::controller_of(car)) c->maxspeed = power;
}

}  // namespace garage
