// Handling tuning: camber, suspension, steering lock and wheels, and the set-up saved in the
// preference store.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <type_traits>
#include <variant>

#include "platform/engine/log.h"
#include "platform/engine/scene_object.h"
#include "platform/prefs/store.h"
#include "platform/vehicle/internal.h"
#include "platform/vehicle/vehicle.h"

namespace vehicle {

// Keeps a car's handling values within their ranges and carries them to and from the preference
// store. The setters and loading pass numbers through one range check that repairs a bad value and
// logs it, while a bad wheel index is refused outright. Saving writes the fields as they stand, so
// stored values are checked when they are read back. Both saving and loading first move settings
// kept under a former name to the car's present key prefix. The setting names are spelled out in
// the move list, the save and the load, and have to agree in all three.
std::string format_number(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
  return buf;
}

float sane(float v, float lo, float hi, float fallback, const engine::SceneObject& car, const char* what) {
  // NaN fails both comparisons, so it falls through to the repair below instead of passing as in
  // range.
  if (v >= lo && v <= hi) return v;
  // A finite value goes to the nearer limit: a camber of 14 becomes 10. Infinity takes the
  // fallback, not the limit on its side.
  float fixed = std::isfinite(v) ? std::clamp(v, lo, hi) : fallback;
  engine::log_warning("\"" + car.name() + "\" " + what + " " + format_number(v) + " is not within " +
                          format_number(lo) + ".." + format_number(hi) + "; using " + format_number(fixed),
                      "vehicle");
  return fixed;
}

bool finite(const engine::Vec3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool finite(const engine::Quat& q) {
  return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

const std::vector<WheelModel>& changeable_wheels() {
  // Built once, on the first call, and shared by reference. A model's position is the index that
  // wheelModel holds, so reordering the list changes which wheels an index means.
  static const std::vector<WheelModel> wheels = {
      {"Street", 0.36f, 0.25f, 1.0f, {0.75f, 0.75f, 0.78f, 1}, 0.62f, 3},
      {"Sport", 0.37f, 0.27f, 1.05f, {0.15f, 0.15f, 0.17f, 1}, 0.68f, 5},
      {"Racing", 0.38f, 0.30f, 1.12f, {0.95f, 0.8f, 0.2f, 1}, 0.72f, 6},
      {"Rally", 0.40f, 0.26f, 0.98f, {0.95f, 0.95f, 0.95f, 1}, 0.58f, 4},
      {"Chrome", 0.37f, 0.25f, 1.0f, {0.9f, 0.92f, 0.98f, 1}, 0.7f, 6},
      {"Turbine", 0.39f, 0.29f, 1.08f, {0.8f, 0.15f, 0.1f, 1}, 0.74f, 6},
  };
  return wheels;
}

void CarController::SetFrontCamber(float d) {
  frontCamber = sane(d, -kCamberLimit, kCamberLimit, 0, object(), "front camber");
}
void CarController::SetRearCamber(float d) {
  rearCamber = sane(d, -kCamberLimit, kCamberLimit, 0, object(), "rear camber");
}
void CarController::SetFrontSuspensionDistances(float m) {
  frontSuspensionDistance =
      sane(m, kMinSuspension, kMaxSuspension, 0.2f, object(), "front suspension distance");
}
void CarController::SetRearSuspensionDistances(float m) {
  rearSuspensionDistance =
      sane(m, kMinSuspension, kMaxSuspension, 0.2f, object(), "rear suspension distance");
}

void CarController::ChangeWheels(int i) {
  const auto& list = changeable_wheels();
  // A bad index leaves the present wheels and wheelModel untouched, since there is no nearest
  // model to clamp to. The check also makes the cast to an unsigned index below valid.
  if (i < 0 || i >= static_cast<int>(list.size())) {
    engine::log_warning("\"" + object().name() + "\" has no wheel model " + std::to_string(i) +
                            "; there are " + std::to_string(list.size()),
                        "vehicle");
    return;
  }
  wheelModel = i;
  dress_wheels(object(), list[static_cast<std::size_t>(i)]);
}

namespace {

// Only settings listed here move from the former name to the id; a setting added to SaveHandling
// and LoadHandling needs its name here too.
constexpr const char* kSetUp[] = {
    "frontCamber", "rearCamber", "frontSuspensionDistance", "rearSuspensionDistance",
    "steerAngle",  "maxspeed"};

}  // namespace

std::string CarController::handling_key() const {
  // With the id "coupe" the prefix is "vehicle.coupe.", and each setting name is appended to it.
  return "vehicle." + (catalogue_id.empty() ? object().name() : catalogue_id) + ".";
}

// Once moved, the former keys are gone: a later rename or a second car of the same former name
// finds nothing there.
void CarController::adopt_former_handling() {
  // Equal names must stop here: both prefixes would be the same, so the loop would find each
  // setting already present and then delete the only copy.
  if (catalogue_id.empty() || former_name.empty() || former_name == catalogue_id) return;
  const std::string from = "vehicle." + former_name + ".", to = handling_key();
  int moved = 0;
  for (const char* setting : kSetUp) {
    auto value = prefs::current().find(from + setting);
    if (!value) continue;
    if (!prefs::has_key(to + setting)) {
      std::visit(
          [&](const auto& v) {
            using V = std::decay_t<decltype(v)>;
            // The value is written back with the type it was stored as, so moving it converts
            // nothing.
            if constexpr (std::is_same_v<V, int>)
              prefs::set_int(to + setting, v);
            else if constexpr (std::is_same_v<V, float>)
              prefs::set_float(to + setting, v);
            else
              prefs::set_string(to + setting, v);
          },
          *value);
      ++moved;
    }
    // Runs even when the id already had the setting and nothing was copied, so the former value is
    // dropped in that case.
    prefs::delete_key(from + setting);
  }
  if (moved > 0)
    engine::log_debug("the set-up saved for \"" + former_name + "\" is now kept as \"" + catalogue_id + "\"",
                      "vehicle");
}

// Every value that makes up the set-up, under its key. Top speed is stored as the garage's
// purchases leave it, so that loading brings back the car that was paid for.
void CarController::SaveHandling() {
  // The writes below cover every setting this can move, so its lasting effect here is to clear the
  // former keys.
  adopt_former_handling();
  const std::string k = handling_key();
  prefs::set_float(k + "frontCamber", frontCamber);
  prefs::set_float(k + "rearCamber", rearCamber);
  prefs::set_float(k + "frontSuspensionDistance", frontSuspensionDistance);
  prefs::set_float(k + "rearSuspensionDistance", rearSuspensionDistance);
  prefs::set_float(k + "steerAngle", steerAngle);
  prefs::set_float(k + "maxspeed", maxspeed);
}

void CarController::LoadHandling() {
  // Has to come before the reads, which look only under the present prefix and would miss a set-up
  // still kept under the former name.
  adopt_former_handling();
  const std::string k = handling_key();
  // A value that was never saved leaves the car's own; a stored one that is out of range (an
  // edited or older store) is brought back into it.
  auto load = [&](const char* key, float current) {
    return prefs::has_key(k + key) ? prefs::get_float(k + key, current) : current;
  };
  SetFrontCamber(load("frontCamber", frontCamber));
  SetRearCamber(load("rearCamber", rearCamber));
  SetFrontSuspensionDistances(load("frontSuspensionDistance", frontSuspensionDistance));
  SetRearSuspensionDistances(load("rearSuspensionDistance", rearSuspensionDistance));
  // Steering lock and top speed have no setter, so the range check is applied here directly; a
  // stored top speed of 620 loads as 500.
  steerAngle = sane(load("steerAngle", steerAngle), kMinSteer, kMaxSteer, 34, object(), "steering lock");
  maxspeed = sane(load("maxspeed", maxspeed), 0, kMaxTopSpeed, 160, object(), "top speed");
}

}  // namespace vehicle
