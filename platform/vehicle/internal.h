#pragma once
// Pieces the package's own files share; not for the game.
#include <string>
#include <vector>

#include "platform/engine/math.h"
#include "platform/vehicle/vehicle.h"

namespace engine {
class SceneObject;
class World;
}  // namespace engine

namespace vehicle {

// Names of the drawn wheels under a car's "Wheels" object, in the order of CarController::wheels().
inline constexpr const char* kWheelNames[4] = {"Wheel FL", "Wheel FR", "Wheel RL", "Wheel RR"};

// `v` within [lo, hi]; a value that is not finite becomes `fallback`. Either repair writes
// `vehicle: "<car>" <what> <v> is not within <lo>..<hi>; using <result>` to the log.
float sane(float v, float lo, float hi, float fallback, const engine::SceneObject& car, const char* what);
std::string format_number(float v);

// Sane ranges of the handling values.
inline constexpr float kCamberLimit = 10;                              // degrees either way
inline constexpr float kMinSuspension = 0.05f, kMaxSuspension = 0.6f;  // metres
inline constexpr float kMinSteer = 5, kMaxSteer = 50;                  // degrees

// Puts back the cars that fell out of the course or lie on their roofs, right after the physics
// phase: one per world.
class Recovery {
 public:
  explicit Recovery(engine::World& world);
  void enlist(CarController& car);

 private:
  std::vector<engine::Ref<CarController>> cars_;
};

// The tail lights' glow, and while braking.
inline constexpr engine::Color kTailLight{0.7f, 0.05f, 0.03f, 1};
inline constexpr engine::Color kBrakeLight{1, 0.12f, 0.08f, 1};

// Sizes the drawn tyres and rims of a car built by build_car for a wheel model.
void dress_wheels(engine::SceneObject& car, const WheelModel& model);

bool finite(const engine::Vec3& v);
bool finite(const engine::Quat& q);

}  // namespace vehicle
