#pragma once
// The vehicle package: what a car, its camera and its driving controls offer the game.
// The game reaches cars only through these components and functions.
//
// A car is a physics::RigidBody on the car's root object carried by four raycast wheels: each
// fixed physics step the controller casts the wheels at the ground, pushes the body up on
// springs and dampers, and applies the tyres' grip, the engine, the brakes, the steering, the
// air and the boost as impulses on the Bullet body. Nothing here moves an object by hand except
// a reset onto the course.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"
#include "platform/physics/collider.h"
#include "platform/vehicle/engine_note.h"

namespace engine {
class SceneObject;
class World;
}  // namespace engine

namespace audio {
class SoundSource;
}
namespace physics {
class RigidBody;
}  // namespace physics
namespace render {
class Camera;
class MeshRenderer;
}  // namespace render

namespace vehicle {

class Chassis;
class ComputerDriver;
class CourseLine;
class WaypointsContainer;

// An on-screen driving control (gas pedal, brake, left, right, boost). The game and the
// input layer set `pressed`; the car reads it.
class TouchControl : public engine::Component {
  ENGINE_COMPONENT(TouchControl)
  enum class Role { gas, brake, left, right, boost };
  Role role = Role::gas;
  bool pressed = false;
};

// What a driver asks of a car for the next physics steps.
struct DriveInput {
  float throttle = 0;  // -1 (full reverse) to 1 (full forward)
  float brake = 0;     // 0 to 1
  float steer = 0;     // -1 (full left) to 1 (full right)
  bool boost = false;
};

// The wheels of a car, for drawing and for whoever wants to know how it sits on the road.
struct WheelState {
  engine::Vec3 hardpoint{0};  // top of the suspension, in the car's own axes
  bool front = false, left = false;
  float length = 0;  // suspension length now: hardpoint to wheel centre, metres
  float steer = 0;   // radians, positive to the right
  float spin = 0;    // radians rolled, kept within one turn
  float load = 0;    // newtons pressing the tyre on the ground
  float slide = 0;   // m/s the tyre slides beyond its grip
  // How fast the tyre slips over the road, m/s: sideways past its grip (as in `slide`), and
  // lengthways as it brakes or pulls at its limit, more once the wheel locks or spins.
  float slip_across = 0, slip_along = 0;
  bool grounded = false;
};

// What a car's body touched in the last frame (its wheels' contact with the road aside): for
// its sounds and its sparks alike.
struct ContactReading {
  float impulse = 0;      // N*s of the blows the body took, summed over the frame's steps
  float scrape = 0;       // m/s the body slid along what it touched, the most at any point
  bool with_car = false;  // some of it was another car (or anything else that moves)
  float from_cars = 0;    // N*s of the blows that came from other cars
  float hardest = 0;      // N*s of the hardest single blow among them
  // At the hardest blow: where it landed, the way out of what was struck towards the car, and
  // the car's velocity along that surface against it (m/s).
  engine::Vec3 point{0};
  engine::Vec3 normal{0};
  engine::Vec3 slide{0};
};

// The car's proportions: where the wheels sit and how the mass is spread. build_car fills it
// in from the body style; a controller added by hand keeps the default, a mid-sized car.
struct CarBody {
  float wheelbase = 2.6f;          // metres between the axles
  float track = 1.56f;             // metres between the left and right wheels
  float hardpoint_height = 0.15f;  // the top of the suspension above the car's origin
  float com_height = 0;            // centre of mass above the car's origin
  float front_drive = 0.35f;       // the front axle's share of the engine's pull
  float drag_area = 0.65f;         // drag coefficient times frontal area, square metres
  float downforce = 0.7f;          // newtons per (m/s) squared of forward speed
};

// The highest top speed a car takes, km/h: a higher `maxspeed` is held at it.
inline constexpr float kMaxTopSpeed = 500;

// The controller on each car.
class CarController : public engine::Component {
  ENGINE_COMPONENT(CarController)
  CarController();
  ~CarController() override;

  float maxspeed = 160;  // top speed in km/h; the car follows a new value at once
  float speed = 0;       // current speed along the car's heading in km/h (not negative)
  bool canControl = true;
  bool sound_on = true;
  bool player = false;     // the player's car: the on-screen controls drive it unless a computer does
  bool kinematic = false;  // frozen in place: the physics no longer moves the car

  // Off: the car no longer responds to driving input. On: it does again.
  void set_controllable(bool on) { canControl = on; }
  // Off stops the engine sounds.
  void set_sound(bool on);

  // The controls this car reads; found in the scene when not set.
  engine::Ref<TouchControl> gas, brake, left, right, boost;

