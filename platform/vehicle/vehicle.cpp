#include "platform/vehicle/vehicle.h"

#include <algorithm>

#include <cmath>
#include <string>

#include "platform/audio/sound.h"
#include "platform/engine/log.h"
#include "platform/engine/reflect.h"
#include "platform/engine/world.h"
#include "platform/prefs/store.h"
#include "platform/vehicle/waypoints.h"

ENGINE_ENUM_NAMES(vehicle::TouchControl::Role, "gas", "brake", "left", "right", "boost")

namespace vehicle {

namespace {
SteeringMode g_steering = SteeringMode::tilt;

bool held(const engine::Ref<TouchControl>& c) {
  return c && c->pressed;
}
}  // namespace

void set_steering_mode(SteeringMode mode) {
  g_steering = mode;
}
SteeringMode steering_mode() {
  return g_steering;
}

void CarController::set_sound(bool on) {
  sound_on = on;
  auto* s = sound_child(object());
  if (!s) return;
  std::vector<engine::SceneObject*> todo{s};
  while (!todo.empty()) {
    auto* o = todo.back();
    todo.pop_back();
    for (auto* src : o->get_components<audio::SoundSource>()) {
      src->mute = !on;
      if (!on) src->Stop();
    }
    todo.insert(todo.end(), o->children().begin(), o->children().end());
  }
}

// A simple kinematic stand-in for the car physics: speed follows the pedals within the top
// speed, steering turns the heading. The physics package replaces the inner working only.
void CarController::on_frame() {
  float dt = static_cast<float>(time().delta);
  if (dt <= 0 || kinematic) return;
  bool driving = canControl && player;
  float accel = 0;
  if (driving && held(gas)) accel += 40;
  if (driving && held(brake)) accel -= 60;
  if (driving && held(boost)) accel += 40;
  if (accel == 0) accel = speed > 0 ? -10 : 0;
  speed = std::clamp(speed + accel * dt, 0.0f, std::max(0.0f, maxspeed));
  float turn = 0;
  if (driving && held(left)) turn -= 1;
  if (driving && held(right)) turn += 1;
  auto& o = object();
  if (turn != 0 && speed > 1)
    o.set_rotation(glm::angleAxis(glm::radians(60.0f * turn * dt), engine::Vec3(0, 1, 0)) * o.rotation());
  o.set_position(o.position() + o.forward() * (speed / 3.6f) * dt);
}

void ChaseCamera::on_late_frame() {
  auto* car = playerCar.get();
  if (!car) return;
  auto& target = car->object();
  engine::Vec3 back = target.position() - target.forward() * distance + engine::Vec3(0, height, 0);
  object().set_position(back);
  engine::Vec3 look = glm::normalize(target.position() - back);
  object().set_rotation(glm::quatLookAtLH(look, engine::Vec3(0, 1, 0)));
}

const std::vector<WheelModel>& changeable_wheels() {
  static const std::vector<WheelModel> wheels = {
      {"Street", 0.36f, 0.25f, 1.0f}, {"Sport", 0.37f, 0.27f, 1.05f}, {"Racing", 0.38f, 0.30f, 1.12f},
      {"Rally", 0.40f, 0.26f, 0.98f}, {"Chrome", 0.37f, 0.25f, 1.0f}, {"Turbine", 0.39f, 0.29f, 1.08f},
  };
  return wheels;
}

namespace {
// Sane ranges; values from the store or a slider outside them are brought back with a log line.
float sane(float v, float lo, float hi, const char* what) {
  if (!std::isfinite(v) || v < lo || v > hi) {
    float fixed = std::isfinite(v) ? std::clamp(v, lo, hi) : lo;
    engine::log(std::string("vehicle: ") + what + " " + std::to_string(v) + " is outside " +
                std::to_string(lo) + ".." + std::to_string(hi) + "; using " + std::to_string(fixed));
    return fixed;
  }
  return v;
}
}  // namespace

void CarController::SetFrontCamber(float d) {
  frontCamber = sane(d, -10, 10, "camber");
}
void CarController::SetRearCamber(float d) {
  rearCamber = sane(d, -10, 10, "camber");
}
void CarController::SetFrontSuspensionDistances(float m) {
  frontSuspensionDistance = sane(m, 0.05f, 0.6f, "suspension");
}
void CarController::SetRearSuspensionDistances(float m) {
  rearSuspensionDistance = sane(m, 0.05f, 0.6f, "suspension");
}

void CarController::ChangeWheels(int i) {
  if (i < 0 || i >= static_cast<int>(changeable_wheels().size())) {
    engine::log("vehicle: no wheel model " + std::to_string(i));
    return;
  }
  wheelModel = i;
}

void CarController::SaveHandling() {
  const std::string k = "vehicle." + object().name() + ".";
  prefs::set_float(k + "frontCamber", frontCamber);
  prefs::set_float(k + "rearCamber", rearCamber);
  prefs::set_float(k + "frontSuspension", frontSuspensionDistance);
  prefs::set_float(k + "rearSuspension", rearSuspensionDistance);
  prefs::set_int(k + "wheel", wheelModel);
}

void CarController::LoadHandling() {
  const std::string k = "vehicle." + object().name() + ".";
  SetFrontCamber(prefs::get_float(k + "frontCamber", frontCamber));
  SetRearCamber(prefs::get_float(k + "rearCamber", rearCamber));
  SetFrontSuspensionDistances(prefs::get_float(k + "frontSuspension", frontSuspensionDistance));
  SetRearSuspensionDistances(prefs::get_float(k + "rearSuspension", rearSuspensionDistance));
  ChangeWheels(prefs::get_int(k + "wheel", wheelModel));
}

void ComputerDriver::on_frame() {
  auto* course = find_waypoints_container(world());
  auto* car = controller_of(object());
  if (!course || course->count() == 0) return;
  float dt = static_cast<float>(time().delta);
  auto& o = object();
  engine::Vec3 target = course->at(targetWaypoint);
  engine::Vec3 to = target - o.position();
  to.y = 0;
  float dist = glm::length(to);
  if (dist < 4) {
    if (++targetWaypoint >= course->count()) {
      targetWaypoint = 0;
      ++laps;
    }
    return;
  }
  float top = car ? car->maxspeed : 120;
  float step = std::min(dist, top * speedShare / 3.6f * dt);
  engine::Vec3 dir = to / dist;
  o.set_position(o.position() + dir * step);
  o.set_rotation(glm::quatLookAtLH(dir, engine::Vec3(0, 1, 0)));
  if (car) car->speed = top * speedShare;
}

ComputerDriver& add_computer_driver(engine::SceneObject& car_root) {
  if (auto* car = controller_of(car_root)) car->player = false;
  return car_root.add_component<ComputerDriver>();
}

engine::SceneObject& build_car(engine::World& world, const CarSpec& spec, engine::SceneObject* parent) {
  auto& car = world.create_object(spec.name, parent);
  car.set_tag(spec.root_tag);
  auto& controller = car.add_component<CarController>();
  controller.maxspeed = spec.top_speed;
  controller.player = spec.player;
  auto& body = world.create_object("Body", &car);
  body.set_tag("Body");
  auto& colliders = world.create_object("Colliders", &car);
  world.create_object("Body Collider", &colliders).set_tag(spec.collider_tag);
  auto& sounds = world.create_object("All Audio Sources", &car);
  auto& engine_sound = world.create_object("Engine Sound", &sounds).add_component<audio::SoundSource>();
  engine_sound.clip = "engine";
  engine_sound.loop = true;
  world.create_object("Skid Sound", &sounds).add_component<audio::SoundSource>().clip = "skid";
  world.create_object("Effect Sound", &sounds).add_component<audio::SoundSource>().clip = "nitro";
  return car;
}

void set_kinematic(engine::SceneObject& car, bool on) {
  if (auto* c = controller_of(car)) c->kinematic = on;
}

bool is_kinematic(const engine::SceneObject& car) {
  auto* c = car.get_component<CarController>();
  return c && c->kinematic;
}

CarController* controller_of(engine::SceneObject& car) {
  return car.get_component<CarController>();
}

engine::SceneObject* sound_child(engine::SceneObject& car) {
  return car.find_descendant("All Audio Sources");
}

CarController* active_player_vehicle(engine::World& world) {
  for (auto* c : world.find_components<CarController>())
    if (c->player && c->is_active_and_enabled()) return c;
  return nullptr;
}

ENGINE_REFLECT(TouchControl) {
  t.field("pressed", &TouchControl::pressed).field("role", &TouchControl::role);
}

ENGINE_REFLECT(CarController) {
  t.field("maxspeed", &CarController::maxspeed)
      .field("speed", &CarController::speed)
      .field("canControl", &CarController::canControl)
      .field("sound_on", &CarController::sound_on)
      .field("player", &CarController::player)
      .field("kinematic", &CarController::kinematic)
      .field("frontCamber", &CarController::frontCamber)
      .field("rearCamber", &CarController::rearCamber)
      .field("frontSuspensionDistance", &CarController::frontSuspensionDistance)
      .field("rearSuspensionDistance", &CarController::rearSuspensionDistance)
      .field("wheelModel", &CarController::wheelModel)
      .op("SetFrontCamber", &CarController::SetFrontCamber)
      .op("SetRearCamber", &CarController::SetRearCamber)
      .op("SetFrontSuspensionDistances", &CarController::SetFrontSuspensionDistances)
      .op("SetRearSuspensionDistances", &CarController::SetRearSuspensionDistances)
      .op("ChangeWheels", &CarController::ChangeWheels)
      .op("SaveHandling", &CarController::SaveHandling)
      .op("LoadHandling", &CarController::LoadHandling);
}

ENGINE_REFLECT(ComputerDriver) {
  t.field("speedShare", &ComputerDriver::speedShare)
      .field("targetWaypoint", &ComputerDriver::targetWaypoint)
      .field("laps", &ComputerDriver::laps);
}

ENGINE_REFLECT(ChaseCamera) {
  t.field("playerCar", &ChaseCamera::playerCar)
      .field("maxfov", &ChaseCamera::maxfov)
      .field("fieldOfView", &ChaseCamera::fieldOfView);
}

}  // namespace vehicle
