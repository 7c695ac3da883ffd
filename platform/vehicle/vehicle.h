#pragma once
// The vehicle package: what a car, its camera and its driving controls offer the game.
// The game reaches cars only through these components and functions.
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"

namespace engine {
class SceneObject;
class World;
}  // namespace engine

namespace vehicle {

// An on-screen driving control (gas pedal, brake, left, right, boost). The game and the
// input layer set `pressed`; the car reads it.
class TouchControl : public engine::Component {
  ENGINE_COMPONENT(TouchControl)
  enum class Role { gas, brake, left, right, boost };
  Role role = Role::gas;
  bool pressed = false;
};

// The controller on each car.
class CarController : public engine::Component {
  ENGINE_COMPONENT(CarController)
  float maxspeed = 160;  // top speed in km/h; the car follows a new value at once
  float speed = 0;       // current speed in km/h
  bool canControl = true;
  bool sound_on = true;
  bool player = false;     // driven by the controls (true) or left alone / driven by a computer
  bool kinematic = false;  // frozen in place: nothing moves the car

  // Off: the car no longer responds to driving input. On: it does again.
  void set_controllable(bool on) { canControl = on; }
  // Off stops the engine sounds.
  void set_sound(bool on);
  void on_frame() override;

  // The controls this car reads; found in the scene when not set.
  engine::Ref<TouchControl> gas, brake, left, right, boost;

  // Handling tuning; each takes effect at once. Camber in degrees (changes lateral grip and
  // the wheels' drawn tilt), suspension distance in metres (the springs' rest length).
  float frontCamber = 0, rearCamber = 0;
  float frontSuspensionDistance = 0.2f, rearSuspensionDistance = 0.2f;
  int wheelModel = 0;  // index into changeable_wheels()
  void SetFrontCamber(float degrees);
  void SetRearCamber(float degrees);
  void SetFrontSuspensionDistances(float metres);
  void SetRearSuspensionDistances(float metres);
  // Replaces the wheels by model i of changeable_wheels(); an index outside the list is logged.
  void ChangeWheels(int i);
  // Writes the handling settings to the preference store under the package's own keys
  // ("vehicle." + the car's object name + "." + setting); LoadHandling restores exactly that.
  void SaveHandling();
  void LoadHandling();
};

struct WheelModel {
  std::string name;
  float radius = 0.36f, width = 0.25f, grip = 1;
};
const std::vector<WheelModel>& changeable_wheels();

// Follows one car from behind.
class ChaseCamera : public engine::Component {
  ENGINE_COMPONENT(ChaseCamera)
  engine::Ref<CarController> playerCar;
  float maxfov = 100;  // widest view angle, degrees
  float fieldOfView = 60;
  float distance = 7;
  float height = 2.5f;

  void SetTarget(CarController* car) { playerCar = car; }
  void on_late_frame() override;
};

// A computer driver: drives its car along the course's waypoints, lap after lap.
class ComputerDriver : public engine::Component {
  ENGINE_COMPONENT(ComputerDriver)
  float speedShare = 0.8f;  // share of the car's top speed it drives at
  int targetWaypoint = 0;
  int laps = 0;
  void on_frame() override;
};

// Adds a computer driver to a car's root object; from then on the package drives the car.
ComputerDriver& add_computer_driver(engine::SceneObject& car_root);

// What a car is made of when the package builds one.
struct CarSpec {
  std::string name = "Car";
  std::string root_tag = "Untagged";      // "Player" for the player's car, "Ai" for computer cars
  std::string collider_tag = "Untagged";  // tag of the body collider: "Body1", "Enemy", "enemy1", ...
  engine::Color paint{0.8f, 0.1f, 0.1f, 1};
  float top_speed = 160;  // km/h
  int model = 0;          // body style, 0 to 5
  bool player = false;    // driven by the on-screen controls
};

// Builds a car: the root (controller and physics body), "Body" (tagged "Body", painted),
// "Colliders"/"Body Collider" (so the collider's parent's parent is the root), the wheels and
// the sound child "All Audio Sources" with the engine, skid and effect sounds.
engine::SceneObject& build_car(engine::World& world, const CarSpec& spec,
                               engine::SceneObject* parent = nullptr);

enum class SteeringMode { tilt, buttons };
// A package-wide setting: every car steers this way from then on.
void set_steering_mode(SteeringMode mode);
SteeringMode steering_mode();

// Freezes (kinematic: the physics no longer moves it) or releases a car's physics body.
void set_kinematic(engine::SceneObject& car, bool kinematic);
bool is_kinematic(const engine::SceneObject& car);

// The one controller of a car (on the car's root object), or null.
CarController* controller_of(engine::SceneObject& car);
// The child named "All Audio Sources" that holds the car's sounds, or null.
engine::SceneObject* sound_child(engine::SceneObject& car);
// The player's car of the current scene: the active controller marked as the player's.
CarController* active_player_vehicle(engine::World& world);

}  // namespace vehicle