  // Handling tuning; each takes effect at once. Camber in degrees (changes lateral grip and
  // the wheels' drawn tilt), suspension distance in metres (the springs' rest length).
  float frontCamber = 0, rearCamber = 0;
  float frontSuspensionDistance = 0.2f, rearSuspensionDistance = 0.2f;
  int wheelModel = 0;     // index into changeable_wheels()
  float steerAngle = 34;  // degrees of front wheel lock at a standstill; less at speed
  void SetFrontCamber(float degrees);
  void SetRearCamber(float degrees);
  void SetFrontSuspensionDistances(float metres);
  void SetRearSuspensionDistances(float metres);
  // Replaces the wheels by model i of changeable_wheels(); an index outside the list is logged.
  void ChangeWheels(int i);
  // Writes the handling set-up (camber, suspension distances, steering lock and top speed) to
  // the preference store under "vehicle." + the car's catalogue id (or, without one, its object
  // name) + "." + setting; LoadHandling restores exactly that. The wheel model is not part of
  // it: the garage sells wheels apart.
  void SaveHandling();
  void LoadHandling();
  // Who the car is in the game's catalogue ("coupe"): its set-up is kept under this, so it stays
  // with the car whatever the car's object is called.
  std::string catalogue_id;
  // The object name the set-up was kept under before the car had a catalogue id. The first load
  // or save moves what is found there under the id; where both have a setting, the id's wins.
  std::string former_name;

  // The car's proportions; set them before the car first runs.
  CarBody body;

  // Where the car is and how it moves, as of the last physics step.
  float forward_speed() const;                      // m/s along the heading, negative when reversing
  const std::array<WheelState, 4>& wheels() const;  // front left, front right, rear left, rear right
  int grounded_wheels() const;
  // What wheel i rolls on, from the collider its ray last met; paved in the air or on anything
  // that does not say. Off the road is anything but paved: the ground sound and the tyres'
  // spray both go by it.
  physics::Surface ground_surface(int wheel) const;
  // The front wheels' lock at this speed (m/s), radians: what full steering gives.
  float max_steer(float speed_ms) const;
  // What drove the car in the last frame.
  const DriveInput& input() const { return input_; }
  // What the body touched in the last frame.
  const ContactReading& contact() const { return contact_; }

  // Puts the car back on the course at rest: on the waypoint line nearest to it, facing along
  // the course, clear of other cars; without a course where it started. Used after a fall out
  // of the world, a roll onto the roof, or when a computer driver is stuck.
  void reset_onto_course();

  void on_created() override;
  void on_start() override;
  void on_frame() override;
  void on_destroyed() override;

 private:
  friend class ComputerDriver;
  friend class Recovery;
  void attach_physics();
  void recover(float dt);
  void substep(double h);
  void read_controls(DriveInput& in);
  void find_controls();
  void sanitize();
  void sync_kinematic();
  void update_wheel_objects();
  void update_sounds();
  void update_lights();
  void update_body_sounds();
  void apply_setup();
  std::string handling_key() const;
  void adopt_former_handling();
  bool out_of_course();

  std::unique_ptr<Chassis> chassis_;
  engine::Ref<physics::RigidBody> rb_;
  DriveInput input_;
  bool attached_ = false;
  bool setup_known_ = false;
  bool simulated_ = false;  // dynamic in the physics this frame
  bool applied_kinematic_ = false;
  bool spawn_known_ = false;
  engine::Vec3 spawn_position_{0};
  engine::Quat spawn_rotation_{1, 0, 0, 0};
  double controls_looked_ = -1;  // game time of the last search for missing controls
  float flipped_time_ = 0;
  std::array<engine::Ref<engine::SceneObject>, 4> wheel_objects_;
  bool wheels_looked_ = false;
  engine::Ref<engine::SceneObject> sound_child_;
  engine::Ref<audio::SoundSource> engine_sound_, skid_sound_, effect_sound_, ground_sound_, impact_sound_;
  EngineNote engine_note_;
  ContactReading contact_, contact_so_far_;  // the last frame's, and this frame's as the steps go
  double last_contact_ = -1;                 // game time the body last touched something
  double last_burn_ = -1;                    // game time the nitro last burned
  // The collider each wheel's ray last met: a handle, since a fixed one can be destroyed or
  // turned off under the car while the chassis stands in for the ray with its plane.
  std::array<engine::Ref<physics::Collider>, 4> ground_colliders_;
  bool sounds_looked_ = false;
  engine::Ref<render::MeshRenderer> tail_lights_;
  bool lights_looked_ = false;
  double floor_at_ = -1;  // game time the course's lowest point was last looked up
  float floor_ = 0;
};

struct WheelModel {
  std::string name;
  float radius = 0.36f, width = 0.25f, grip = 1;
  engine::Color rim{0.75f, 0.75f, 0.78f, 1};  // the rim's colour
  float rim_share = 0.62f;                    // the rim's diameter over the tyre's
  int spokes = 3;                             // spoke bars across the rim
};
const std::vector<WheelModel>& changeable_wheels();

// Follows one car from behind. The rig's view is its object's render::Camera (added when the
// object has none): each frame the rig gives that camera its view angle, which widens with the
// car's speed towards the widest angle (which the nitro opens further). Disabled, the rig hands
// the camera back its own angle.
class ChaseCamera : public engine::Component {
  ENGINE_COMPONENT(ChaseCamera)
  engine::Ref<CarController> playerCar;
  float maxfov = 100;  // widest view angle, degrees
  float fieldOfView = 60;
  float distance = 7;
  float height = 2.5f;
  float smoothing = 6;  // per second: how fast the camera closes the gap to its place

