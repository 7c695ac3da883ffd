// The car controller: who drives the car this frame, the physics step that moves it, and what
// follows from where it is (the drawn wheels, its sounds, getting it back onto the course).
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/sound.h"
#include "platform/engine/log.h"
#include "platform/engine/reflect.h"
#include "platform/engine/world.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/simulation.h"
#include "platform/render/mesh.h"
#include "platform/vehicle/chassis.h"
#include "platform/vehicle/course.h"
#include "platform/vehicle/engine_note.h"
#include "platform/vehicle/internal.h"
#include "platform/vehicle/tyre_sound.h"
#include "platform/vehicle/vehicle.h"
#include "platform/vehicle/waypoints.h"

namespace vehicle {

namespace {

constexpr float kFlippedReset = 3;   // seconds on its roof (or side) before the car is put back
constexpr float kBelowCourse = 25;   // metres under the course at which a car has fallen out
constexpr float kClearCars = 4.5f;   // metres a car is put back clear of others
constexpr float kResetStepBack = 7;  // metres further back it tries when the place is taken

bool held(const engine::Ref<TouchControl>& c) {
  return c && c->pressed;
}

ComputerDriver* active_driver(const engine::SceneObject& o) {
  for (auto* d : o.get_components<ComputerDriver>())
    if (d->is_active_and_enabled()) return d;
  return nullptr;
}

bool same_body(const CarBody& a, const CarBody& b) {
  return a.wheelbase == b.wheelbase && a.track == b.track && a.hardpoint_height == b.hardpoint_height &&
         a.com_height == b.com_height && a.front_drive == b.front_drive && a.drag_area == b.drag_area &&
         a.downforce == b.downforce;
}

WaypointsContainer* course_of(CarController& car) {
  if (auto* d = active_driver(car.object()))
    if (auto* c = d->waypointsContainer.get()) return c;
  return find_waypoints_container(car.world());
}

}  // namespace

CarController::CarController() : chassis_(std::make_unique<Chassis>()) {}
CarController::~CarController() = default;

float CarController::forward_speed() const {
  return chassis_->forward_speed();
}
const std::array<WheelState, 4>& CarController::wheels() const {
  return chassis_->wheels();
}
int CarController::grounded_wheels() const {
  return chassis_->grounded();
}
physics::Surface CarController::ground_surface(int wheel) const {
  if (wheel < 0 || wheel >= 4 || !simulated_ || !chassis_->wheels()[wheel].grounded)
    return physics::Surface::paved;
  const physics::Collider* c = ground_colliders_[wheel].get();
  return c ? c->surface : physics::Surface::paved;
}
float CarController::max_steer(float speed_ms) const {
  return chassis_->max_steer(speed_ms);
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

void CarController::on_created() {
  attach_physics();
}

void CarController::on_start() {
  spawn_position_ = object().position();
  spawn_rotation_ = object().rotation();
  spawn_known_ = finite(spawn_position_) && finite(spawn_rotation_);
  attach_physics();
  sanitize();
  sync_kinematic();
  apply_setup();
  chassis_->rest_pose();
  update_wheel_objects();
}

void CarController::attach_physics() {
  if (!rb_) rb_ = object().get_component<physics::RigidBody>();
  if (attached_ || !rb_) return;
  attached_ = true;
  auto& sim = world().service<physics::Simulation>();
  world().service<Recovery>().enlist(*this);
  sim.on_substep([this](double h) { substep(h); }, this);
  sim.on_body_lost(
      [this](physics::RigidBody& b) {
        if (&b == rb_.get()) reset_onto_course();
      },
      this);
}

void CarController::sanitize() {
  maxspeed = sane(maxspeed, 0, kMaxTopSpeed, 160, object(), "top speed");
  frontCamber = sane(frontCamber, -kCamberLimit, kCamberLimit, 0, object(), "front camber");
  rearCamber = sane(rearCamber, -kCamberLimit, kCamberLimit, 0, object(), "rear camber");
  frontSuspensionDistance = sane(frontSuspensionDistance, kMinSuspension, kMaxSuspension, 0.2f, object(),
                                 "front suspension distance");
  rearSuspensionDistance = sane(rearSuspensionDistance, kMinSuspension, kMaxSuspension, 0.2f, object(),
                                "rear suspension distance");
  steerAngle = sane(steerAngle, kMinSteer, kMaxSteer, 34, object(), "steering lock");
  if (wheelModel < 0 || wheelModel >= static_cast<int>(changeable_wheels().size())) {
    engine::log_warning("\"" + object().name() + "\" wheel model " + std::to_string(wheelModel) +
                            " is not in the list; using 0",
                        "vehicle");
    wheelModel = 0;
  }
}

// The body's field and the controller's follow each other: whichever was changed last wins.
void CarController::sync_kinematic() {
  auto* rb = rb_.get();
  if (!rb) {
    applied_kinematic_ = kinematic;
    return;
  }
  if (kinematic != applied_kinematic_)
    rb->isKinematic = kinematic;
  else
    kinematic = rb->isKinematic;
  applied_kinematic_ = kinematic;
}

void CarController::apply_setup() {
  // Every frame, so that a field set directly (from the console or a test) takes effect at once,
  // but only copied when something changed.
  const ChassisSetup& now = chassis_->setup();
  auto* rb = rb_.get();
  const engine::Vec3 com = rb ? rb->centerOfMass : now.com;
  const float mass = rb ? std::max(rb->mass, 1.0f) : now.mass;
  const float top = maxspeed / 3.6f, lock = glm::radians(steerAngle);
  const WheelModel& wheel = changeable_wheels()[static_cast<std::size_t>(wheelModel)];
  if (setup_known_ && now.com == com && now.mass == mass && now.top_speed == top && now.steer_lock == lock &&
      now.rest[0] == frontSuspensionDistance && now.rest[1] == rearSuspensionDistance &&
      now.camber[0] == frontCamber && now.camber[1] == rearCamber && now.wheel.name == wheel.name &&
      same_body(now.body, body))
    return;
  setup_known_ = true;
  ChassisSetup s;
  s.body = body;
  s.com = com;
  s.mass = mass;
  s.top_speed = top;
  s.steer_lock = lock;
  s.rest = {frontSuspensionDistance, rearSuspensionDistance};
  s.camber = {frontCamber, rearCamber};
  s.wheel = wheel;
  chassis_->configure(s);
}

void CarController::find_controls() {
  using Role = TouchControl::Role;
  engine::Ref<TouchControl>* slots[5] = {&gas, &brake, &left, &right, &boost};
  bool missing = false;
  for (auto* s : slots) missing = missing || !*s;
  if (!missing) return;
  double now = time().time;
  if (controls_looked_ >= 0 && now - controls_looked_ < 1) return;
  controls_looked_ = now;
  auto all = world().find_components<TouchControl>();
  // A scene that places no controls at all is not one to drive in (a showroom): nothing is added.
  if (all.empty()) return;
  for (int r = 0; r < 5; ++r) {
    if (*slots[r]) continue;
    auto found = driving_controls(world(), static_cast<Role>(r));
    if (!found.empty()) *slots[r] = found.front();
  }
}

void CarController::read_controls(DriveInput& in) {
  find_controls();
  const bool g = held(gas), b = held(brake);
  const bool l = held(left), r = held(right);
  float steer = (r ? 1.0f : 0.0f) - (l ? 1.0f : 0.0f);
  // A held steering control wins over the tilt: on a desktop the mouse or a gamepad's roll
  // would otherwise cancel a key pressed the other way.
  if (!l && !r && steering_mode() == SteeringMode::tilt) steer = tilt();
  in.steer = std::clamp(steer, -1.0f, 1.0f);
  const float vf = forward_speed();
  // The brake pedal reverses once the car stands; the gas pedal brakes a reversing car.
  if (g && b) {
    in.brake = 1;
  } else if (b) {
    if (vf > 1)
      in.brake = 1;
    else
      in.throttle = -1;
  } else if (g) {
    if (vf < -1)
      in.brake = 1;
    else
      in.throttle = 1;
  }
  in.boost = held(boost);
}

void CarController::on_frame() {
  attach_physics();
  sanitize();
  sync_kinematic();
  apply_setup();

  DriveInput in;
  if (canControl && !kinematic) {
    if (auto* d = active_driver(object()))
      in = d->drive(*this, static_cast<float>(time().delta));
    else if (player)
      read_controls(in);
  }
  input_ = in;

  auto* rb = rb_.get();
  simulated_ = rb && rb->is_active_and_enabled() && !kinematic;
  speed = simulated_ ? std::fabs(forward_speed()) * 3.6f : 0;
  if (!simulated_) chassis_->rest_pose();
  update_wheel_objects();
  contact_ = contact_so_far_;
  contact_so_far_ = {};
  update_sounds();
  update_lights();
}

// The tail lights burn brighter while the car brakes (or is held back by reverse gas).
void CarController::update_lights() {
  if (!lights_looked_) {
    lights_looked_ = true;
    if (auto* o = object().find_descendant("Tail Lights"))
      tail_lights_ = o->get_component<render::MeshRenderer>();
  }
  auto* lamps = tail_lights_.get();
  if (!lamps) return;
  const bool braking = input_.brake > 0 || (input_.throttle < 0 && forward_speed() > 0.5f);
  const engine::Color& c = braking ? kBrakeLight : kTailLight;
  lamps->color = {c.r, c.g, c.b, lamps->color.a};
}

Recovery::Recovery(engine::World& world) {
  world.add_hook(engine::Hook::recovery, [this](engine::World& w) {
    const float dt = static_cast<float>(w.time().delta);
    std::erase_if(cars_, [](const engine::Ref<CarController>& c) { return !c; });
    for (std::size_t i = 0; i < cars_.size(); ++i)
      if (CarController* c = cars_[i].get(); c && c->is_active_and_enabled()) c->recover(dt);
  });
}

void Recovery::enlist(CarController& car) {
  cars_.emplace_back(&car);
}

void CarController::recover(float dt) {
  auto* rb = rb_.get();
  if (!rb || !rb->is_active_and_enabled() || rb->isKinematic || !(dt > 0)) return;
  // On its roof or side and nearly still: nobody can drive it out of that.
  if (object().up().y < 0.3f && glm::length(rb->velocity()) < 3)
    flipped_time_ += dt;
  else
    flipped_time_ = 0;
  if (flipped_time_ >= kFlippedReset || out_of_course()) reset_onto_course();
}

bool CarController::out_of_course() {
  engine::Vec3 p = object().position();
  if (!finite(p)) return true;
  if (auto* rb = rb_.get(); rb && rb->lost()) return true;
  // The lowest waypoint changes only with the course: looked up now and then. Without a course
  // the car's start is the only height there is.
  if (floor_at_ < 0 || time().time - floor_at_ >= 1) {
    floor_at_ = time().time;
    floor_ = spawn_known_ ? spawn_position_.y : 0;
    if (auto* c = find_waypoints_container(world())) {
      auto points = c->waypoints();
      if (!points.empty()) floor_ = points.front().y;
      for (const auto& w : points) floor_ = std::min(floor_, w.y);
    }
  }
  return p.y < floor_ - kBelowCourse;
}

void CarController::reset_onto_course() {
  attach_physics();
  const WheelModel& wheel = changeable_wheels()[static_cast<std::size_t>(wheelModel)];
  // The origin's height above the ground with the car resting on its wheels, and a little air.
  const float rest = std::max(frontSuspensionDistance, rearSuspensionDistance);
  const float clearance = wheel.radius + rest * 0.65f - body.hardpoint_height + 0.15f;

  engine::Vec3 p = spawn_position_;
  engine::Quat q = spawn_rotation_;
  CourseLine line;
  auto* course = course_of(*this);
  if (course && line.update(course->waypoints())) {
    engine::Vec3 here = object().position();
    if (!finite(here)) here = spawn_position_;
    int seg = line.nearest(here);
    float at = std::clamp(line.along(seg, here), 0.0f, 1.0f) * line.segment_length(seg);
    auto others = world().find_components<CarController>();
    for (int tries = 0; tries <= line.size(); ++tries) {
      engine::Vec3 a = line.point(seg), b = line.point(seg + 1);
      float u = line.segment_length(seg) > 0 ? at / line.segment_length(seg) : 0;
      p = a + (b - a) * u + engine::Vec3(0, clearance, 0);
      bool taken = false;
      for (auto* o : others)
        if (o != this && glm::length(o->object().position() - p) < kClearCars) taken = true;
      if (!taken) break;
      at -= kResetStepBack;
      while (at < 0) {
        seg = line.wrap(seg - 1);
        at += line.segment_length(seg);
      }
    }
    q = glm::quatLookAtLH(line.direction(seg), engine::Vec3(0, 1, 0));
  } else if (!spawn_known_) {
    p = engine::Vec3(0, clearance, 0);
    q = engine::Quat(1, 0, 0, 0);
  }
  engine::log_debug("\"" + object().name() + "\" put back onto the course", "vehicle");
  flipped_time_ = 0;
  if (auto* rb = rb_.get()) {
    rb->teleport(p, q);
    rb->set_velocity(engine::Vec3(0));
    rb->set_angular_velocity(engine::Vec3(0));
  } else {
    object().set_position(p);
    object().set_rotation(q);
  }
}

void CarController::substep(double h) {
  auto* rb = rb_.get();
  if (!rb || !rb->is_active_and_enabled()) return;
  auto& sim = world().service<physics::Simulation>();
  btRigidBody* b = sim.bullet_body(*rb);
  if (!b || !b->isInWorld() || b->isStaticOrKinematicObject() || rb->lost()) return;
  const bool driven = input_.throttle != 0 || input_.brake != 0 || input_.steer != 0 || input_.boost;
  // A parked car that Bullet put to sleep stays asleep until someone drives it or bumps it.
  if (!b->isActive() && !driven) return;
  if (driven) b->activate(true);
  // What the body met in the step before this one, before this step's solver overwrites it.
  if (const btDispatcher* d = sim.dynamics().getDispatcher()) read_contacts(*d, *b, contact_so_far_);
  for (int i = 0; i < 4; ++i) {
    auto& under = ground_colliders_[i];
    if (under.was_set() && !(under && under->is_active_and_enabled())) {
      chassis_->forget_ground(i);
      under.reset();
    }
  }
  chassis_->step(*b, sim.dynamics(), input_, static_cast<float>(h));
  for (int i = 0; i < 4; ++i)
    if (const void* o = chassis_->ground_found(i))
      ground_colliders_[i] = sim.collider_of(*static_cast<const btCollisionObject*>(o));
  // Bullet lets a body sleep once it moves slower than a walk for a while; a car still
  // settling on its springs or rolling to a stop is kept awake, a parked one may sleep.
  if (b->getLinearVelocity().length2() > 1e-3f || b->getAngularVelocity().length2() > 1e-3f) b->activate();
}

void CarController::update_wheel_objects() {
  if (!wheels_looked_) {
    wheels_looked_ = true;
    for (int i = 0; i < 4; ++i) wheel_objects_[i] = object().find_descendant(kWheelNames[i]);
  }
  const auto& ws = chassis_->wheels();
  for (int i = 0; i < 4; ++i) {
    auto* o = wheel_objects_[i].get();
    if (!o) continue;
    const WheelState& w = ws[i];
    float camber = glm::radians(w.front ? frontCamber : rearCamber);
    // Negative camber leans the top of each wheel in towards the car.
    float lean = w.left ? camber : -camber;
    o->set_local_position(w.hardpoint - engine::Vec3(0, w.length, 0));
    o->set_local_rotation(glm::angleAxis(w.steer, engine::Vec3(0, 1, 0)) *
                          glm::angleAxis(lean, engine::Vec3(0, 0, 1)) *
                          glm::angleAxis(w.spin, engine::Vec3(1, 0, 0)));
  }
}

void CarController::update_sounds() {
  if (!sounds_looked_) {
    sounds_looked_ = true;
    if (auto* s = sound_child(object())) {
      sound_child_ = s;
      auto source = [&](const char* name) -> audio::SoundSource* {
        auto* o = s->child(name);
        return o ? o->get_component<audio::SoundSource>() : nullptr;
      };
      engine_sound_ = source("Engine Sound");
      skid_sound_ = source("Skid Sound");
      effect_sound_ = source("Effect Sound");
      ground_sound_ = source("Ground Sound");
      impact_sound_ = source("Impact Sound");
    }
  }
  auto* s = sound_child_.get();
  if (!s || !s->active_in_hierarchy()) return;
  auto* engine_sound = engine_sound_.get();
  auto* skid = skid_sound_.get();
  auto* effect = effect_sound_.get();
  // The player's own car is heard as it is, wherever the camera goes; the others from where
  // they are.
  for (auto* source : {engine_sound, skid, effect, ground_sound_.get(), impact_sound_.get()})
    if (source) source->spatial = !player;
  // The engine runs while the car is simulated: a frozen car (on show, or paused) is silent.
  // Shown again after being hidden, the sources start over.
  if (engine_sound)
    engine_note_.tune(*engine_sound, speed, input_.throttle, maxspeed, static_cast<float>(time().delta));
  if (engine_sound && sound_on && simulated_ && !engine_sound->isPlaying) engine_sound->Play();
  if (engine_sound && !simulated_ && engine_sound->isPlaying) engine_sound->Stop();
  // The tyres sound when they slide, and when they scrub under hard braking or wheelspin.
  if (skid) tune_skid_sound(*skid, chassis_->wheels());
  bool sliding = sound_on && speed > 8 && (chassis_->sliding() || (skid && skid->skid > 2));
  if (skid && sliding && !skid->isPlaying) skid->Play();
  if (skid && !sliding && skid->isPlaying) skid->Stop();
  // The nitro roars for as long as the boost lasts; once it ends the burn dies away in a
  // quarter of a second, and then the voice goes.
  if (effect) {
    const bool burning = sound_on && simulated_ && input_.boost;
    effect->burn = burning ? 1.0f : 0.0f;
    if (burning) last_burn_ = time().time;
    if (burning && !effect->isPlaying) effect->Play();
    if (!burning && effect->isPlaying && time().time - last_burn_ > 0.5) effect->Stop();
  }
  update_body_sounds();
}

// The ground under the wheels and the knocks the body takes, each on its own source; a frozen
// car makes none of them.
void CarController::update_body_sounds() {
  if (auto* ground = ground_sound_.get()) {
    std::array<int, 4> surfaces{-1, -1, -1, -1};
    if (simulated_)
      for (int i = 0; i < 4; ++i)
        if (chassis_->wheels()[i].grounded) surfaces[i] = static_cast<int>(ground_surface(i));
    const bool off_road = tune_ground_sound(*ground, forward_speed(), surfaces) && sound_on && simulated_;
    if (off_road && !ground->isPlaying) ground->Play();
    if (!off_road && ground->isPlaying) ground->Stop();
  }
  if (auto* impact = impact_sound_.get()) {
    const bool struck =
        tune_impact_sound(*impact, contact_, chassis_->setup().mass) && sound_on && simulated_;
    if (struck) last_contact_ = time().time;
    if (struck && !impact->isPlaying) impact->Play();
    // A knock rings out within a second; then the voice goes until the next.
    if (impact->isPlaying && (!sound_on || !simulated_ || time().time - last_contact_ > 1)) impact->Stop();
  }
}

void CarController::on_destroyed() {
  input_ = DriveInput{};
}

ENGINE_REFLECT(CarController) {
  t.field("maxspeed", &CarController::maxspeed)
      .field("speed", &CarController::speed)
      .field("canControl", &CarController::canControl)
      .field("sound_on", &CarController::sound_on)
      .field("player", &CarController::player)
      .field("kinematic", &CarController::kinematic)
      .field("gas", &CarController::gas)
      .field("brake", &CarController::brake)
      .field("left", &CarController::left)
      .field("right", &CarController::right)
      .field("boost", &CarController::boost)
      .field("frontCamber", &CarController::frontCamber)
      .field("rearCamber", &CarController::rearCamber)
      .field("frontSuspensionDistance", &CarController::frontSuspensionDistance)
      .field("rearSuspensionDistance", &CarController::rearSuspensionDistance)
      .field("wheelModel", &CarController::wheelModel)
      .field("steerAngle", &CarController::steerAngle)
      .field("catalogue_id", &CarController::catalogue_id)
      .field("former_name", &CarController::former_name)
      .property("forwardSpeed", [](CarController& c) { return c.forward_speed(); })
      .property("groundedWheels", [](CarController& c) { return c.grounded_wheels(); })
      .property("inputThrottle", [](CarController& c) { return c.input().throttle; })
      .property("inputBrake", [](CarController& c) { return c.input().brake; })
      .property("inputSteer", [](CarController& c) { return c.input().steer; })
      .property("inputBoost", [](CarController& c) { return c.input().boost; })
      .op("SetFrontCamber", &CarController::SetFrontCamber)
      .op("SetRearCamber", &CarController::SetRearCamber)
      .op("SetFrontSuspensionDistances", &CarController::SetFrontSuspensionDistances)
      .op("SetRearSuspensionDistances", &CarController::SetRearSuspensionDistances)
      .op("ChangeWheels", &CarController::ChangeWheels)
      .op("SaveHandling", &CarController::SaveHandling)
      .op("LoadHandling", &CarController::LoadHandling)
      .op("ResetOntoCourse", &CarController::reset_onto_course);
}

}  // namespace vehicle
