#pragma once
// Keyboard and gamepad driving in the window. Everything a player does to the car goes through
// the scene's on-screen controls, so the game sees the same thing a touch would do: held keys
// hold down the controls of their role (arrows or WASD for gas, brake, left and right), space
// clicks the nitro button, escape the pause button (or the back button in menus). Holding the
// pointer on a control presses it as well.
#include <array>
#include <string_view>

#include "platform/engine/world.h"
#include "platform/vehicle/vehicle.h"

namespace input {

using Role = vehicle::TouchControl::Role;
inline constexpr int kRoles = 5;

// Which role a driving key holds, if any.
bool key_role(std::string_view key, Role* role);

class Driving {
 public:
  explicit Driving(engine::World& world);

  // A gamepad's share of the driving, set by the event layer.
  void set_gamepad(Role role, bool held) { gamepad_[static_cast<int>(role)] = held; }
  // Button presses that stand for keys; taken in the next frame's input phase.
  void press_nitro() { nitro_ = true; }
  void press_back() { back_ = true; }

 private:
  void apply(engine::World& world);
  static bool click(engine::World& world, std::string_view object_name);

  std::array<bool, kRoles> gamepad_{};
  std::array<bool, kRoles> held_{};  // what this layer last held down
  bool nitro_ = false, back_ = false;
};

// Attaches keyboard and gamepad driving to a world (once).
Driving& attach_driving(engine::World& world);

}  // namespace input