  void SetTarget(CarController* car) { playerCar = car; }
  // The vertical view angle at the car's speed now, degrees.
  float field_of_view() const;
  void on_late_frame() override;
  void on_disabled() override;

 private:
  void aim_lens();

  bool placed_ = false;
  engine::Ref<CarController> followed_;
  engine::Ref<render::Camera> lens_;
  float lens_own_fov_ = 0;  // the camera's angle before the rig took it over
};

// How well a computer drives: the share of the car's top speed it allows itself, the share of
// the tyres' grip it dares to use in corners and the line it takes through them.
enum class Difficulty { easy, normal, hard };

// A computer driver: drives its car along the course's waypoints, lap after lap, slowing for
// corners, keeping to a lane, and getting itself out of trouble: it backs out when stuck, and
// is put back onto the course when that does not help or when the car lies on its roof.
class ComputerDriver : public engine::Component {
  ENGINE_COMPONENT(ComputerDriver)
  ComputerDriver();
  ~ComputerDriver() override;

  engine::Ref<WaypointsContainer> waypointsContainer;  // found by name when not set
  float speedShare = 0.88f;                            // share of the car's top speed it drives at
  float corneringMargin = 0.8f;                        // share of the tyres' grip it uses in corners
  // Its line through a bend: the share of the spare road it moves towards the inside as the
  // bend comes (cutting it, so the way round is shorter), or towards the outside when negative
  // (swinging wide); 0 keeps to its lane.
  float cornerLine = 0;
  int difficulty = 1;      // 0 easy, 1 normal, 2 hard; SetDifficulty sets the three above
  int targetWaypoint = 0;  // the waypoint it is heading for
  int laps = 0;            // laps completed since it took the car
  float lane = 0;          // metres to the right of the waypoint line it keeps to

  void SetDifficulty(int level);
  // The driving for this frame; the car's controller asks for it.
  DriveInput drive(CarController& car, float dt);
  // Metres driven along the course since it took the car (less when driving backwards).
  float progress() const;

  void on_start() override;

 private:
  struct State;
  // The steps of `drive`, in their order.
  bool read_course();
  void mend_settings();
  float find_place(const CourseLine& line, engine::Vec3 pos);
  bool out_of_trouble(CarController& car, float dt, DriveInput& in);
  float watch_others(CarController& car, const CourseLine& line, int segment, engine::Vec3 pos, float speed,
                     float dt);
  // The offset from the waypoint line it steers for: its lane, moved for the bends ahead.
  float line_through_bends(const CourseLine& line, int segment, float along, float dt);
  engine::Vec3 steer_for(CarController& car, const CourseLine& line, int segment, engine::Vec3 pos,
                         float speed, float path, DriveInput& in);
  float corner_speed(const CarController& car, const CourseLine& line, int segment, float along,
                     float speed) const;
  static float gentle_speed(engine::Vec3 local);
  static void press_pedals(float target, float forward_speed, DriveInput& in);

  std::unique_ptr<State> s_;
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
  int layer = 0;          // render layer of the drawn parts (body, cabin, tyres, rims)
  // Who the car is in the game's catalogue, and the name its set-up had before: see CarController.
  std::string catalogue_id, former_name;
};

// Builds a car: the root (controller and physics body), "Body" (tagged "Body", painted) with its
// glass "Cabin", "Head Lights", "Tail Lights" and "Trim", "Colliders"/"Body Collider" (so the collider's
// parent's parent is the root), "Wheels" with the four drawn wheels, and the sound child "All Audio Sources"
// with the engine, skid and effect sounds and the sounds of the ground under the wheels and of knocks.
engine::SceneObject& build_car(engine::World& world, const CarSpec& design,
                               engine::SceneObject* parent = nullptr);
// Paints a car's "Body": its near and its far shell alike (the glass, lamps and trim keep
// their colours).
void paint_body(engine::SceneObject& body, const engine::Color& paint);

// Where a design's exhaust pipes end, in the car's own axes (one or two), for the flame.
std::vector<engine::Vec3> exhaust_outlets(int model);

// Only the drawn parts of such a car ("Body" with its cabin, "Wheels"), the wheels where they
// sit on a car at rest: a car that is shown and moved by hand, with no physics and no sound.
engine::SceneObject& build_car_look(engine::World& world, const CarSpec& design,
                                    engine::SceneObject* parent = nullptr);

enum class SteeringMode { tilt, buttons };
// A package-wide setting: every car steers this way from then on. With tilt the device's tilt
// steers while no left or right control is held, and a held one (keyboard and gamepad on the
// desktop) steers instead; with buttons only the controls steer.
void set_steering_mode(SteeringMode mode);
SteeringMode steering_mode();
// The device's tilt, -1 (full left) to 1 (full right), from whatever reads the device.
void set_tilt(float tilt);
float tilt();

// Makes sure the scene has an on-screen control of every role, so that the input layer and
// the console can drive the player's car: controls missing from the scene are added under an
// object named "Driving Controls". Returns the controls of the role asked for.
std::vector<TouchControl*> driving_controls(engine::World& world, TouchControl::Role role);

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
