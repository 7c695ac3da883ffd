#pragma once
// The driving physics of one car, on the car's Bullet body: four raycast wheels on springs and
// dampers, tyres with a grip limit shared between pulling and cornering, the engine, brakes,
// steering, air drag, downforce and the boost. One call per fixed physics step.
#include <array>

#include "platform/engine/math.h"
#include "platform/vehicle/vehicle.h"

class btCollisionWorld;
class btRigidBody;
class btVector3;

namespace vehicle {

// What the chassis needs to know of its car; the controller fills it in from its fields.
struct ChassisSetup {
  CarBody body;
  engine::Vec3 com{0};  // centre of mass in the car's own axes (the body's centerOfMass)
  float mass = 1200;
  float top_speed = 44;     // m/s
  float steer_lock = 0.6f;  // radians at a standstill
  // Per axle: 0 front, 1 rear.
  std::array<float, 2> rest{0.2f, 0.2f};  // suspension rest lengths, metres
  std::array<float, 2> camber{0, 0};      // degrees
  WheelModel wheel;
};

// How far along from..to (0 to 1) a ray first meets the course's fixed geometry, passing
// through every body and trigger; negative when it meets none.
float static_hit(btCollisionWorld& world, engine::Vec3 from, engine::Vec3 to);

class Chassis {
 public:
  Chassis();
  void configure(const ChassisSetup& setup);
  const ChassisSetup& setup() const { return setup_; }

  // One fixed step of `h` seconds. The body must be dynamic and in `world`.
  void step(btRigidBody& body, btCollisionWorld& world, const DriveInput& in, float h);
  // Wheels hanging at their resting length, unloaded: how a car that is not simulated looks.
  void rest_pose();

  const std::array<WheelState, 4>& wheels() const { return wheels_; }
  float forward_speed() const { return forward_speed_; }
  float max_steer(float speed_ms) const;
  int grounded() const;
  bool sliding() const;  // some tyre slides noticeably
  // What wheel i's ray met in the last step (a Bullet collision object), null when it met
  // nothing or stood in for its ray with the plane it found before. Only what a ray met this
  // step is sure to be alive: the caller resolves it at once and keeps a handle, not this.
  const void* ground_found(int i) const { return ground_[i].found ? ground_[i].object : nullptr; }
  // Wheel i casts its ray at the next step: what it stood on has gone or moved away.
  void forget_ground(int i) { ground_[i].valid = false; }

  // Suspension spring rate for a rest length, N/m, and the grip factor camber gives the
  // tyres sideways (1 for none): exposed for the handling tests.
  float spring_rate(int axle) const;
  static float camber_grip(float degrees);

 private:
  // The steps of `step`, in their order.
  struct Frame;
  struct Hit;
  struct TyrePatch;
  struct TyreForce;
  void turn_wheels(Frame& f);
  void find_ground(Frame& f, btCollisionWorld& world);
  bool ground_under(const Frame& f, btCollisionWorld& world, int i, const btVector3& top, float reach,
                    Hit& hit);
  void push_spring(Frame& f, int i);
  void engine_and_brakes(Frame& f) const;
  void push_tyre(Frame& f, int i, float grip, float easiest_turn);
  TyreForce tyre_force(const Frame& f, int i, const TyrePatch& p, float grip, float easiest_turn);
  void push_air(Frame& f) const;

  ChassisSetup setup_;
  std::array<WheelState, 4> wheels_{};
  // What each wheel stood on when it last cast its ray: the ground as a plane, to stand in for
  // the ray in the steps between. The object is never read between casts: a fixed collider can
  // be destroyed under the car, and only what moves (cast every step) is pushed back on.
  struct Ground {
    bool valid = false;
    bool moving = false;  // a body that moves: cast every step
    bool found = false;   // the ray was cast in the last step and met `object`
    engine::Vec3 point{0}, normal{0, 1, 0};
    const void* object = nullptr;
  };
  std::array<Ground, 4> ground_{};
  unsigned steps_ = 0;
  std::array<float, 4> spin_rate_{};  // rad/s each wheel turns at
  float steer_ = 0;                   // the wheel lock the steering has reached, radians
  float forward_speed_ = 0;
};

}  // namespace vehicle
